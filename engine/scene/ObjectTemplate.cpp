#include "engine/scene/ObjectTemplate.h"

#include "engine/scene/World.h"

namespace sw {

std::vector<GameObject*> ObjectTemplate::build(World& world) const {
  InstanceContext ic;
  std::vector<GameObject*>& made = ic.objects;
  made.reserve(objects_.size());
  for (const Object& d : objects_) {
    Transform* parent = d.parent >= 0 ? &made[d.parent]->transform() : nullptr;
    GameObject& g = world.makeObject(d.name, parent);
    g.setTag(d.tag);
    g.setLayer(d.layer);
    g.setActive(d.active);  // not alive yet: only the flag changes
    g.transform().setLocalPosition(d.position);
    g.transform().setLocalRotation(d.rotation);
    g.transform().setLocalScale(d.scale);
    for (auto& c : d.components) {
      auto* b = static_cast<Behaviour*>(c.type->create());
      if (!c.enabled) b->setEnabledBeforeLife(false);
      g.addComponent(std::unique_ptr<Behaviour>(b));
    }
    made.push_back(&g);
  }
  // Nothing has run on the new objects yet, so their behaviours are still the template's, in order.
  for (size_t i = 0; i < objects_.size(); ++i) {
    const auto& comps = made[i]->components();
    for (size_t k = 0; k < objects_[i].components.size(); ++k)
      for (auto& [field, apply] : objects_[i].components[k].fields)
        apply(field->address(static_cast<void*>(comps[k].behaviour)), ic);
  }
  return std::move(ic.objects);
}

}  // namespace sw
