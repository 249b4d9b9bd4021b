/*
 * Plays small levels, built from JSON held in strings, to the point where a WaveSpawner has
 * cleared its last wave, and checks what follows: analytics, unlock, save file, event, sound and
 * the optional picture sequence. Each test varies the level by adding fields to the spawner. A
 * probe component listens to the event and writes down the state it finds at that moment, which
 * shows the order of the steps. The picture tests instead sample the world frame by frame.
 */
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/app/Analytics.h"
#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/app/NrbfTextStream.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariableList.h"
#include "game/core/GameEvent.h"
#include "engine/content/ContentFieldTypes.h"
#include "game/level/WaveSpawner.h"

using namespace sw;
using namespace sw::test;

namespace {

// What the world looks like when the end-of-level event arrives.
class LevelEndProbe : public Behaviour {
  SW_TYPE(LevelEndProbe)
 public:
  // Static, so the list outlives the world that filled it and is shared by the tests; EndLevel
  // empties it before each run.
  static std::vector<std::string>& seen() {
    static std::vector<std::string> s;
    return s;
  }
  BoolVariableList* levels = nullptr;
  void Look() {
    auto& a = world().system<Analytics>().events();
    // One string per event, so comparing the whole list also checks that the event came exactly
    // once.
    seen().push_back(std::string("analytics ") + std::to_string(a.size()) + ", level 2 " +
                     (levels->boolList[1].locked ? "locked" : "open") + ", file " +
                     (fileio::exists(world().system<App>().dataFolder() / "game_save/unlockedLevels.txt") ? "saved"
                                                                                                         : "absent") +
                     ", victory " + (SFXAudioManager::instance->IsPlaying("Victory") ? "playing" : "silent"));
  }
};
SW_REGISTER(LevelEndProbe, Behaviour) {
  t.field("levels", &LevelEndProbe::levels);
  t.method("Look", &LevelEndProbe::Look);
}

// The extra text lands inside the WaveSpawner object after its last field, so it must start with a
// comma. A key repeated there, such as currentLevel, relies on the later value winning.
std::map<std::string, std::string> endFiles(const std::string& spawnerExtra) {
  return {
      {"project.json", R"({"tags": ["Player"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "NextWave", "kind": "IntVariable", "Value": 0},
        {"name": "ActiveEnemies", "kind": "FloatVariable", "Value": 0},
        {"name": "Health", "kind": "FloatVariable", "Value": 37.5},
        {"name": "MaxHealth", "kind": "FloatVariable", "Value": 100},
        {"name": "Dead", "kind": "BoolVariable"},
        {"name": "Souls", "kind": "FloatVariable"},
        {"name": "Done", "kind": "GameEvent"}, {"name": "Died", "kind": "GameEvent"},
        {"name": "Levels", "kind": "BoolVariableList", "boolList": [
          {"levelName": "Level1", "locked": false}, {"levelName": "Level2", "locked": true}]},
        {"name": "Beep", "kind": "AudioClip", "duration": 0.5, "layers": [{"wave": "Square", "startFrequency": 440}]},
        {"name": "Fader", "kind": "AnimationController", "defaultState": "Idle",
         "states": [{"name": "Idle", "loop": true}, {"name": "FadeInFadeOut", "length": 2}]}
      ]})"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Saver", "components": [{"type": "GameSaveManager", "unlockedLevels": "Levels", "playerCurrency": "Souls"}]},
        {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [{"name": "Victory", "clip": "Beep"}]}]},
        {"name": "Hero", "tag": "Player", "components": [{"type": "PlayerHealthManager", "currentHealth": "Health",
          "maxHealth": "Health", "playerIsDead": "Dead", "PlayerDeath": "Died", "isPlayerInvincible": "Dead"}]},
        {"name": "Fade", "components": [{"type": "Animator", "controller": "Fader"}]},
        {"name": "Picture1", "active": false}, {"name": "Picture2", "active": false},
        {"name": "Probe", "components": [{"type": "LevelEndProbe", "levels": "Levels"}, {"type": "GameEventListener", "Event": "Done",
          "Response": [{"target": "Probe", "call": "LevelEndProbe.Look"}]}]},
        {"name": "Spawner", "components": [{"type": "WaveSpawner", "waves": [{"name": "Only", "enemy": [], "rate": 0}],
          "nextWaveNum": "NextWave", "NumberOfActiveEnemies": "ActiveEnemies", "timeBeforeFirstWave": 0.5,
          "AllWavesCompleted": "Done", "unlockedLevels": "Levels", "currentLevel": 1, "UIManager": "Fade")" +
                                 spawnerExtra + R"(}]}
      ]})"},
  };
}

struct EndLevel : GameWorld {
  TempFolder tmp;
  explicit EndLevel(const std::string& extra = "") : GameWorld(endFiles(extra)) {
    LevelEndProbe::seen().clear();
    world->system<App>().setDataFolder(tmp.path());
    world->loadSceneNow("Level");
  }
  WaveSpawner& spawner() { return *object("Spawner").getComponent<WaveSpawner>(); }
  int raised() { return asset<GameEvent>("Done").timesRaised(); }
  // Steps until the spawner has ended the level; false if it never does.
  bool runToEnd(float dt) {
    // The 1000 steps guard against a level that never ends. At 0.25 s each they cover 250 s, and
    // the longest run here takes 83.5 s.
    for (int i = 0; i < 1000 && !spawner().allWavesComplete(); ++i) world->step(dt);
    return spawner().allWavesComplete();
  }
};

TEST(LevelEnd, WithoutPicturesReportsUnlocksSavesRaisesAndPlaysInOneFrame) {
  EndLevel l;
  ASSERT_TRUE(l.runToEnd(0.125f));
  // The probe found the report, the unlock and the file done but no sound yet, while the next line
  // finds it playing: the event comes after the save and before the sound.
  ASSERT_EQ(LevelEndProbe::seen(), std::vector<std::string>{"analytics 1, level 2 open, file saved, victory silent"});
  EXPECT_TRUE(SFXAudioManager::instance->IsPlaying("Victory"));
  auto& e = l.world->system<Analytics>().events().back();
  EXPECT_EQ(e.name, "Level Complete");
  EXPECT_EQ(e.data.at("Level").as<std::string>(), "Level");
  EXPECT_TRUE(e.data.at("Time Taken").is<int>());
  EXPECT_EQ(e.data.at("Health Remaining").as<float>(), 37.5f);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(fileio::readBytes(l.tmp / "game_save/unlockedLevels.txt", bytes));
  EXPECT_EQ(bytes, NrbfTextStream::encode(R"({"boolList":[{"levelName":"Level1","locked":false},)"
                                          R"({"levelName":"Level2","locked":false}]})"));
}

TEST(LevelEnd, TimeTakenIsRoundedHalfToEven) {
  // One wave with nothing in it ends at the first wave search after the countdown, 1.25 s on at
  // frames of a quarter second.
  struct Case {
    float before;
    int reported;
  };
  // 81.25 + 1.25 = 82.5 goes down to 82, and 82.25 + 1.25 = 83.5 goes up to 84. Rounding halves up
  // would fail the first case, dropping the fraction the second.
  for (Case c : {Case{81.25f, 82}, Case{82.25f, 84}}) {
    EndLevel l(R"(, "timeBeforeFirstWave": )" + std::to_string(c.before));
    ASSERT_TRUE(l.runToEnd(0.25f));
    EXPECT_EQ(l.spawner().timeTakenToCompleteLevel(), c.before + 1.25f);
    EXPECT_EQ(l.world->system<Analytics>().events().back().data.at("Time Taken").as<int>(), c.reported);
  }
}

TEST(LevelEnd, AnUnlockOutsideTheListIsSkippedAndTheRestStillHappens) {
  EndLevel l(R"(, "currentLevel": 7)");
  ASSERT_TRUE(l.runToEnd(0.125f));
  EXPECT_EQ(LevelEndProbe::seen(), std::vector<std::string>{"analytics 1, level 2 locked, file saved, victory silent"});
  EXPECT_TRUE(SFXAudioManager::instance->IsPlaying("Victory"));
}

struct Moment {
  double time;
  std::string what;
};

// Runs the picture sequence, noting each fade, picture change and the event with its time after
// the level end.
std::vector<Moment> timeline(EndLevel& l) {
  const float dt = 0.125f;
  std::vector<Moment> out;
  if (!l.runToEnd(dt)) return out;
  double end = l.world->time();
  auto& anim = *l.object("Fade").getComponent<Animator>();
  GameObject* pics[] = {&l.object("Picture1"), &l.object("Picture2")};
  bool shown[2] = {false, false};
  float lastFade = -1;
  int raised = 0;
  // Each pass looks first and steps after, so the frame that ended the level is noted at time 0.
  // Within one look the order is fixed as fade, Picture1, Picture2, event, and the expected lists
  // follow it.
  for (int i = 0; i < 200; ++i) {
    double t = l.world->time() - end;
    // A fade is new when its state is entered or when the state's time has dropped. With two
    // pictures, one fade starts at 7 s and the next at 8 s, while the 2 s state is still running,
    // so only the drop in time reveals the second.
    if (anim.stateName() == "FadeInFadeOut" && (lastFade < 0 || anim.stateTime() < lastFade)) out.push_back({t, "fade"});
    lastFade = anim.stateName() == "FadeInFadeOut" ? anim.stateTime() : -1;
    for (int p = 0; p < 2; ++p)
      if (pics[p]->activeSelf() != shown[p]) {
        shown[p] = pics[p]->activeSelf();
        out.push_back({t, std::string(shown[p] ? "show " : "hide ") + pics[p]->name()});
      }
    // Two raises between looks would give a single entry, so the tests also check the total.
    if (l.raised() != raised) {
      raised = l.raised();
      out.push_back({t, "event"});
    }
    l.world->step(dt);
  }
  return out;
}

void expectTimeline(const std::vector<Moment>& got, const std::vector<Moment>& want) {
  // Stopping on a size mismatch keeps the indexing below in range, and catches the empty list that
  // timeline returns when the level never ends.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].what, want[i].what) << i;
    EXPECT_NEAR(got[i].time, want[i].time, 0.126) << got[i].what;
  }
}

TEST(LevelEnd, TwoPicturesFadeInTurnAndTheEventComesTheFrameAfterTheLastFade) {
  EndLevel l(R"(, "isThereACutscene": true, "isThereACutscene1Img": true, "isThereACutscene2Img": true,
    "cutsceneImg1": "Picture1", "cutsceneImg2": "Picture2", "lengthOfCutscene1": 2, "lengthOfCutscene2": 3)");
  auto got = timeline(l);
  EXPECT_EQ(l.raised(), 1);
  // Picture1 appears 1 s into the first fade and stays 2 s, so the next fade is at 3 and the swap
  // at 4. Picture2 then stays 3 s, to the fade at 7; the last fade starts at 8, as it is hidden.
  expectTimeline(got, {{0, "fade"},
                       {1, "show Picture1"},
                       {3, "fade"},
                       {4, "hide Picture1"},
                       {4, "show Picture2"},
                       {7, "fade"},
                       {8, "fade"},
                       {8, "hide Picture2"},
                       {8.125, "event"}});
}

TEST(LevelEnd, ASequenceWithoutAFirstPictureFadesTwiceAndEnds) {
  // Picture1 is named, but isThereACutscene1Img is not set, so it must not appear.
  EndLevel l(R"(, "isThereACutscene": true, "cutsceneImg1": "Picture1")");
  auto got = timeline(l);
  EXPECT_EQ(l.raised(), 1);
  expectTimeline(got, {{0, "fade"}, {1, "fade"}, {1.125, "event"}});
}

}  // namespace
