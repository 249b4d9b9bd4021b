#pragma once
#include <memory>
#include <string_view>

namespace sw {

class ObjectTemplate;
struct SceneAnchor;
struct TypeInfo;

// What readers of scene fields (object paths, layers, templates) ask of the loader, through
// ParseContext::lookups. Lookups throw FieldError when they fail.
class SceneLookups {
 public:
  // Index of the object at `path` in the tree being parsed.
  virtual int resolveObject(std::string_view path) = 0;
  // For fields that may point into a scene from outside it. In a data asset: the anchor that the
  // scene the asset names fills with the object at `path` each time it is built (the path is
  // checked when that scene is parsed). In a scene or template: null, as their own objects are
  // found with resolveObject.
  virtual std::shared_ptr<SceneAnchor> anchorObject(std::string_view path) = 0;
  // Throws unless the object at `index` carries a component of `kind`.
  virtual void requireComponent(int index, const TypeInfo& kind) = 0;
  // -1 when no layer has this name.
  virtual int layerByName(std::string_view name) = 0;
  virtual ObjectTemplate* findTemplate(std::string_view name) = 0;

 protected:
  ~SceneLookups() = default;
};

}  // namespace sw
