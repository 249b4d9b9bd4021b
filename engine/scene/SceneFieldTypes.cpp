/*
 * Turns JSON values into appliers for fields that refer to scene things. Names and paths are
 * checked and resolved once, at parse time, through SceneLookups; the closure returned then only
 * writes the result into the field at `f`. An object path is kept as an index and looked up among
 * the objects of the instance being filled, while masks and templates are captured as finished
 * values.
 */
#include "engine/scene/SceneFieldTypes.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/reflect/Excerpt.h"
#include "engine/scene/InstanceContext.h"
#include "engine/scene/SceneLookups.h"

namespace sw {

Applier parseObjectPath(const json& j, ParseContext& ctx, const TypeInfo* component,
                        std::function<void(void*, GameObject*)> assign) {
  // A null still assigns, so it overwrites whatever the field held before.
  if (j.is_null()) return [assign](void* f, InstanceContext&) { assign(f, nullptr); };
  if (!j.is_string()) fieldFail("expected a path to a scene object, got " + jsonKindName(j));
  SceneLookups& scene = ctx.lookups<SceneLookups>();
  // The applier keeps an index, not a pointer, as each build has its own objects: a path resolved
  // to 3 gives that build's `objects[3]`.
  int idx = scene.resolveObject(j.get<std::string>());
  if (component) scene.requireComponent(idx, *component);
  return [idx, assign](void* f, InstanceContext& ic) { assign(f, ic.objects[idx]); };
}

std::shared_ptr<SceneAnchor> parseSceneAnchor(const json& j, ParseContext& ctx) {
  // Null sends SceneRefFieldType on to parseObjectPath, which handles a JSON null and reports
  // other kinds that are not strings.
  if (!j.is_string()) return nullptr;
  return ctx.lookups<SceneLookups>().anchorObject(j.get<std::string>());
}

namespace {

class LayerMaskFieldType : public FieldType {
 public:
  std::string describe() const override { return "a layer mask"; }
  Applier parse(const json& j, ParseContext& ctx) const override {
    LayerMask m;
    auto add = [&](const json& e) {
      if (e.is_string()) {
        int l = ctx.lookups<SceneLookups>().layerByName(e.get<std::string>());
        if (l < 0) fieldFail("no layer is named " + excerpt(e));
        m = m | LayerMask::of(l);
      } else {
        fieldFail("expected layer names, got " + jsonKindName(e));
      }
    };
    if (j.is_number_integer()) {
      // The two signs are tested apart, as a negative number read as unsigned would look huge:
      // 4294967296 fails the first test, -1 the second. A number with a fraction part, even 3.0,
      // is no integer and ends in the last fieldFail.
      if (j.is_number_unsigned() ? j.get<uint64_t>() > UINT32_MAX : j.get<int64_t>() < 0)
        fieldFail("a layer mask's number goes from 0 to 4294967295, got " + excerpt(j));
      m = LayerMask(j.get<uint32_t>());
    }
    else if (j.is_string())
      add(j);
    else if (j.is_array())
      for (auto& e : j) add(e);
    else if (!j.is_null())
      fieldFail("expected a list of layer names, got " + jsonKindName(j));
    return [m](void* f, InstanceContext&) { *static_cast<LayerMask*>(f) = m; };
  }
};

class TemplateFieldType : public FieldType {
 public:
  std::string describe() const override { return "the name of an object template"; }
  Applier parse(const json& j, ParseContext& ctx) const override {
    const ObjectTemplate* t = nullptr;
    if (!j.is_null()) {
      if (!j.is_string()) fieldFail("expected the name of an object template, got " + jsonKindName(j));
      t = ctx.lookups<SceneLookups>().findTemplate(j.get<std::string>());
    }
    // The applier holds a bare pointer, so the template must outlive it.
    return [t](void* f, InstanceContext&) { *static_cast<const ObjectTemplate**>(f) = t; };
  }
};

}  // namespace

const FieldType& FieldTypeOf<LayerMask>::get() {
  static const LayerMaskFieldType t;
  return t;
}

const FieldType& FieldTypeOf<const ObjectTemplate*>::get() {
  static const TemplateFieldType t;
  return t;
}

}  // namespace sw
