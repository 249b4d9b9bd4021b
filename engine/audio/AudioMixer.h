#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MixerGroup.h"
#include "engine/audio/MixerParameter.h"
#include "engine/content/Asset.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// Named groups in a tree under one master group, and named levels in decibels that drive them. The
// first group is the master; every other group names a parent listed before it (or none, for the
// master). Setting a level writes the group's volume, so saving the asset keeps the levels.
class AudioMixer : public Asset {
  SW_TYPE(AudioMixer)

 public:
  static constexpr const char* kMaster = "Master";

  // Designer fields. After changing them in code, call assign() with them.
  std::vector<MixerGroup> groups;
  std::vector<MixerParameter> parameters;

  AudioMixer();  // just the master group
  // Master, SFX and Music, with the levels Volume, SFXVolume and MusicVolume.
  static std::unique_ptr<AudioMixer> makeStandard();

  // Throws std::invalid_argument for a taken name or an unknown parent.
  void addGroup(std::string name, std::string_view parent = kMaster, float volumeDb = 0);
  // Throws std::invalid_argument for a taken name or an unknown group.
  void exposeParameter(std::string name, std::string_view group);
  // Replaces the whole layout; throws std::invalid_argument (and keeps the old one) when it is
  // broken as addGroup and exposeParameter would refuse it.
  void assign(std::vector<MixerGroup> groups, std::vector<MixerParameter> parameters);

  // Checks the loaded layout; throws LoadError when it is broken.
  void onAfterLoad() override;

  // False (and nothing changes) for an unknown name.
  bool setFloat(std::string_view parameter, float db);
  std::optional<float> getFloat(std::string_view parameter) const;

  // Index of the group, or -1.
  int findGroup(std::string_view name) const;
  // Linear gain of the group with all the groups above it; 1 for an unknown index.
  float groupGain(int index) const;
  float groupGain(std::string_view name) const { return groupGain(findGroup(name)); }

 private:
  int parameterGroup(std::string_view parameter) const;

  std::vector<int> parentOf_;  // by group index, -1 for the master
  std::vector<int> groupOf_;   // by parameter index
};

}  // namespace sw
