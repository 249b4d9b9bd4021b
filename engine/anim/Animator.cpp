#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedTint.h"
#include "engine/anim/Animation.h"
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
      v = value;
      return;
    }
  params_.emplace_back(std::string(name), value);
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
}

bool Animator::holds(const AnimationTransition& t) const {
  // Indices once the controller has loaded; names for one built in code.
  bool anyState = t.toIndex >= 0 ? t.fromIndex < 0 : t.fromAnyState();
  if (!anyState && (t.toIndex >= 0 ? t.fromIndex != state_ : t.from != active_->states[state_].name)) return false;
  if ((t.toIndex >= 0 ? t.toIndex : active_->findState(t.to)) == state_) return false;
  if (!t.parameter.empty() && getBool(t.parameter) != t.value) return false;
  for (auto& c : t.conditions)
    if (getBool(c.parameter) != c.value) return false;
  return !t.atEnd || stateFinished();
}

void Animator::advance(float dt) {
  sync();
  if (!active_ || state_ < 0) return;
  for (auto& t : active_->transitions)
    if (holds(t)) {
      enter(t.toIndex >= 0 ? t.toIndex : active_->findState(t.to));
      break;
    }
  const AnimationState& s = active_->states[state_];
  time_ += dt * speed * s.speed;
  if (s.loop)
    time_ = s.length > 0 ? std::fmod(time_, s.length) : 0.0f;
  else
    time_ = std::min(time_, s.length);
  // A state without tracks over an object already at rest leaves nothing to do.
  bool still = s.position.empty() && s.scale.empty() && s.rotation.empty() && s.color.empty() && s.alpha.empty();
  if (still && lastOffset_ == Vec3::zero() && !turning_ && !scaling_ && !tint_ && !active_->tints()) return;
  apply(s.sample(time_), true);
}

void Animator::apply(const AnimationPose& p, bool mayAddTint) {
  Transform& t = transform();
  // Offsets replace last frame's, so movement made by others in between is kept.
  if (lastOffset_ != Vec3::zero() || p.positionOffset != Vec3::zero()) {
    t.setLocalPosition(t.localPosition() - lastOffset_ + p.positionOffset);
    lastOffset_ = p.positionOffset;
  }
  bool turns = p.rotationEuler != Vec3::zero();
  if (turning_ || turns) {
    Quat turn = Quat::euler(p.rotationEuler);
    t.setLocalRotation(t.localRotation() * lastTurn_.inverse() * turn);
    lastTurn_ = turn;
    turning_ = turns;
  }
  // Scale cannot be undone by division (it may reach 0), so the rest scale is remembered; a
  // scale set by someone else since the last frame becomes the new rest.
  bool scales = p.scaleFactor != Vec3::one();
  if (scaling_ || scales) {
    if (!scaling_ || t.localScale() != lastScale_) restScale_ = t.localScale();
    lastScale_ = Vec3::scale(restScale_, p.scaleFactor);
    t.setLocalScale(lastScale_);
    scaling_ = scales;
  }
  if (!tint_ && mayAddTint && active_ && active_->tints()) {
    tint_ = gameObject().getComponent<AnimatedTint>();
    if (!tint_) tint_ = &gameObject().addComponent<AnimatedTint>();
  }
  if (tint_) tint_->color = p.color;
}

void Animator::restoreRest() { apply(AnimationPose{}, false); }

}  // namespace sw
