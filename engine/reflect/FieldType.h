#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Interfaces.h"

namespace sw {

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

// What one building of parsed data works in. Defined by the layer that builds; plain values never
// look into it.
struct InstanceContext;

// Applies a parsed value to a field of a freshly made object.
using Applier = std::function<void(void* field, InstanceContext&)>;

// What the loader offers field parsers. The lookups that readers of a layer's kinds need (objects
// by path, assets by name) are interfaces of that layer, which the loader hands out; plain values
// need none.
class ParseContext : public Interfaces {
 public:
  // The lookups of interface L; throws FieldError when the loader has none.
  template <class L>
  L& lookups() {
    if (L* l = as<L>()) return *l;
    throw FieldError("", "cannot be read here");
  }
  // Runs `check`, which reads values that other level data holds, once all of it is filled in:
  // at once by default. It reports a fault by throwing FieldError, as a parser does.
  virtual void onceFilled(std::function<void()> check) { check(); }
};

// How one C++ field type is read from level data and written to and from save data.
class FieldType {
 public:
  virtual ~FieldType() = default;
  virtual std::string describe() const = 0;
  virtual Applier parse(const nlohmann::json& j, ParseContext& ctx) const = 0;
  // Plain data only (numbers, text, records, lists); null when the type cannot be saved.
  virtual SaveJson save(const void* field) const;
  virtual bool load(void* field, const SaveJson& j) const;
};

}  // namespace sw
