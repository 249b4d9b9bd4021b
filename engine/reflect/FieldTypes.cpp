/*
 * Moves values between JSON and C++ fields. Level data goes in two steps: parse() checks the JSON
 * up front and throws on a bad value, and the Applier it returns writes the result into an object
 * later. Lists and records hand their parts to the parts' own field types, and put the index or
 * key in front of an inner error's path on the way up. Save data takes a separate route through
 * save() and load(), where null or false stands for a value that cannot be saved or loaded.
 */
#include "engine/reflect/FieldTypes.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/Excerpt.h"

namespace sw {

// A type that keeps this default is left out of saved records, and a non-empty list of it cannot
// be saved at all.
SaveJson FieldType::save(const void*) const { return nullptr; }
bool FieldType::load(void*, const SaveJson&) const { return false; }

namespace {

template <class T, class Parse>
class SimpleFieldType : public FieldType {
 public:
  SimpleFieldType(const char* d, Parse p) : describe_(d), parse_(p) {}
  std::string describe() const override { return describe_; }
  Applier parse(const json& j, ParseContext&) const override {
    // Parsed once and captured by value, so the Applier needs neither the JSON nor this object and
    // can fill several fields.
    T v = parse_(j);
    return [v](void* f, InstanceContext&) { *static_cast<T*>(f) = v; };
  }

 protected:
  const char* describe_;
  Parse parse_;
};

// Numbers, truth values and text, which save data keeps as they are.
template <class T, class Parse>
class PlainFieldType : public SimpleFieldType<T, Parse> {
 public:
  using SimpleFieldType<T, Parse>::SimpleFieldType;
  SaveJson save(const void* f) const override { return SaveJson(*static_cast<const T*>(f)); }
  bool load(void* f, const SaveJson& j) const override {
    // The parsers take plain json, so the ordered save value passes through text. A parser that
    // throws does so before the assignment, which leaves the field as it was.
    try {
      *static_cast<T*>(f) = this->parse_(json::parse(j.dump()));
      return true;
    } catch (const LoadError&) {
      return false;
    }
  }
};

template <class T, class Parse>
const FieldType& plainType(const char* d, Parse p) {
  // One object per T and Parse, and Parse is only the function pointer's type: a second parser of
  // the same signature for the same T would get the first one's reader.
  static const PlainFieldType<T, Parse> t(d, p);
  return t;
}
template <class T, class Parse>
const FieldType& simpleType(const char* d, Parse p) {
  static const SimpleFieldType<T, Parse> t(d, p);
  return t;
}

std::string parseText(const json& j) {
  if (j.is_null()) return {};
  if (!j.is_string()) fieldFail("expected a text, got " + jsonKindName(j));
  return j.get<std::string>();
}

}  // namespace

const FieldType& FieldTypeOf<float>::get() { return plainType<float>("a number", parseFloat); }
const FieldType& FieldTypeOf<int>::get() { return plainType<int>("a whole number", parseInt); }
const FieldType& FieldTypeOf<bool>::get() { return plainType<bool>("true or false", parseBool); }
const FieldType& FieldTypeOf<std::string>::get() { return plainType<std::string>("a text", parseText); }
// simpleType gives no save(), so vectors, rotations and colours stay out of save data.
const FieldType& FieldTypeOf<Vec3>::get() { return simpleType<Vec3>("[x, y, z]", parseVec3); }
const FieldType& FieldTypeOf<Vec2>::get() { return simpleType<Vec2>("[x, y]", parseVec2); }
const FieldType& FieldTypeOf<Quat>::get() { return simpleType<Quat>("a rotation", parseRotation); }
const FieldType& FieldTypeOf<Color>::get() { return simpleType<Color>("a colour", parseColor); }
const FieldType& FieldTypeOf<Color32>::get() { return simpleType<Color32>("a colour", parseColor32); }

// ---------------------------------------------------------------- enumerations

namespace {
// An enumeration's number names one of its values.
template <class J>
bool enumIndexOk(const J& j, size_t count) {
  // Read as unsigned first, since a number past the int64_t range would turn negative below. With
  // 3 names, 2 passes while 3 and -1 fail.
  if (j.is_number_unsigned()) return j.template get<uint64_t>() < count;
  return j.template get<int64_t>() >= 0 && j.template get<int64_t>() < static_cast<int64_t>(count);
}
}  // namespace

Applier EnumFieldType::parse(const json& j, ParseContext&) const {
  int v = -1;
  if (j.is_number_integer()) {
    if (!enumIndexOk(j, names_.size()))
      fieldFail("an enumeration's numbers go from 0 to " + std::to_string(names_.size() - 1) + ", got " + excerpt(j));
    v = j.get<int>();
  } else {
    // The first matching name wins. A number such as 1.0 is not an integer to the library and is
    // refused like an unknown name.
    if (j.is_string())
      for (size_t i = 0; i < names_.size() && v < 0; ++i)
        if (names_[i] == j.get<std::string>()) v = static_cast<int>(i);
    if (v < 0) {
      std::string all;
      for (auto& n : names_) all += (all.empty() ? "" : ", ") + n;
      fieldFail("expected one of " + all + ", got " + excerpt(j));
    }
  }
  Set set = set_;
  return [v, set](void* f, InstanceContext&) { set(f, v); };
}

// Saved as a number, not a name, so reordering the enumeration changes what existing saves mean.
SaveJson EnumFieldType::save(const void* f) const { return get_(f); }

bool EnumFieldType::load(void* f, const SaveJson& j) const {
  if (!j.is_number_integer() || !enumIndexOk(j, names_.size())) return false;
  set_(f, j.get<int>());
  return true;
}

// ---------------------------------------------------------------- lists

Applier ListFieldType::parse(const json& j, ParseContext& ctx) const {
  ListAccess access = access_;
  if (j.is_null()) return [access](void* f, InstanceContext&) { access.reset(f, 0); };
  if (!j.is_array()) fieldFail("expected a list, got " + jsonKindName(j));
  std::vector<Applier> items;
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      items.push_back(item_.parse(j[i], ctx));
    } catch (const FieldError& e) {
      // A fault at ".rate" in the third entry becomes "[2].rate".
      throw FieldError("[" + std::to_string(i) + "]" + e.path, e.detail);
    }
  }
  return [items, access](void* f, InstanceContext& ic) {
    // The entries must exist before at() is called, as it indexes the vector without a check.
    access.reset(f, items.size());
    for (size_t i = 0; i < items.size(); ++i) items[i](access.at(f, i), ic);
  };
}

SaveJson ListFieldType::save(const void* f) const {
  SaveJson out = SaveJson::array();
  void* list = const_cast<void*>(f);
  for (size_t i = 0; i < access_.size(f); ++i) {
    SaveJson s = item_.save(access_.at(list, i));
    // One entry that cannot be saved drops the whole list, so a saved list never has gaps.
    if (s.is_null()) return nullptr;
    out.push_back(std::move(s));
  }
  return out;
}

bool ListFieldType::load(void* f, const SaveJson& j) const {
  if (!j.is_array()) return false;
  std::shared_ptr<void> v = access_.scratch();
  access_.reset(v.get(), j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (!item_.load(access_.at(v.get(), i), j[i])) return false;
  access_.moveInto(f, v.get());
  return true;
}

// ---------------------------------------------------------------- records

Applier parseField(const FieldInfo& f, const json& j, ParseContext& ctx) {
  // Checked here because a list's own parse() takes null and [] as an empty list.
  if (f.nonEmpty && (j.is_null() || (j.is_array() && j.empty()))) fieldFail("needs at least one entry");
  return f.type->parse(j, ctx);
}

Applier parseRecordFields(const TypeInfo& type, const json& j, ParseContext& ctx) {
  if (!j.is_object()) fieldFail("expected " + type.name + " values {...}, got " + jsonKindName(j));
  std::vector<std::pair<const FieldInfo*, Applier>> parts;
  for (auto& [key, value] : j.items()) {
    const FieldInfo* f = type.findField(key);
    if (!f) throw FieldError("." + key, "unknown field of " + type.name);
    try {
      parts.emplace_back(f, parseField(*f, value, ctx));
    } catch (const FieldError& e) {
      throw FieldError("." + key + e.path, e.detail);
    }
  }
  // Only the key's presence counts: a required field given as null passes here, and its type
  // decides what null means.
  for (auto* f : type.allFields())
    if (f->required && !j.contains(f->name)) throw FieldError("." + f->name, "missing required value");
  // Runs in the order of the JSON's keys, which plain json sorts, not in declaration order. Fields
  // the data leaves out are not touched.
  return [parts](void* obj, InstanceContext& ic) {
    for (auto& [f, a] : parts) a(f->address(obj), ic);
  };
}

SaveJson saveRecordFields(const TypeInfo& type, const void* obj) {
  SaveJson out = SaveJson::object();
  for (auto* f : type.allFields()) {
    SaveJson v = f->type->save(f->address(const_cast<void*>(obj)));
    if (!v.is_null()) out[f->name] = std::move(v);
  }
  return out;
}

bool loadRecordFields(const TypeInfo& type, void* obj, const SaveJson& j) {
  if (!j.is_object()) return false;
  for (auto& [key, value] : j.items()) {
    const FieldInfo* f = type.findField(key);
    // Unknown keys are skipped and absent fields keep their values. Fields loaded before a failure
    // stay changed.
    if (f && !f->type->load(f->address(obj), value)) return false;
  }
  return true;
}

Applier RecordFieldType::parse(const json& j, ParseContext& ctx) const {
  Applier a = parseRecordFields(type_(), j, ctx);
  auto reset = reset_;
  return [a, reset](void* f, InstanceContext& ic) {
    // Fields missing from the data thus get the record's defaults rather than whatever the field
    // held before.
    reset(f);
    a(f, ic);
  };
}

SaveJson RecordFieldType::save(const void* f) const { return saveRecordFields(type_(), f); }
bool RecordFieldType::load(void* f, const SaveJson& j) const { return loadRecordFields(type_(), f, j); }

Applier OptionalRecordFieldType::parse(const json& j, ParseContext& ctx) const {
  auto clear = clear_;
  if (j.is_null()) return [clear](void* f, InstanceContext&) { clear(f); };
  Applier a = record_.parse(j, ctx);
  auto make = make_;
  // make() runs on each application, so objects filled by the same Applier do not share one
  // record.
  return [a, make](void* f, InstanceContext& ic) { a(make(f), ic); };
}

}  // namespace sw
