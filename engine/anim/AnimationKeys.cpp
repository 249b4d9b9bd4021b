/*
 * Registers the time and value fields of the three key types that animation tracks are made of.
 * Times range from 0 up and colour values from 0 to 1, while vector and float values may be
 * negative.
 */
#include "engine/anim/ColorKey.h"
#include "engine/anim/FloatKey.h"
#include "engine/anim/Vec3Key.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER_RECORD(Vec3Key, Vec3Key, "Vec3Key") {
  t.field("time", &Vec3Key::time).range(0, ranges::kDuration);
  t.field("value", &Vec3Key::value).range(-ranges::kAmount, ranges::kAmount);
}

SW_REGISTER_RECORD(ColorKey, ColorKey, "ColorKey") {
  t.field("time", &ColorKey::time).range(0, ranges::kDuration);
  t.field("value", &ColorKey::value).range(0, 1);
}

SW_REGISTER_RECORD(FloatKey, FloatKey, "FloatKey") {
  t.field("time", &FloatKey::time).range(0, ranges::kDuration);
  t.field("value", &FloatKey::value).range(-ranges::kAmount, ranges::kAmount);
}

}  // namespace sw
