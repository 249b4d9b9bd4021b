/*
 * Loads clips, a mixer and a scene from JSON held in memory and checks what they turn into. Clips
 * are judged by their rendered samples through SignalProbe, mixers by the gain of their groups,
 * and sources by the gain and pitch that reach a silent backend. Control runs from content to
 * world to scene, and the backend is put in before the scene loads, because one source starts
 * playing as soon as it is enabled.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "tests/audio/SignalProbe.h"

using namespace sw;
using sw::test::SignalProbe;

namespace {

// Shared by the first two tests, which rely on its numbers: -6.0206 decibels is a gain of 0.5, and
// both tracks of Theme last four beats, eight steps of a half or two steps of two.
const char* kSounds = R"({"assets": [
  {"name": "Hit", "kind": "AudioClip", "duration": 0.3,
   "layers": [{"wave": "Square", "startFrequency": 1600, "endFrequency": 200, "sweep": "Exponential",
               "envelope": {"attack": 0.002, "decay": 0.25}, "lowPass": 4000},
              {"wave": "Noise", "gain": 0.3, "envelope": {"attack": 0, "decay": 0.05}}]},
  {"name": "Theme", "kind": "AudioClip", "tempo": 96, "loop": true, "gain": 0.6,
   "tracks": [{"voice": {"wave": "Triangle", "startFrequency": 220,
                         "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.1}},
               "notes": [0, 4, 7, 12, 7, 4, 0, -100]},
              {"voice": {"wave": "Sine", "startFrequency": 110}, "notes": [0, -5], "stepBeats": 2}]},
  {"name": "Main", "kind": "AudioMixer",
   "groups": [{"name": "Master"}, {"name": "SFX", "volume": -6.0206}, {"name": "Music", "parent": "Master"}],
   "parameters": [{"name": "Volume", "group": "Master"}, {"name": "SFXVolume", "group": "SFX"},
                  {"name": "MusicVolume", "group": "Music"}]}
]})";

}  // namespace

TEST(AudioContent, ClipsAndMixersLoadFromLevelData) {
  auto content = Content::fromFiles({{"assets/sounds.json", kSounds}});
  AudioClip* hit = content->asset<AudioClip>("Hit");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->samples().samples.size(), size_t(0.3 * AudioClip::kSampleRate));
  SignalProbe p{hit->samples()};
  EXPECT_GT(p.peak(0, 0.05), 10000);
  // Both windows last 0.1 seconds, so fewer zero crossings in the later one mean a lower pitch.
  EXPECT_GT(p.crossings(0, 0.1), p.crossings(0.15, 0.25)) << "the hit sweeps down";

  AudioClip* theme = content->asset<AudioClip>("Theme");
  ASSERT_TRUE(theme);
  EXPECT_TRUE(theme->loop);
  // Four beats at 96 a minute are 2.5 seconds.
  EXPECT_NEAR(theme->length(), 8 * 0.5 * 60 / 96.0,
              1e-3);  // one pass of the melody
  EXPECT_GT(SignalProbe{theme->samples()}.peak(0, theme->length()), 5000);

  AudioMixer* mixer = content->asset<AudioMixer>("Main");
  ASSERT_TRUE(mixer);
  EXPECT_NEAR(mixer->groupGain("SFX"), 0.5f, 1e-4f);
  EXPECT_TRUE(mixer->setFloat("MusicVolume", -80));
  // -80 is full silence: the gain is exactly 0, not the 0.0001 that the decibel formula gives.
  EXPECT_EQ(mixer->groupGain("Music"), 0);
  EXPECT_EQ(Content::assetToJson(*mixer)["groups"][2]["volume"], -80) << "levels are saved with the mixer";
}

TEST(AudioContent, ASceneSourcePlaysItsClipIntoItsGroup) {
  auto content = Content::fromFiles({{"assets/sounds.json", kSounds}, {"scenes/Arena.json", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "Theme", "loop": true,
      "playWhenEnabled": true, "volume": 0.5, "pitch": 1.25, "mixer": "Main", "group": "Music"}]},
    {"name": "Door", "components": [{"type": "AudioSource", "clip": "Hit", "mixer": "Main", "group": "SFX"}]}
  ]})"}});
  World world(content.get());
  auto silent = std::make_unique<SilentAudioBackend>();
  // Ownership moves to Audio below; this plain pointer is kept to look at the output and is valid
  // only while that backend lives.
  SilentAudioBackend* output = silent.get();
  world.system<Audio>().setBackend(std::move(silent));
  ASSERT_TRUE(world.loadSceneNow("Arena"));
  auto* music = world.findByName("Music")->getComponent<AudioSource>();
  auto* door = world.findByName("Door")->getComponent<AudioSource>();
  ASSERT_TRUE(music && door);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(door->isPlaying());
  // The source's volume of 0.5 passes unchanged, as its groups start at full level.
  EXPECT_FLOAT_EQ(output->gain(music->voice()), 0.5f);
  EXPECT_FLOAT_EQ(output->pitch(music->voice()), 1.25f);

  content->asset<AudioMixer>("Main")->setFloat("MusicVolume", -6.0206f);
  // The new level reaches a sound already playing during the step: 0.5 times 0.5 is 0.25.
  world.step(0.1f);
  EXPECT_NEAR(output->gain(music->voice()), 0.25f, 1e-4f);
  // Level data plays sounds through named calls.
  door->type().findMethod("Play", ArgKind::None)->call(static_cast<Behaviour*>(door), {});
  EXPECT_TRUE(door->isPlaying());
  // Door sets no volume, so the 0.5 comes from its SFX group alone.
  EXPECT_NEAR(output->gain(door->voice()), 0.5f, 1e-4f);
}

TEST(AudioContent, BrokenSoundDataIsRefused) {
  // In order: an unknown wave, a note given as text, a parent group that is not defined, and a
  // parameter for a group that is not defined.
  const char* cases[] = {
      R"({"name": "Bad", "kind": "AudioClip", "layers": [{"wave": "Sawtooth"}]})",
      R"({"name": "Bad", "kind": "AudioClip", "tracks": [{"notes": [0, "C"]}]})",
      R"({"name": "Bad", "kind": "AudioMixer", "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Effects"}]})",
      R"({"name": "Bad", "kind": "AudioMixer", "parameters": [{"name": "Volume", "group": "Main"}]})",
  };
  // The error has to come from loading itself, before anything asks for the asset.
  for (const char* c : cases) EXPECT_THROW(Content::fromFiles({{"assets/bad.json", c}}), LoadError) << c;
}
