/*
 * Checks the decibel conversions and how the mixer combines levels along its group tree. A group's
 * gain is its own level multiplied by that of its ancestors up to the master, and named parameters
 * change those levels by group. Expected values are worked out from -6.0206 dB being one half.
 * Layouts that break the tree's rules must throw without changing the mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"

using namespace sw;

TEST(Decibels, ToLinearGain) {
  struct Case {
    float db, gain;
  } cases[] = {
      {0, 1},
      {-6.0206f, 0.5f},
      {-20, 0.1f},
      {6.0206f, 2},
      {-79.9f, 1.0116e-4f},
      {-80, 0},
      {-200, 0},
      {-std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  // The tolerance grows with gains above 1 and stays at 1e-4 below. At -79.9 dB a result of 0
  // would miss by 1.0116e-4 and just fail, which keeps that row distinct from the cut to silence
  // at -80.
  for (auto& c : cases) EXPECT_NEAR(dbToGain(c.db), c.gain, 1e-4f * std::max(1.0f, c.gain)) << c.db;
  EXPECT_NEAR(gainToDb(0.5f), -6.0206f, 1e-3f);
  EXPECT_EQ(gainToDb(0), kSilentDb);
}

TEST(AudioMixer, ParametersDriveGroupsDownTheTree) {
  auto owned = AudioMixer::makeStandard();
  AudioMixer& m = *owned;
  m.addGroup("Footsteps", "SFX", -6.0206f);
  EXPECT_FLOAT_EQ(m.groupGain("Music"), 1);
  EXPECT_NEAR(m.groupGain("Footsteps"), 0.5f, 1e-4f);

  EXPECT_TRUE(m.setFloat("MusicVolume", -6.0206f));
  EXPECT_TRUE(m.setFloat("Volume", -6.0206f));
  EXPECT_NEAR(*m.getFloat("MusicVolume"), -6.0206f, 1e-6f);
  // Music is 0.5 of its own times 0.5 from the master. Footsteps reaches the same 0.25 by another
  // path: its own 0.5, SFX at 1 and the master's 0.5.
  EXPECT_NEAR(m.groupGain("Music"), 0.25f, 1e-4f);
  EXPECT_NEAR(m.groupGain("SFX"), 0.5f, 1e-4f);
  EXPECT_NEAR(m.groupGain("Footsteps"), 0.25f, 1e-4f);
  EXPECT_NEAR(m.groupGain(AudioMixer::kMaster), 0.5f, 1e-4f);

  // -80 dB gives a gain of exactly 0, so the product for the child group can be compared without a
  // tolerance, while the sibling Music keeps its level.
  EXPECT_TRUE(m.setFloat("SFXVolume", -80));
  EXPECT_EQ(m.groupGain("Footsteps"), 0);
  EXPECT_NEAR(m.groupGain("Music"), 0.25f, 1e-4f);

  EXPECT_FALSE(m.setFloat("Loudness", 3));
  EXPECT_FALSE(m.getFloat("Loudness").has_value());
  EXPECT_EQ(m.findGroup("Nowhere"), -1);
  // The answer for an unknown name is 1 although the master stands at 0.5, so a caller that wants
  // the master's level has to ask for the master.
  EXPECT_FLOAT_EQ(m.groupGain("Nowhere"), 1);
}

TEST(AudioMixer, RejectsBrokenLayouts) {
  using G = std::vector<MixerGroup>;
  using P = std::vector<MixerParameter>;
  struct Case {
    const char* name;
    G groups;
    P params;
  } cases[] = {
      {"no groups", {}, {}},
      {"unnamed group", {{"Master", "", 0}, {"", "Master", 0}}, {}},
      {"twice", {{"Master", "", 0}, {"SFX", "", 0}, {"SFX", "", 0}}, {}},
      {"unknown parent", {{"Master", "", 0}, {"SFX", "Effects", 0}}, {}},
      {"parent after child", {{"Master", "", 0}, {"Hits", "SFX", 0}, {"SFX", "", 0}}, {}},
      {"master with parent", {{"Master", "Master", 0}}, {}},
      {"parameter of no group", {{"Master", "", 0}}, {{"Volume", "Main"}}},
      {"parameter twice", {{"Master", "", 0}}, {{"Volume", "Master"}, {"Volume", "Master"}}},
  };
  for (auto& c : cases) {
    // A fresh mixer for each row keeps one bad layout from hiding the effect of the next.
    auto m = AudioMixer::makeStandard();
    EXPECT_THROW(m->assign(c.groups, c.params), std::invalid_argument) << c.name;
    EXPECT_EQ(m->groups.size(), 3u) << c.name << ": a refused layout leaves the mixer as it was";
  }
  AudioMixer m;
  EXPECT_THROW(m.addGroup(AudioMixer::kMaster), std::invalid_argument);
  EXPECT_THROW(m.exposeParameter("Volume", "Music"), std::invalid_argument);
  // A group with no parent named hangs under the master.
  m.assign({{"Main", "", -6.0206f}, {"Voice", "", 0}}, {{"Volume", "Main"}});
  // The first group acts as the master whatever it is called: Voice adds 0 dB of its own and gets
  // 0.5 from Main.
  EXPECT_NEAR(m.groupGain("Voice"), 0.5f, 1e-4f);
}
