/*
 * Registers a state's fields, samples its tracks into one pose relative to rest, and finds the
 * time of its latest key, which the controller takes as the length when that is 0.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>

#include "engine/anim/KeySampling.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER_RECORD(AnimationState, AnimationState, "AnimationState") {
  t.field("name", &AnimationState::name).required();
  t.field("length", &AnimationState::length).range(0, ranges::kDuration);
  t.field("loop", &AnimationState::loop);
  t.field("speed", &AnimationState::speed).range(-ranges::kSpeed, ranges::kSpeed);
  t.field("position", &AnimationState::position);
  t.field("scale", &AnimationState::scale);
  t.field("rotation", &AnimationState::rotation);
  t.field("color", &AnimationState::color);
  t.field("alpha", &AnimationState::alpha);
}

AnimationPose AnimationState::sample(float time) const {
  AnimationPose p;
  if (!position.empty()) p.positionOffset = sampleKeys(position, time);
  if (!scale.empty()) p.scaleFactor = sampleKeys(scale, time);
  if (!rotation.empty()) p.rotationEuler = sampleKeys(rotation, time);
  if (!color.empty()) p.color = sampleKeys(color, time);
  // The alpha track wins over the colour keys' own alpha: colour alpha 0.5 with a track value of
  // 0.2 gives 0.2. With neither track it is 1.
  p.color.a = alpha.empty() ? (color.empty() ? 1.0f : p.color.a) : sampleKeys(alpha, time);
  return p;
}

float AnimationState::lastKeyTime() const {
  float t = 0;
  auto last = [&t](const auto& keys) {
    // The back key is a track's latest only because the controller rejects keys out of order.
    if (!keys.empty()) t = std::max(t, keys.back().time);
  };
  last(position);
  last(scale);
  last(rotation);
  last(color);
  last(alpha);
  return t;
}

}  // namespace sw
