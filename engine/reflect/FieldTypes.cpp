#include "engine/reflect/FieldTypes.h"

#include <cmath>

namespace sw {

std::string jsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "nothing";
    case json::value_t::boolean:
      return "true/false";
    case json::value_t::string:
      return "the text " + j.dump();
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "the number " + j.dump();
  }
}

float parseFloat(const json& j) {
  if (!j.is_number()) fieldFail("expected a number, got " + jsonKindName(j));
  return j.get<float>();
}

int parseInt(const json& j) {
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::floor(d) == d) return static_cast<int>(d);
  }
  fieldFail("expected a whole number, got " + jsonKindName(j));
}

bool parseBool(const json& j) {
  if (!j.is_boolean()) fieldFail("expected true or false, got " + jsonKindName(j));
  return j.get<bool>();
}

Vec3 parseVec3(const json& j) {
  if (!j.is_array() || j.size() != 3) fieldFail("expected [x, y, z], got " + jsonKindName(j));
  return {parseFloat(j[0]), parseFloat(j[1]), parseFloat(j[2])};
}

Quat parseRotation(const json& j) {
  if (j.is_array() && j.size() == 3) return Quat::euler(parseVec3(j));
  if (j.is_array() && j.size() == 4)
    return Quat{parseFloat(j[0]), parseFloat(j[1]), parseFloat(j[2]), parseFloat(j[3])}.normalized();
  fieldFail("expected Euler angles [x, y, z] in degrees, got " + jsonKindName(j));
}

namespace {
bool parseHex(const std::string& s, uint8_t out[4]) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  out[3] = 255;
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int v = 0;
    for (size_t d = i; d < i + 2; ++d) {
      char c = s[d];
      int x = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (x < 0) return false;
      v = v * 16 + x;
    }
    out[k] = static_cast<uint8_t>(v);
  }
  return true;
}
}  // namespace

Color parseColor(const json& j) {
  if (j.is_string()) {
    uint8_t c[4];
    if (!parseHex(j.get<std::string>(), c))
      fieldFail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
    return Color32(c[0], c[1], c[2], c[3]).toColor();
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4))
    return {parseFloat(j[0]), parseFloat(j[1]), parseFloat(j[2]), j.size() == 4 ? parseFloat(j[3]) : 1.0f};
  fieldFail("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + jsonKindName(j));
}

Color32 parseColor32(const json& j) {
  if (j.is_string()) {
    uint8_t c[4];
    if (!parseHex(j.get<std::string>(), c))
      fieldFail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
    return {c[0], c[1], c[2], c[3]};
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    uint8_t c[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < j.size(); ++i) {
      int v = parseInt(j[i]);
      if (v < 0 || v > 255) fieldFail("colour bytes go from 0 to 255, got " + j[i].dump());
      c[i] = static_cast<uint8_t>(v);
    }
    return {c[0], c[1], c[2], c[3]};
  }
  fieldFail("expected a colour [r, g, b, a] of bytes or \"#RRGGBB\", got " + jsonKindName(j));
}

Applier LayerMaskFieldType::parse(const json& j, ParseContext& ctx) const {
  LayerMask m;
  auto add = [&](const json& e) {
    if (e.is_string()) {
      int l = ctx.layerByName(e.get<std::string>());
      if (l < 0) fieldFail("no layer is named " + e.dump());
      m = m | LayerMask::of(l);
    } else {
      fieldFail("expected layer names, got " + jsonKindName(e));
    }
  };
  if (j.is_number_integer())
    m = LayerMask(j.get<uint32_t>());
  else if (j.is_string())
    add(j);
  else if (j.is_array())
    for (auto& e : j) add(e);
  else if (!j.is_null())
    fieldFail("expected a list of layer names, got " + jsonKindName(j));
  return [m](void* f, InstanceContext&) { *static_cast<LayerMask*>(f) = m; };
}

Applier parseObjectPath(const json& j, ParseContext& ctx, const TypeInfo* component,
                        std::function<void(void*, GameObject*)> assign) {
  if (j.is_null()) return [assign](void* f, InstanceContext&) { assign(f, nullptr); };
  if (!j.is_string()) fieldFail("expected a path to a scene object, got " + jsonKindName(j));
  int idx = ctx.resolveObject(j.get<std::string>());
  if (component) ctx.requireComponent(idx, *component);
  return [idx, assign](void* f, InstanceContext& ic) { assign(f, ic.objects[idx]); };
}

Applier parseField(const FieldInfo& f, const json& j, ParseContext& ctx) {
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
  for (auto* f : type.allFields())
    if (f->required && !j.contains(f->name)) throw FieldError("." + f->name, "missing required value");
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
    if (f && !f->type->load(f->address(obj), value)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- response lists

namespace {

const MethodInfo* pickOverload(const std::vector<const MethodInfo*>& ms, const json* arg, bool& dynamic) {
  dynamic = false;
  auto find = [&](ArgKind k) -> const MethodInfo* {
    for (auto* m : ms)
      if (m->arg == k) return m;
    return nullptr;
  };
  if (!arg) {
    if (auto* m = find(ArgKind::None)) return m;
    // No fixed argument: an operation of one number takes the event's own value.
    if (auto* m = find(ArgKind::Float)) {
      dynamic = true;
      return m;
    }
    return nullptr;
  }
  if (arg->is_boolean()) return find(ArgKind::Bool);
  if (arg->is_number_integer()) {
    if (auto* m = find(ArgKind::Int)) return m;
    return find(ArgKind::Float);
  }
  if (arg->is_number()) return find(ArgKind::Float);
  if (arg->is_string()) return find(ArgKind::String);
  if (arg->is_object()) {
    if (arg->contains("asset")) return find(ArgKind::Asset);
    if (arg->contains("template")) return find(ArgKind::Template);
    if (arg->contains("object")) {
      if (auto* m = find(ArgKind::Object)) return m;
      if (auto* m = find(ArgKind::Transform)) return m;
      return find(ArgKind::Component);
    }
  }
  return nullptr;
}

}  // namespace

Applier parseResponseList(const json& j, ParseContext& ctx) {
  if (j.is_null()) return [](void* f, InstanceContext&) { static_cast<ResponseList*>(f)->calls.clear(); };
  if (!j.is_array()) fieldFail("expected a list of calls, got " + jsonKindName(j));
  struct Parsed {
    int object = -1;
    const TypeInfo* component = nullptr;
    Asset* asset = nullptr;
    const MethodInfo* method = nullptr;
    CallArg arg;
    int argObject = -1;
    bool dynamic = false;
  };
  std::vector<Parsed> calls;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& c = j[i];
    try {
      if (!c.is_object() || !c.contains("call") || !c["call"].is_string())
        fieldFail(
            "expected {\"target\": path or \"asset\": name, \"call\": \"Type.Operation\", \"arg\": value}");
      std::string call = c["call"].get<std::string>();
      auto dot = call.rfind('.');
      if (dot == std::string::npos) fieldFail("\"call\" must name Type.Operation, got \"" + call + "\"");
      std::string typeName = call.substr(0, dot), methodName = call.substr(dot + 1);
      const TypeInfo* type = ctx.typeByName(typeName);
      if (!type) fieldFail("unknown kind \"" + typeName + "\"");
      Parsed p;
      if (c.contains("asset")) {
        if (type->kind != TypeKind::Asset) fieldFail(typeName + " is not a kind of data asset");
        if (!c["asset"].is_string()) fieldFail("\"asset\" must be an asset's name");
        p.asset = ctx.findAsset(c["asset"].get<std::string>(), *type);
      } else if (c.contains("target")) {
        if (!c["target"].is_string()) fieldFail("\"target\" must be a path to a scene object");
        p.object = ctx.resolveObject(c["target"].get<std::string>());
        if (type->kind == TypeKind::Behaviour) {
          ctx.requireComponent(p.object, *type);
          p.component = type;
        } else if (type->kind != TypeKind::Object) {
          fieldFail(typeName + " cannot be the target of a scene call");
        }
      } else {
        fieldFail("a call needs a \"target\" object path or an \"asset\" name");
      }
      auto overloads = type->findMethods(methodName);
      if (overloads.empty())
        fieldFail(typeName + " has no operation \"" + methodName + "\" callable by name");
      const json* arg = c.contains("arg") ? &c["arg"] : nullptr;
      p.method = pickOverload(overloads, arg, p.dynamic);
      if (!p.method)
        fieldFail("no form of " + call + " takes " + (arg ? jsonKindName(*arg) : std::string("no argument")));
      p.arg.kind = p.method->arg;
      switch (p.method->arg) {
        case ArgKind::None:
          break;
        case ArgKind::Bool:
          p.arg.b = arg->get<bool>();
          break;
        case ArgKind::Int:
          p.arg.i = parseInt(*arg);
          break;
        case ArgKind::Float:
          if (arg) p.arg.f = parseFloat(*arg);
          break;
        case ArgKind::String:
          p.arg.s = arg->get<std::string>();
          break;
        case ArgKind::Asset:
          p.arg.ptr = ctx.findAsset((*arg)["asset"].get<std::string>(), *p.method->argType());
          break;
        case ArgKind::Template:
          p.arg.ptr = const_cast<ObjectTemplate*>(ctx.findTemplate((*arg)["template"].get<std::string>()));
          break;
        case ArgKind::Object:
        case ArgKind::Transform:
        case ArgKind::Component:
          p.argObject = ctx.resolveObject((*arg)["object"].get<std::string>());
          if (p.method->arg == ArgKind::Component) ctx.requireComponent(p.argObject, *p.method->argType());
          break;
      }
      calls.push_back(std::move(p));
    } catch (const FieldError& e) {
      throw FieldError("[" + std::to_string(i) + "]" + e.path, e.detail);
    }
  }
  return [calls](void* f, InstanceContext& ic) {
    auto& list = *static_cast<ResponseList*>(f);
    list.calls.clear();
    for (auto& p : calls) {
      ResponseList::Call c;
      c.asset = p.asset;
      c.method = p.method;
      c.arg = p.arg;
      c.dynamic = p.dynamic;
      if (p.object >= 0) {
        GameObject* o = ic.objects[p.object];
        c.object = o;
        c.behaviour = p.component ? o->getComponent(*p.component) : nullptr;
      }
      if (p.argObject >= 0) {
        GameObject* o = ic.objects[p.argObject];
        if (p.method->arg == ArgKind::Object)
          c.arg.ptr = o;
        else if (p.method->arg == ArgKind::Transform)
          c.arg.ptr = &o->transform();
        else
          c.arg.ptr = o->getComponent(*p.method->argType());
      }
      list.calls.push_back(std::move(c));
    }
  };
}

}  // namespace sw
