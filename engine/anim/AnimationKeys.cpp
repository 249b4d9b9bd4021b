#include "engine/anim/ColorKey.h"
#include "engine/anim/FloatKey.h"
#include "engine/anim/Vec3Key.h"

namespace sw {

SW_REGISTER_RECORD(Vec3Key, Vec3Key, "Vec3Key") {
  t.field("time", &Vec3Key::time);
  t.field("value", &Vec3Key::value);
}

SW_REGISTER_RECORD(ColorKey, ColorKey, "ColorKey") {
  t.field("time", &ColorKey::time);
  t.field("value", &ColorKey::value);
}

SW_REGISTER_RECORD(FloatKey, FloatKey, "FloatKey") {
  t.field("time", &FloatKey::time);
  t.field("value", &FloatKey::value);
}

}  // namespace sw
