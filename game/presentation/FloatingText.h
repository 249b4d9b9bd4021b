#pragma once
#include <string>

#include "engine/math/Color.h"

namespace sw {

class World;
class Transform;
class ObjectTemplate;

// The floating combat number over whatever was hurt or healed: the number text of the value after
// a prefix, on the text label of the shown object's first child.
class FloatingText {
 public:
  // The pool entry the pooled form takes its objects from.
  static constexpr const char* kPool = "FloatingTxt";
  // Pooled form: a "FloatingTxt" object from the pool, placed at `at` with no rotation, text
  // prefix + value in `color`, then activated. Nothing is shown when the pool has none free. When
  // as many capped numbers (FloatingTextLimit) show as their cap allows, the oldest gives way.
  static void showPooled(float damage, const Transform& at, const std::string& type, Color32 color);
  // Template form: a fresh copy of `tpl` at `at` with no rotation showing "-" + value in `color`.
  static void showFromTemplate(World& world, const ObjectTemplate* tpl, float damage, const Transform& at,
                               Color color);
};

}  // namespace sw
