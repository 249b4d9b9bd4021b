#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class GameObject;
class Asset;
class ObjectTemplate;
struct SceneAnchor;
struct TypeInfo;

// A fault in level data. The message grows context (file, object, field) as it travels up.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& m) : std::runtime_error(m) {}
};

// A fault inside one field's value: `path` locates it within the field ("[2].rate"), `detail`
// says what is wrong.
class FieldError : public LoadError {
 public:
  FieldError(std::string path, std::string detail)
      : LoadError(path + ": " + detail), path(std::move(path)), detail(std::move(detail)) {}
  std::string path;
  std::string detail;
};

// Save data keeps the order in which fields are declared.
using SaveJson = nlohmann::ordered_json;

// The objects made by one instantiation, by their index in the parsed tree.
struct InstanceContext {
  std::vector<GameObject*> objects;
};

// Applies a parsed value to a field of a freshly made object.
using Applier = std::function<void(void* field, InstanceContext&)>;

// What a field parser may ask of the loader. Lookups throw LoadError when they fail.
class ParseContext {
 public:
  virtual ~ParseContext() = default;
  virtual Asset* findAsset(std::string_view name, const TypeInfo& kind) = 0;
  virtual ObjectTemplate* findTemplate(std::string_view name) = 0;
  // Index of the object at `path` in the tree being parsed.
  virtual int resolveObject(std::string_view path) = 0;
  // For fields that may point into a scene from outside it. In a data asset: the anchor that the
  // scene the asset names fills with the object at `path` each time it is built (the path is
  // checked when that scene is parsed). In a scene or template: null, as their own objects are
  // found with resolveObject.
  virtual std::shared_ptr<SceneAnchor> anchorObject(std::string_view path) = 0;
  // Throws unless the object at `index` carries a component of `kind`.
  virtual void requireComponent(int index, const TypeInfo& kind) = 0;
  virtual int layerByName(std::string_view name) = 0;
  virtual const TypeInfo* typeByName(std::string_view name) = 0;
};

// How one C++ field type is read from level data and written to and from save data.
class FieldType {
 public:
  virtual ~FieldType() = default;
  virtual std::string describe() const = 0;
  virtual Applier parse(const nlohmann::json& j, ParseContext& ctx) const = 0;
  // Plain data only (numbers, text, records, lists); null when the type cannot be saved.
  virtual SaveJson save(const void*) const { return nullptr; }
  virtual bool load(void*, const SaveJson&) const { return false; }
};

}  // namespace sw
