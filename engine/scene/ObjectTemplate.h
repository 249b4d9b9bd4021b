#pragma once
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/InstanceContext.h"

namespace sw {

class World;
class GameObject;
class Transform;

// A parsed tree of scene objects: an object template, or a whole scene (several roots).
// Building it makes the objects and their behaviours and sets every designer field; references
// inside the tree point into the new copy, references to assets and templates stay as they are.
class ObjectTemplate {
 public:
  struct Component {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, Applier>> fields;
  };
  struct Object {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int parent = -1;
    std::vector<Component> components;
    // The template this object is the root of a copy of, when the tree places one.
    const ObjectTemplate* instanceOf = nullptr;
  };

  explicit ObjectTemplate(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<Object>& objects() const { return objects_; }
  // For the loader, which fills the tree.
  std::vector<Object>& objects() { return objects_; }
  const Object& root() const { return objects_.front(); }

  // Makes the objects (not yet alive: no behaviour step has run) and returns them in tree order.
  std::vector<GameObject*> build(World& world) const;

 private:
  std::string name_;
  std::vector<Object> objects_;
};

}  // namespace sw
