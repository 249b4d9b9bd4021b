/*
 * Checks a mixer's layout and turns its names into indices, so that gains can be worked out by
 * walking parents. Each change of layout goes through assign, which fills parentOf_ and groupOf_
 * to match groups and parameters; loading and the add methods all end there. Level changes skip
 * it, because setFloat writes only a group's volume and leaves the tree alone. Code that edits the
 * public vectors directly must call assign before the new entries take part.
 */
#include "engine/audio/AudioMixer.h"

#include <stdexcept>

#include "engine/audio/Decibels.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER_RECORD(MixerGroup, MixerGroup, "MixerGroup") {
  t.field("name", &MixerGroup::name).required();
  t.field("parent", &MixerGroup::parent);
  // The lowest level is the one dbToGain already turns into a gain of exactly 0.
  t.field("volume", &MixerGroup::volume).range(kSilentDb, 20);
}

SW_REGISTER_RECORD(MixerParameter, MixerParameter, "MixerParameter") {
  t.field("name", &MixerParameter::name).required();
  t.field("group", &MixerParameter::group).required();
}

SW_REGISTER(AudioMixer, Asset) {
  t.field("groups", &AudioMixer::groups);
  t.field("parameters", &AudioMixer::parameters);
}

// Even a new mixer goes through assign, so index 0 is the master from the start and parentOf_ has
// its entry.
AudioMixer::AudioMixer() { assign({{kMaster, "", 0}}, {}); }

std::unique_ptr<AudioMixer> AudioMixer::makeStandard() {
  auto m = std::make_unique<AudioMixer>();
  m->addGroup("SFX");
  m->addGroup("Music");
  m->exposeParameter("Volume", kMaster);
  m->exposeParameter("SFXVolume", "SFX");
  m->exposeParameter("MusicVolume", "Music");
  return m;
}

void AudioMixer::onAfterLoad() {
  try {
    // The fields are passed as copies, so assign can check them and put them back together with
    // the index tables, which are not registered fields.
    assign(groups, parameters);
  } catch (const std::invalid_argument& e) {
    throw LoadError("audio mixer \"" + name() + "\": " + e.what());
  }
}

void AudioMixer::addGroup(std::string name, std::string_view parent, float volumeDb) {
  // Works on a copy, so a refused name or parent leaves the mixer as it was.
  auto g = groups;
  g.push_back({std::move(name), std::string(parent), volumeDb});
  assign(std::move(g), parameters);
}

void AudioMixer::exposeParameter(std::string name, std::string_view group) {
  auto p = parameters;
  p.push_back({std::move(name), std::string(group)});
  assign(groups, std::move(p));
}

// Checks everything into local tables first and moves them into the members only at the end, so a
// throw changes nothing. For the standard mixer (Master, SFX, Music) parents becomes -1, 0, 0 and
// targets becomes 0, 1, 2.
void AudioMixer::assign(std::vector<MixerGroup> layout, std::vector<MixerParameter> levels) {
  std::vector<int> parents, targets;
  // Searches only the first upTo groups: the ones before the current group for duplicates and
  // parents, the whole layout for parameters.
  auto indexIn = [&](std::string_view n, size_t upTo) {
    for (size_t i = 0; i < upTo; ++i)
      if (layout[i].name == n) return int(i);
    return -1;
  };
  if (layout.empty()) throw std::invalid_argument("mixer: needs a master group");
  for (size_t i = 0; i < layout.size(); ++i) {
    const auto& g = layout[i];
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
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto& p = levels[i];
    for (size_t j = 0; j < i; ++j)
      if (levels[j].name == p.name)
        throw std::invalid_argument("mixer: parameter '" + p.name + "' is listed twice");
    // All groups are known by now, so a parameter may drive any of them, and several parameters
    // may drive the same one.
    int g = indexIn(p.group, layout.size());
    if (g < 0)
      throw std::invalid_argument("mixer: parameter '" + p.name + "' drives unknown group '" + p.group + "'");
    targets.push_back(g);
  }
  // The four members change together, as the index tables are only right for the layout they were
  // worked out from.
  groups = std::move(layout);
  parameters = std::move(levels);
  parentOf_ = std::move(parents);
  groupOf_ = std::move(targets);
}

int AudioMixer::parameterGroup(std::string_view parameter) const {
  // Bounded by both sizes, so a parameter appended in code without assign is not found rather than
  // read past the end of groupOf_.
  for (size_t i = 0; i < parameters.size() && i < groupOf_.size(); ++i)
    if (parameters[i].name == parameter) return groupOf_[i];
  return -1;
}

bool AudioMixer::setFloat(std::string_view parameter, float db) {
  int g = parameterGroup(parameter);
  // The index may be stale if groups was shortened in code since the last assign, hence the second
  // test.
  if (g < 0 || size_t(g) >= groups.size()) return false;
  groups[size_t(g)].volume = db;
  return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
  int g = parameterGroup(parameter);
  if (g < 0 || size_t(g) >= groups.size()) return std::nullopt;
  return groups[size_t(g)].volume;
}

int AudioMixer::findGroup(std::string_view name) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return int(i);
  return -1;
}

// Walks the parents resolved by assign(); a layout edited in code without assign() counts only the
// groups that were checked.
float AudioMixer::groupGain(int index) const {
  if (index < 0 || size_t(index) >= groups.size() || size_t(index) >= parentOf_.size()) return 1.0f;
  float gain = 1.0f;
  // Decibels add up the tree, so gains multiply: a group at -20 dB under a master at -20 dB gives
  // 0.1 * 0.1 = 0.01. One silent group on the way makes the result 0. The walk ends because assign
  // gives each parent a lower index than its child, and the master -1.
  for (int i = index; i >= 0; i = parentOf_[size_t(i)]) gain *= dbToGain(groups[size_t(i)].volume);
  return gain;
}

}  // namespace sw
