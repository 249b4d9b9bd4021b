#include "engine/audio/AudioMixer.h"

#include <stdexcept>

#include "engine/audio/Decibels.h"

namespace sw {

AudioMixer::AudioMixer() { assign({{kMaster, "", 0}}, {}); }

AudioMixer AudioMixer::standard() {
  AudioMixer m;
  m.addGroup("SFX");
  m.addGroup("Music");
  m.exposeParameter("Volume", kMaster);
  m.exposeParameter("SFXVolume", "SFX");
  m.exposeParameter("MusicVolume", "Music");
  return m;
}

void AudioMixer::addGroup(std::string name, std::string_view parent, float volumeDb) {
  auto groups = groups_;
  groups.push_back({std::move(name), std::string(parent), volumeDb});
  assign(std::move(groups), parameters_);
}

void AudioMixer::exposeParameter(std::string name, std::string_view group) {
  auto params = parameters_;
  params.push_back({std::move(name), std::string(group)});
  assign(groups_, std::move(params));
}

void AudioMixer::assign(std::vector<MixerGroup> groups, std::vector<MixerParameter> parameters) {
  std::vector<int> parents, targets;
  auto indexIn = [&](std::string_view n, size_t upTo) {
    for (size_t i = 0; i < upTo; ++i)
      if (groups[i].name == n) return int(i);
    return -1;
  };
  if (groups.empty()) throw std::invalid_argument("mixer: needs a master group");
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    if (g.name.empty()) throw std::invalid_argument("mixer: a group has no name");
    if (indexIn(g.name, i) >= 0) throw std::invalid_argument("mixer: group '" + g.name + "' is listed twice");
    if (i == 0) {
      if (!g.parent.empty())
        throw std::invalid_argument("mixer: the master group '" + g.name + "' has a parent");
      parents.push_back(-1);
      continue;
    }
    // Parents come first, which also rules out cycles. An unnamed parent is the master.
    int p = g.parent.empty() ? 0 : indexIn(g.parent, i);
    if (p < 0)
      throw std::invalid_argument("mixer: group '" + g.name + "' has unknown parent '" + g.parent + "'");
    parents.push_back(p);
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    const auto& p = parameters[i];
    for (size_t j = 0; j < i; ++j)
      if (parameters[j].name == p.name)
        throw std::invalid_argument("mixer: parameter '" + p.name + "' is listed twice");
    int g = indexIn(p.group, groups.size());
    if (g < 0)
      throw std::invalid_argument("mixer: parameter '" + p.name + "' drives unknown group '" + p.group + "'");
    targets.push_back(g);
  }
  groups_ = std::move(groups);
  parameters_ = std::move(parameters);
  parentOf_ = std::move(parents);
  groupOf_ = std::move(targets);
}

bool AudioMixer::setFloat(std::string_view parameter, float db) {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == parameter) {
      groups_[size_t(groupOf_[i])].volume = db;
      return true;
    }
  return false;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == parameter) return groups_[size_t(groupOf_[i])].volume;
  return std::nullopt;
}

int AudioMixer::findGroup(std::string_view name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return int(i);
  return -1;
}

float AudioMixer::groupGain(int index) const {
  if (index < 0 || size_t(index) >= groups_.size()) return 1.0f;
  float gain = 1.0f;
  for (int i = index; i >= 0; i = parentOf_[size_t(i)]) gain *= dbToGain(groups_[size_t(i)].volume);
  return gain;
}

}  // namespace sw
