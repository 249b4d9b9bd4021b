/*
 * Registers the controller's data and checks it once loaded, before animators play it.
 * onAfterLoad() goes through the states, then the default state, then the transitions, whose state
 * names it turns into the indices Animator tests against. A fault found there throws LoadError
 * with the controller's name in the message.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>

namespace sw {

SW_REGISTER_RECORD(AnimationCondition, AnimationCondition, "AnimationCondition") {
  t.field("parameter", &AnimationCondition::parameter).required();
  t.field("value", &AnimationCondition::value);
}

SW_REGISTER_RECORD(AnimationTransition, AnimationTransition, "AnimationTransition") {
  t.field("from", &AnimationTransition::from);
  t.field("to", &AnimationTransition::to).required();
  t.field("parameter", &AnimationTransition::parameter);
  t.field("value", &AnimationTransition::value);
  t.field("conditions", &AnimationTransition::conditions);
  t.field("atEnd", &AnimationTransition::atEnd);
}

SW_REGISTER(AnimationController, Asset) {
  t.field("states", &AnimationController::states).required();
  t.field("defaultState", &AnimationController::defaultState);
  t.field("transitions", &AnimationController::transitions);
}

int AnimationController::findState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Gives -1 for a controller without states or an unknown defaultState. onAfterLoad() makes that an
// error; Animator::step() does nothing while its state is negative.
int AnimationController::defaultStateIndex() const {
  if (defaultState.empty()) return states.empty() ? -1 : 0;
  return findState(defaultState);
}

bool AnimationController::tints() const {
  return std::any_of(states.begin(), states.end(), [](const AnimationState& s) { return s.tints(); });
}

namespace {

template <class Key>
void checkKeys(const std::vector<Key>& keys, const std::string& where) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0) throw LoadError(where + ": key " + std::to_string(i) + " has a negative time");
    if (i > 0 && keys[i].time < keys[i - 1].time)
      throw LoadError(where + ": key " + std::to_string(i) + " comes before the key ahead of it");
  }
}

}  // namespace

void AnimationController::onAfterLoad() {
  const std::string me = "animation controller \"" + name() + "\"";
  if (states.empty()) throw LoadError(me + ": needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    AnimationState& s = states[i];
    const std::string where = me + ", state \"" + s.name + "\"";
    // findState() returns the first match, so a repeated name finds the lower index: with "idle"
    // at 0 and 2, the check at i = 2 gets 0 and throws.
    if (findState(s.name) != static_cast<int>(i)) throw LoadError(where + ": two states have this name");
    checkKeys(s.position, where + ", position");
    checkKeys(s.scale, where + ", scale");
    checkKeys(s.rotation, where + ", rotation");
    checkKeys(s.color, where + ", color");
    checkKeys(s.alpha, where + ", alpha");
    if (s.length < 0) throw LoadError(where + ": negative length");
    // Must follow the key checks, as lastKeyTime() needs sorted tracks. Tracks ending at 0.4 and
    // 0.9 give 0.9; a state without keys keeps 0.
    if (s.length == 0) s.length = s.lastKeyTime();
  }
  if (defaultStateIndex() < 0)
    throw LoadError(me + ": no state is named \"" + defaultState + "\" (defaultState)");
  for (auto& tr : transitions) {
    if (findState(tr.to) < 0)
      throw LoadError(me + ": a transition leads to the unknown state \"" + tr.to + "\"");
    if (!tr.fromAnyState() && findState(tr.from) < 0)
      throw LoadError(me + ": a transition leaves the unknown state \"" + tr.from + "\"");
    tr.toIndex = findState(tr.to);
    // Here -1 stands for any state. Animator::holds() tells it from a transition not yet resolved
    // by toIndex, which is 0 or more by now.
    tr.fromIndex = tr.fromAnyState() ? -1 : findState(tr.from);
  }
}

}  // namespace sw
