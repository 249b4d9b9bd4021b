#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MixerGroup.h"
#include "engine/audio/MixerParameter.h"

namespace sw {

// Named groups in a tree under one master group, and named levels in decibels that drive them.
// The first group is the master; every other group names a parent listed before it.
class AudioMixer {
 public:
  static constexpr const char* kMaster = "Master";

  AudioMixer();  // just the master group
  // Master, SFX and Music, with the levels Volume, SFXVolume and MusicVolume.
  static AudioMixer standard();

  // Throws std::invalid_argument for a taken name or an unknown parent.
  void addGroup(std::string name, std::string_view parent = kMaster, float volumeDb = 0);
  // Throws std::invalid_argument for a taken name or an unknown group.
  void exposeParameter(std::string name, std::string_view group);

  // Replaces the whole layout, as level data gives it; checks it as addGroup and exposeParameter do.
  void assign(std::vector<MixerGroup> groups, std::vector<MixerParameter> parameters);

  // False (and nothing changes) for an unknown name.
  bool setFloat(std::string_view parameter, float db);
  std::optional<float> getFloat(std::string_view parameter) const;

  // Index of the group, or -1.
  int findGroup(std::string_view name) const;
  // Linear gain of the group with all the groups above it; 1 for an unknown index.
  float groupGain(int index) const;
  float groupGain(std::string_view name) const { return groupGain(findGroup(name)); }

  const std::vector<MixerGroup>& groups() const { return groups_; }
  const std::vector<MixerParameter>& parameters() const { return parameters_; }

 private:
  std::vector<MixerGroup> groups_;
  std::vector<MixerParameter> parameters_;
  std::vector<int> parentOf_;  // by group index, -1 for the master
  std::vector<int> groupOf_;   // by parameter index
};

}  // namespace sw
