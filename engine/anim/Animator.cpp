#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedTint.h"
#include "engine/anim/Animation.h"
#include "engine/anim/KeySampling.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

SW_REGISTER(Animator, Behaviour) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.method("Play", &Animator::Play);
  t.method("SetTrue", &Animator::SetTrue);
  t.method("SetFalse", &Animator::SetFalse);
  t.method("SetController", &Animator::SetController);
}

Animator::~Animator() {
  if (registered_)
    if (auto* a = world().findSystem<Animation>()) a->remove(*this);
}

void Animator::onEnable() {
  world().system<Animation>().add(*this);
  registered_ = true;
  active_ = nullptr;  // start over from the default state
  sync();
}

void Animator::onDisable() {
  restoreRest();
  if (auto* a = world().findSystem<Animation>()) a->remove(*this);
  registered_ = false;
}

void Animator::setBool(std::string_view name, bool value) {
  for (auto& [n, v] : params_)
    if (n == name) {
      if (v != value) recheck_ = true;
      v = value;
      return;
    }
  params_.emplace_back(std::string(name), value);
  // An unset parameter read as false: only a true one can change what the transitions find.
  if (value) recheck_ = true;
}

bool Animator::getBool(std::string_view name) const {
  for (auto& [n, v] : params_)
    if (n == name) return v;
  return false;
}

void Animator::play(std::string_view stateName) {
  sync();
  int s = active_ ? active_->findState(stateName) : -1;
  if (s < 0) {
    Log::warning(
        "Animator on \"" + gameObject().name() + "\": no state \"" + std::string(stateName) + "\" in " +
        (active_ ? "controller \"" + active_->name() + "\"" : std::string("its missing controller")));
    return;
  }
  enter(s);
}

void Animator::setController(AnimationController* c) {
  controller = c;
  sync();
}

const std::string& Animator::stateName() const {
  static const std::string none;
  return (active_ && state_ >= 0) ? active_->states[state_].name : none;
}

bool Animator::stateFinished() const {
  if (!active_ || state_ < 0) return false;
  const AnimationState& s = active_->states[state_];
  return !s.loop && time_ >= s.length;
}

// Level data may set `controller` directly; the state follows whichever controller is current.
void Animator::sync() {
  if (active_ == controller) return;
  active_ = controller;
  state_ = -1;
  if (active_) enter(active_->defaultStateIndex());
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  recheck_ = true;
}

bool Animator::holds(const AnimationTransition& t) const {
  // Indices once the controller has loaded; names for one built in code.
  bool anyState = t.toIndex >= 0 ? t.fromIndex < 0 : t.fromAnyState();
  if (!anyState && (t.toIndex >= 0 ? t.fromIndex != state_ : t.from != active_->states[state_].name))
    return false;
  if ((t.toIndex >= 0 ? t.toIndex : active_->findState(t.to)) == state_) return false;
  if (!t.parameter.empty() && getBool(t.parameter) != t.value) return false;
  for (auto& c : t.conditions)
    if (getBool(c.parameter) != c.value) return false;
  return !t.atEnd || stateFinished();
}

void Animator::advance(float dt) { step(dt, transform()); }

void Animator::step(float dt, Transform& tr) {
  sync();
  if (!active_ || state_ < 0) return;
  // While the state plays on with the same parameters no transition can begin to hold, except one
  // waiting for the state's end.
  if (recheck_ || stateFinished()) {
    recheck_ = false;
    for (auto& t : active_->transitions)
      if (holds(t)) {
        enter(t.toIndex >= 0 ? t.toIndex : active_->findState(t.to));
        break;
      }
  }
  const AnimationState& s = active_->states[state_];
  time_ += dt * speed * s.speed;
  if (s.loop) {
    if (!(time_ >= 0 && time_ < s.length)) time_ = s.length > 0 ? std::fmod(time_, s.length) : 0.0f;
  } else {
    time_ = std::min(time_, s.length);
  }
  pose(s, tr);
}

// The state's pose at time_, track by track: what the state has no track for goes back to rest.
void Animator::pose(const AnimationState& s, Transform& t) {
  Vec3 offset = s.position.empty() ? Vec3::zero() : sampleKeys(s.position, time_);
  // Offsets replace last frame's, so movement made by others in between is kept.
  if (offset != lastOffset_) {
    t.setLocalPosition(t.localPosition() - lastOffset_ + offset);
    lastOffset_ = offset;
  }
  if (turning_ || !s.rotation.empty()) {
    Vec3 euler = s.rotation.empty() ? Vec3::zero() : sampleKeys(s.rotation, time_);
    if (euler != lastEuler_) {
      Quat turn = Quat::euler(euler);
      t.setLocalRotation(t.localRotation() * lastTurn_.inverse() * turn);
      lastTurn_ = turn;
      lastEuler_ = euler;
      turning_ = euler != Vec3::zero();
    }
  }
  if (scaling_ || !s.scale.empty()) {
    Vec3 factor = s.scale.empty() ? Vec3::one() : sampleKeys(s.scale, time_);
    scaleBy(factor, t);
  }
  if (tint_ || s.tints() || active_->tints()) {
    Color c = s.color.empty() ? Color::white() : sampleKeys(s.color, time_);
    c.a = s.alpha.empty() ? (s.color.empty() ? 1.0f : c.a) : sampleKeys(s.alpha, time_);
    setTint(c, true);
  }
}

// Scale cannot be undone by division (it may reach 0), so the rest scale is remembered; a scale set
// by someone else since the last frame becomes the new rest.
void Animator::scaleBy(Vec3 factor, Transform& t) {
  bool scales = factor != Vec3::one();
  if (!scaling_ && !scales) return;
  if (!scaling_ || t.localScale() != lastScale_) restScale_ = t.localScale();
  lastScale_ = Vec3::scale(restScale_, factor);
  t.setLocalScale(lastScale_);
  scaling_ = scales;
}

void Animator::setTint(Color c, bool mayAddTint) {
  if (!tint_ && mayAddTint && active_ && active_->tints()) {
    tint_ = gameObject().getComponent<AnimatedTint>();
    if (!tint_) tint_ = &gameObject().addComponent<AnimatedTint>();
  }
  if (tint_) tint_->color = c;
}

void Animator::restoreRest() {
  Transform& t = transform();
  if (lastOffset_ != Vec3::zero()) {
    t.setLocalPosition(t.localPosition() - lastOffset_);
    lastOffset_ = Vec3::zero();
  }
  if (turning_) {
    t.setLocalRotation(t.localRotation() * lastTurn_.inverse());
    lastTurn_ = Quat::identity();
    lastEuler_ = Vec3::zero();
    turning_ = false;
  }
  scaleBy(Vec3::one(), t);
  setTint(Color::white(), false);
}

}  // namespace sw
