#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedTint.h"
#include "engine/anim/Animation.h"
#include "engine/anim/KeySampling.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(Animator, Behaviour) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed).range(-ranges::kSpeed, ranges::kSpeed);
  t.method("Play", &Animator::Play);
  t.method("SetTrue", &Animator::SetTrue);
  t.method("SetFalse", &Animator::SetFalse);
  t.method("SetController", &Animator::SetController);
}

Animator::~Animator() {
  if (system_) system_->remove(*this);
}

AnimatorPlayhead& Animator::head() { return slot_ >= 0 ? system_->entries_[slot_].head : own_; }
const AnimatorPlayhead& Animator::head() const { return slot_ >= 0 ? system_->entries_[slot_].head : own_; }

void Animator::onEnable() {
  system_ = &world().system<Animation>();
  system_->add(*this);
  AnimatorPlayhead& h = head();
  h.active = nullptr;  // start over from the default state
  sync(h);
}

void Animator::onDisable() {
  restoreRest();
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
  for (auto& [n, v] : params_)
    if (n == name) {
      if (v != value) head().recheck = true;
      v = value;
      return;
    }
  params_.emplace_back(std::string(name), value);
  // An unset parameter reads as false: only a true one can change what the transitions find.
  if (value) head().recheck = true;
}

bool Animator::getBool(std::string_view name) const {
  for (auto& [n, v] : params_)
    if (n == name) return v;
  return false;
}

void Animator::play(std::string_view stateName) {
  AnimatorPlayhead& h = head();
  sync(h);
  int s = h.active ? h.active->findState(stateName) : -1;
  if (s < 0) {
    Log::warning(
        "Animator on \"" + gameObject().name() + "\": no state \"" + std::string(stateName) + "\" in " +
        (h.active ? "controller \"" + h.active->name() + "\"" : std::string("its missing controller")));
    return;
  }
  enter(h, s);
}

void Animator::setController(AnimationController* c) {
  controller = c;
  sync(head());
}

const std::string& Animator::stateName() const {
  static const std::string none;
  const AnimatorPlayhead& h = head();
  return (h.active && h.state >= 0) ? h.active->states[h.state].name : none;
}

namespace {
bool finished(const AnimatorPlayhead& h) {
  if (!h.active || h.state < 0) return false;
  const AnimationState& s = h.active->states[h.state];
  return !s.loop && h.time >= s.length;
}

bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

bool Animator::stateFinished() const { return finished(head()); }

// Level data may set `controller` directly; the state follows whichever controller is current.
void Animator::sync(AnimatorPlayhead& h) {
  if (h.active == controller) return;
  h.active = controller;
  h.state = -1;
  if (h.active) enter(h, h.active->defaultStateIndex());
}

void Animator::enter(AnimatorPlayhead& h, int state) {
  h.state = state;
  h.time = 0;
  h.recheck = true;
}

bool Animator::holds(const AnimatorPlayhead& h, const AnimationTransition& t) const {
  // Indices once the controller has loaded; names for one built in code.
  bool anyState = t.toIndex >= 0 ? t.fromIndex < 0 : t.fromAnyState();
  if (!anyState && (t.toIndex >= 0 ? t.fromIndex != h.state : t.from != h.active->states[h.state].name))
    return false;
  if ((t.toIndex >= 0 ? t.toIndex : h.active->findState(t.to)) == h.state) return false;
  if (!t.parameter.empty() && getBool(t.parameter) != t.value) return false;
  for (auto& c : t.conditions)
    if (getBool(c.parameter) != c.value) return false;
  return !t.atEnd || finished(h);
}

// The state's pose at the playhead's time, track by track: what the state has no track for goes
// back to rest. Unchanged values are not written again.
void Animator::pose(AnimatorPlayhead& h, const AnimationState& s, Transform& t) {
  float time = h.time;
  Vec3 offset = s.position.empty() ? Vec3::zero() : sampleKeys(s.position, time);
  if ((h.lastOffset != Vec3::zero() || offset != Vec3::zero()) && !same(offset, h.lastOffset)) {
    t.setLocalPosition(t.localPosition() - h.lastOffset + offset);
    h.lastOffset = offset;
  }
  if (h.turning || !s.rotation.empty()) {
    Vec3 euler = s.rotation.empty() ? Vec3::zero() : sampleKeys(s.rotation, time);
    bool turns = euler != Vec3::zero();
    if ((h.turning || turns) && !same(euler, lastEuler_)) {
      Quat turn = Quat::euler(euler);
      t.setLocalRotation(t.localRotation() * lastTurn_.inverse() * turn);
      lastTurn_ = turn;
      lastEuler_ = euler;
      h.turning = turns;
    }
  }
  if (h.scaling || !s.scale.empty()) scaleBy(h, s.scale.empty() ? Vec3::one() : sampleKeys(s.scale, time), t);
  if (h.tint) {
    if (s.color.empty()) {
      float a = s.alpha.empty() ? 1.0f : sampleKeys(s.alpha, time);
      if (!h.tinted || a != h.lastAlpha) h.tint->color = Color{1, 1, 1, a};
      h.lastAlpha = a;
      h.tinted = true;
    } else {
      Color c = sampleKeys(s.color, time);
      if (!s.alpha.empty()) c.a = sampleKeys(s.alpha, time);
      h.tint->color = c;
      h.tinted = false;
    }
  }
}

void Animator::advance(float dt) { step(dt, head(), transform()); }

void Animator::step(float dt, AnimatorPlayhead& head, Transform& tr) {
  AnimatorPlayhead* h = &head;
  sync(*h);
  if (!h->active || h->state < 0) return;
  if (!h->tint && h->active->tints()) {
    AnimatedTint* tint = gameObject().getComponent<AnimatedTint>();
    if (!tint) tint = &gameObject().addComponent<AnimatedTint>();
    h = &this->head();  // adding a component may have moved the subsystem's list
    h->tint = tint;
  }
  // While the state plays on with the same parameters no transition can begin to hold, except one
  // waiting for the state's end.
  if (h->recheck || finished(*h)) {
    h->recheck = false;
    for (auto& t : h->active->transitions)
      if (holds(*h, t)) {
        enter(*h, t.toIndex >= 0 ? t.toIndex : h->active->findState(t.to));
        break;
      }
  }
  const AnimationState& s = h->active->states[h->state];
  float time = h->time + dt * speed * s.speed;
  if (s.loop) {
    if (!(time >= 0 && time < s.length)) time = s.length > 0 ? std::fmod(time, s.length) : 0.0f;
  } else {
    time = std::min(time, s.length);
  }
  h->time = time;
  pose(*h, s, tr);
}

// Scale cannot be undone by division (it may reach 0), so the rest scale is remembered; a scale set
// by someone else since the last frame becomes the new rest.
void Animator::scaleBy(AnimatorPlayhead& h, Vec3 factor, Transform& t) {
  bool scales = factor != Vec3::one();
  if (!h.scaling && !scales) return;
  if (!h.scaling || t.localScale() != lastScale_) restScale_ = t.localScale();
  lastScale_ = Vec3::scale(restScale_, factor);
  t.setLocalScale(lastScale_);
  h.scaling = scales;
}

void Animator::restoreRest() {
  AnimatorPlayhead& h = head();
  Transform& t = transform();
  if (h.lastOffset != Vec3::zero()) t.setLocalPosition(t.localPosition() - h.lastOffset);
  h.lastOffset = Vec3::zero();
  if (h.turning) t.setLocalRotation(t.localRotation() * lastTurn_.inverse());
  lastTurn_ = Quat::identity();
  lastEuler_ = Vec3::zero();
  h.turning = false;
  scaleBy(h, Vec3::one(), t);
  if (h.tint) h.tint->color = Color::white();
  h.tinted = false;
}

}  // namespace sw
