/*
 * Drives audio sources through whole world steps and looks at the result both on the source and in
 * a silent backend. A source asks to play, the world's Audio system carries its gain and pitch to
 * a voice on each step, and the backend keeps the playing time. The fixture's backend belongs to
 * the Audio system, so the tests only borrow it. Changes made to a source or mixer while it plays
 * are therefore checked after another step.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// A world with one speaker object, a silent output the test can look into, and a one-second clip.
struct SourceFixture : ::testing::Test {
  World world{nullptr};
  // Borrowed from the Audio system, which owns the backend; it has to be pointed elsewhere once
  // another backend is set.
  SilentAudioBackend* output = nullptr;
  AudioClip second;
  GameObject* speaker = nullptr;
  AudioSource* source = nullptr;

  void SetUp() override {
    auto silent = std::make_unique<SilentAudioBackend>();
    output = silent.get();
    world.system<Audio>().setBackend(std::move(silent));
    SynthLayer hum;
    hum.envelope = {0.01f, 0.1f, 0.8f, 0.1f};
    second.layers = {hum};
    second.duration = 1;
    second.build();
    speaker = &world.createObject("Speaker");
    source = &speaker->addComponent<AudioSource>();
    source->clip = &second;
  }
  void run(float seconds, float frame = 0.1f) {
    // Stopping at half a frame keeps rounding in the repeated subtraction from adding or losing a
    // step: 0.3 s in frames of 0.1 takes three steps.
    for (; seconds > frame / 2; seconds -= frame) world.step(frame);
  }
};

// Adds one source per sound when it starts, as the game's sound managers do, and plays one.
class Jukebox : public Behaviour {
 public:
  // Has to be filled before the first world step, because onStart reads it once and then plays the
  // first source, which must exist.
  std::vector<AudioClip*> sounds;
  std::vector<AudioSource*> sources;
  void onStart() override {
    for (auto* c : sounds) {
      auto& s = gameObject().addComponent<AudioSource>();
      s.clip = c;
      // The address is kept while further sources are added to the same object, so this relies on
      // components staying where they are.
      sources.push_back(&s);
    }
    sources.front()->play();
  }
};

}  // namespace

TEST_F(SourceFixture, PlayingEndsWithTheClipAtItsPitch) {
  for (float pitch : {1.0f, 2.0f}) {
    source->pitch = pitch;
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // The place is counted in clip time: at pitch 2, nine steps of 0.05 s make 0.45 s of real time
    // and 0.9 s of the clip. The next 0.1 s carries it past the end.
    run(0.9f / pitch, 0.05f);
    EXPECT_TRUE(source->isPlaying()) << pitch;
    EXPECT_NEAR(source->time(), 0.9f, 0.01f) << pitch;
    run(0.2f / pitch, 0.05f);
    EXPECT_FALSE(source->isPlaying()) << pitch;
    EXPECT_EQ(source->time(), 0) << pitch;
  }
}

TEST_F(SourceFixture, PlaysOnRealTimeWhilePaused) {
  world.setTimeScale(0);
  source->play();
  run(0.5f);
  EXPECT_NEAR(source->time(), 0.5f, 0.01f);
  // A long hitch is counted in full, not capped like game time.
  world.step(0.6f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, LoopsStopsAndRestartsFromTheBeginning) {
  source->loop = true;
  source->play();
  run(2.5f);
  EXPECT_TRUE(source->isPlaying());
  // 2.5 s is two whole passes and half of a third, so the place wraps to 0.5.
  EXPECT_NEAR(source->time(), 0.5f, 0.01f);

  source->play();
  EXPECT_EQ(source->time(), 0);
  source->loop = false;  // heard from the next frame
  // Had the replay gone on from 0.5 s, this would reach 1.4 s and the sound would be over.
  run(0.9f);
  EXPECT_TRUE(source->isPlaying()) << "a replay runs the whole clip again";
  run(0.2f);
  EXPECT_FALSE(source->isPlaying());

  source->play();
  run(0.3f);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  run(0.3f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, MixerGroupGainReachesTheVoice) {
  auto mixer = AudioMixer::makeStandard();
  source->mixer = mixer.get();
  source->group = "SFX";
  source->volume = 0.5f;
  mixer->setFloat("SFXVolume", -6.0206f);
  source->play();
  // The source's volume 0.5 times the SFX group's 0.5, already in place on play and before any
  // step.
  EXPECT_NEAR(output->gain(source->voice()), 0.25f, 1e-4f);

  mixer->setFloat("Volume", -6.0206f);
  mixer->setFloat("MusicVolume", -80);  // another group: no effect here
  // The voice gets the new mixer level during a step: 0.5 volume, 0.5 SFX and 0.5 master make
  // 0.125.
  run(0.1f);
  EXPECT_NEAR(output->gain(source->voice()), 0.125f, 1e-4f);
  mixer->setFloat("SFXVolume", -80);
  run(0.1f);
  EXPECT_EQ(output->gain(source->voice()), 0);
  EXPECT_TRUE(source->isPlaying()) << "a silenced group still keeps time";

  source->pitch = 1.5f;
  run(0.1f);
  EXPECT_FLOAT_EQ(output->pitch(source->voice()), 1.5f);
}

TEST_F(SourceFixture, AnUnknownGroupIsReportedOnceAndPlaysIntoTheMaster) {
  LogCapture log;
  auto mixer = AudioMixer::makeStandard();
  mixer->setName("Main");
  mixer->setFloat("Volume", -6.0206f);
  source->mixer = mixer.get();
  source->group = "Voices";
  source->volume = 0.8f;
  source->play();
  run(0.3f);
  // The source's 0.8 times the master's 0.5. Using the mixer's answer for an unknown name, which
  // is 1, would give 0.8 here.
  EXPECT_NEAR(output->gain(source->voice()), 0.4f, 1e-4f);
  // Three steps have passed since play, and the group was missing in each of them, yet the message
  // must not repeat.
  EXPECT_EQ(
      log.count(
          "audio source on \"Speaker\": mixer \"Main\" has no group \"Voices\"; it plays into the master"),
      1);
}

TEST_F(SourceFixture, DisablingStopsAndDestroyingFreesTheVoice) {
  source->play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";

  source->setEnabled(true);
  source->play();
  EXPECT_EQ(output->liveVoices(), 1);
  world.destroy(*speaker);
  // The voice is checked only after a step, which gives the destruction of the object time to take
  // effect.
  world.step(0.1f);
  EXPECT_EQ(output->liveVoices(), 0);
}

TEST_F(SourceFixture, PlaysWhenEnabledIfAsked) {
  AudioSource& other = speaker->addComponent<AudioSource>();
  EXPECT_FALSE(other.isPlaying());
  other.clip = &second;
  other.playWhenEnabled = true;
  // The flag was set after the component had been added, so the object is switched off and on to
  // go through enabling again.
  speaker->setActive(false);
  speaker->setActive(true);
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(SourceFixture, BehavioursAddSourcesAtRunTime) {
  AudioClip shortClip;
  shortClip.layers = {SynthLayer{}};  // 0.21 s of attack and decay
  auto& box = world.createObject("Jukebox").addComponent<Jukebox>();
  box.sounds = {&shortClip, &second};
  // The first step runs onStart, which adds the sources and starts the first one.
  world.step(0.1f);
  ASSERT_EQ(box.sources.size(), 2u);
  EXPECT_TRUE(box.sources[0]->isPlaying()) << "a clip made in code is built on first play";
  EXPECT_FALSE(box.sources[1]->isPlaying());
  // Together with the step above at least 0.3 s have passed since the start, more than the clip's
  // 0.21 s.
  run(0.3f);
  EXPECT_FALSE(box.sources[0]->isPlaying());
}

TEST_F(SourceFixture, ANewOutputTakesOverWhereTheOldOneWas) {
  source->loop = true;
  source->play();
  run(0.4f);
  auto next = std::make_unique<SilentAudioBackend>();
  SilentAudioBackend* nextOutput = next.get();
  world.system<Audio>().setBackend(std::move(next));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.4f, 0.01f);
  EXPECT_EQ(nextOutput->liveVoices(), 1);
  // The old backend was given up when the new one was set, so the fixture's pointer must follow.
  output = nextOutput;
}
