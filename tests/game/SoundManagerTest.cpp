/*
 * Loads scenes with sound managers and checks playing, stopping, fading and the removal of second
 * managers. A manager gives each entry of its sound list an AudioSource and looks sounds up by
 * name, and the tests reach the manager through its static instance. Time moves only through world
 * steps, so the volume during a fade can be worked out from the number of steps. Effects are
 * played at full volume, while music keeps the volume from its entry.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/audio/MusicAudioManager.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/GameEvent.h"

using namespace sw;
using namespace sw::test;

namespace {

// Hit is listed twice with different clips and volumes to show which one a name finds. SfxCopy
// stands after Sfx, so it is the manager that has to give way.
const std::map<std::string, std::string> kFiles = {
    {"assets/sounds.json", R"({"assets": [
      {"name": "Beep", "kind": "AudioClip", "duration": 0.5, "layers": [{"wave": "Square", "startFrequency": 440}]},
      {"name": "Tune", "kind": "AudioClip", "duration": 2, "layers": [{"wave": "Sine", "startFrequency": 220}]},
      {"name": "Mix", "kind": "AudioMixer"}
    ]})"},
    {"scenes/Sfx.json", R"({"objects": [
      {"name": "Sfx", "components": [{"type": "SFXAudioManager", "mixer": "Mix", "sounds": [
        {"name": "Hit", "clip": "Beep", "volume": 0.3},
        {"name": "Hit", "clip": "Tune", "volume": 0.9},
        {"name": "Loop", "clip": "Beep", "loop": true}]}]},
      {"name": "Music", "components": [{"type": "MusicAudioManager", "sounds": [{"name": "Theme", "clip": "Tune", "volume": 0.4}]},
                                       {"type": "SceneMusic", "musicName": "Theme"}]},
      {"name": "SfxCopy", "components": [{"type": "SFXAudioManager", "sounds": []}]}
    ]})"},
};

struct SoundTest : ::testing::Test {
  GameWorld g{kFiles};
  SFXAudioManager* sfx = nullptr;
  void SetUp() override {
    ASSERT_TRUE(g.world->loadSceneNow("Sfx"));
    // The step completes the removal of SfxCopy, which is switched off during the load and gone
    // after a step.
    g.world->step(1.0f / 60);
    sfx = SFXAudioManager::instance.get();
    ASSERT_NE(sfx, nullptr);
  }
  // The index is the sound's place in the scene's list: 0 and 1 are the two called Hit, 2 is Loop.
  AudioSource& source(int i) { return *sfx->sounds[i].source; }
};

TEST_F(SoundTest, OneSourcePerSoundAndTheFirstOfANameWins) {
  EXPECT_EQ(sfx->gameObject().name(), "Sfx");
  EXPECT_EQ(g.world->findByName("SfxCopy"), nullptr);  // the second manager removed its object
  EXPECT_EQ(source(0).volume, 0.3f);
  sfx->Play("Hit");
  EXPECT_TRUE(source(0).isPlaying());
  EXPECT_FALSE(source(1).isPlaying());
  EXPECT_EQ(source(0).volume, 1.0f);  // effects always play at full volume
  EXPECT_TRUE(sfx->IsPlaying("Hit"));
  sfx->Stop("Hit");
  EXPECT_FALSE(sfx->IsPlaying("Hit"));
}

TEST_F(SoundTest, MissingNamesWarnAndChangeNothing) {
  LogCapture cap;
  // Names are matched with their case, so "hit" does not find Hit. Stop and IsPlaying each warn
  // about Nothing, which makes the count of 2 below.
  sfx->Play("hit");
  sfx->Stop("Nothing");
  EXPECT_FALSE(sfx->IsPlaying("Nothing"));
  EXPECT_EQ(cap.count("Sound: hit not found!"), 1);
  EXPECT_EQ(cap.count("Sound: Nothing not found!"), 2);
  EXPECT_FALSE(source(0).isPlaying());
}

TEST_F(SoundTest, PlayRestartsFromTheBeginning) {
  sfx->Play("Hit");
  // Twelve steps are 0.2 seconds, well inside the half second of Beep, so the source is still
  // playing when it is started again.
  g.steps(12, 1.0f / 60);
  EXPECT_GT(source(0).time(), 0.1f);
  sfx->Play("Hit");
  EXPECT_LT(source(0).time(), 0.01f);
}

TEST_F(SoundTest, MusicStartsWithTheSceneAtItsOwnVolume) {
  auto* music = MusicAudioManager::instance.get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying("Theme"));
  EXPECT_EQ(music->sounds[0].source->volume, 0.4f);
}

TEST_F(SoundTest, FadeFallsWithGameTimeHoldsWhilePausedAndRestoresTheVolume) {
  sfx->Play("Loop");
  RoutineHandle h = sfx->startRoutine(sfx->FadeOut("Loop", 0.5f));
  // A quarter of a second is half of the 0.5 second fade, so the volume falls from 1 to about 0.5.
  // One step changes it by about 0.033, which the tolerance of 0.05 covers.
  g.steps(15, 1.0f / 60);  // a quarter of a second
  EXPECT_NEAR(source(2).volume, 0.5f, 0.05f);
  g.world->setTimeScale(0);
  g.steps(30, 1.0f / 60);
  EXPECT_NEAR(source(2).volume, 0.5f, 0.05f);
  EXPECT_TRUE(source(2).isPlaying());
  g.world->setTimeScale(1);
  // Twenty steps are about 0.33 seconds, more than the 0.25 the fade has left. At its end the
  // source stops and gets back the volume of 1 it had before the fade.
  g.steps(20, 1.0f / 60);
  EXPECT_FALSE(source(2).isPlaying());
  EXPECT_EQ(source(2).volume, 1.0f);
  (void)h;
}

TEST_F(SoundTest, FadeStoppedEarlyLeavesTheLoweredVolumeAndSilentSourcesStopAtOnce) {
  sfx->Play("Loop");
  RoutineHandle h = sfx->startRoutine(sfx->FadeOut("Loop", 1.0f));
  g.steps(30, 1.0f / 60);
  // The fade is cut off halfway, after 0.5 of 1 second, so it never reaches the part that restores
  // the volume. The next Play sets it to 1 again.
  sfx->stopRoutine(h);
  g.steps(30, 1.0f / 60);
  EXPECT_NEAR(source(2).volume, 0.5f, 0.05f);
  sfx->Play("Loop");
  EXPECT_EQ(source(2).volume, 1.0f);

  // With no volume to lower, the fade stops the source before startRoutine returns: no step is run
  // here. The volume it puts back is the 0 it found.
  source(2).volume = 0;
  sfx->startRoutine(sfx->FadeOut("Loop", 1.0f));
  EXPECT_FALSE(source(2).isPlaying());
  EXPECT_EQ(source(2).volume, 0.0f);
}

// A second manager is out of play from its creation on: nothing on its object or below hears the
// events raised while the scene loads, and its scene music starts nothing.
TEST(SoundManagers, ADuplicateIsOutOfPlayAtOnceThenGone) {
  auto files = kFiles;
  files["assets/events.json"] = R"({"name": "Happened", "kind": "GameEvent"})";
  files["scenes/Twice.json"] = R"({"objects": [
    {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [{"name": "Hit", "clip": "Beep"}]}]},
    {"name": "Music", "components": [
      {"type": "MusicAudioManager", "sounds": [{"name": "Theme", "clip": "Tune"}, {"name": "Battle", "clip": "Beep"}]},
      {"type": "SceneMusic", "musicName": "Theme"}]},
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "SfxCopy", "components": [{"type": "SFXAudioManager"},
      {"type": "GameEventListener", "Event": "Happened", "Response": [{"target": "Rec", "call": "Recorder.Note", "arg": "copy"}]}],
     "children": [{"name": "Ear", "components": [{"type": "GameEventListener", "Event": "Happened",
      "Response": [{"target": "Rec", "call": "Recorder.Note", "arg": "child of copy"}]}]}]},
    {"name": "MusicCopy", "components": [{"type": "MusicAudioManager"}, {"type": "SceneMusic", "musicName": "Battle"}]}
  ]})";
  GameWorld g(files);
  Recorder::notes().clear();
  ASSERT_TRUE(g.world->loadSceneNow("Twice"));
  // Both copies can still be found after the load but are inactive already. The event is raised
  // before the next step for this reason: the listeners on SfxCopy and its child Ear still exist
  // and have to stay silent.
  for (const char* copy : {"SfxCopy", "MusicCopy"}) EXPECT_FALSE(g.object(copy).activeInHierarchy()) << copy;
  g.asset<GameEvent>("Happened").Raise();
  EXPECT_TRUE(Recorder::notes().empty());
  g.world->step(1.0f / 60);
  auto* music = MusicAudioManager::instance.get();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->gameObject().name(), "Music");
  EXPECT_TRUE(music->IsPlaying("Theme"));
  // Battle is in the first manager's list, so the copy's SceneMusic could have started it there.
  // Theme playing alone shows that it did not run.
  EXPECT_FALSE(music->IsPlaying("Battle"));
  EXPECT_EQ(SFXAudioManager::instance->gameObject().name(), "Sfx");
  for (const char* copy : {"SfxCopy", "MusicCopy", "Ear"}) EXPECT_EQ(g.world->findByName(copy), nullptr) << copy;
}

}  // namespace
