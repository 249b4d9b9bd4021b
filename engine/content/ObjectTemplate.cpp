/*
 * Builds a template's objects in a world in two passes. The first makes every object with its
 * parent, transform and components; the second runs the field Appliers, which may refer to any
 * object in the tree, so all must exist by then.
 */
#include "engine/content/ObjectTemplate.h"

#include "engine/scene/World.h"

namespace sw {

std::vector<GameObject*> ObjectTemplate::build(World& world) const {
  std::vector<GameObject*> made;
  made.reserve(objects_.size());
  std::vector<std::vector<Behaviour*>> comps(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) {
    const Object& d = objects_[i];
    GameObject& g = world.makeObject(d.name);
    g.setTag(d.tag);
    g.setLayer(d.layer);
    g.setActive(d.active);  // not alive yet: only the flag changes
    // Indexes `made`, so a parent has to come before its children in objects_.
    if (d.parent >= 0) world.reparent(g.transform(), &made[d.parent]->transform(), false);
    g.transform().setLocalPosition(d.position);
    g.transform().setLocalRotation(d.rotation);
    g.transform().setLocalScale(d.scale);
    for (auto& c : d.components) {
      auto* b = static_cast<Behaviour*>(c.type->create());
      if (!c.enabled) b->setEnabledBeforeLife(false);
      g.addComponent(std::unique_ptr<Behaviour>(b));
      // Kept in component order, so that the second pass can pair comps[i][k] with components[k].
      comps[i].push_back(b);
    }
    made.push_back(&g);
  }
  InstanceContext ic{made};
  for (size_t i = 0; i < objects_.size(); ++i)
    for (size_t k = 0; k < objects_[i].components.size(); ++k)
      for (auto& [field, apply] : objects_[i].components[k].fields)
        apply(field->address(static_cast<void*>(comps[i][k])), ic);
  return made;
}

}  // namespace sw
