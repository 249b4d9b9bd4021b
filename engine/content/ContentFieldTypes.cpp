/*
 * Turns the JSON of asset references and call lists into values on live objects. A list is handled
 * in two stages: parsing resolves types, operations, assets and fixed arguments once and reports
 * faults as FieldError, and the Applier it returns later fills a ResponseList for each set of
 * objects built. Scene objects do not exist yet while parsing, so they are carried as indexes and
 * become pointers through the InstanceContext when the Applier runs. pickOverload settles which
 * operation a call means from the JSON kind of its argument.
 */
#include "engine/content/ContentFieldTypes.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentLookups.h"
#include "engine/reflect/Excerpt.h"
#include "engine/scene/SceneLookups.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/InstanceContext.h"
#include "engine/scene/ObjectTemplate.h"

namespace sw {

Asset* parseAssetName(const json& j, ParseContext& ctx, const TypeInfo& kind) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) fieldFail("expected the name of a " + kind.name + ", got " + jsonKindName(j));
  return ctx.lookups<ContentLookups>().findAsset(j.get<std::string>(), kind);
}

namespace {

// Chooses by the argument's JSON kind and returns null when no form fits. With forms for Int and
// Float, 3 picks Int and 3.5 picks Float; with Int alone, 3.5 fits nothing, since no number is
// rounded to fit. `dynamic` is set only when a Float form is picked for want of an argument.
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
  // Has to come before is_number, which is true of integers too.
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
      // An object path can serve three kinds of parameter; when several forms exist, the object
      // itself wins over its transform, and that over a component.
      if (auto* m = find(ArgKind::Object)) return m;
      if (auto* m = find(ArgKind::Transform)) return m;
      return find(ArgKind::Component);
    }
  }
  return nullptr;
}

Applier parseResponseList(const json& j, ParseContext& ctx) {
  if (j.is_null()) return [](void* f, InstanceContext&) { static_cast<ResponseList*>(f)->calls.clear(); };
  if (!j.is_array()) fieldFail("expected a list of calls, got " + jsonKindName(j));
  ContentLookups& content = ctx.lookups<ContentLookups>();
  SceneLookups& scene = ctx.lookups<SceneLookups>();
  struct Parsed {
    // An index into InstanceContext::objects, as resolveObject gives it; -1 means the call has no
    // scene target.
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
      // The last dot splits, so a type name may itself hold dots: "a.B.Run" gives type "a.B" and
      // operation "Run".
      auto dot = call.rfind('.');
      if (dot == std::string::npos) fieldFail("\"call\" must name Type.Operation, got " + excerptText(call));
      std::string typeName = call.substr(0, dot), methodName = call.substr(dot + 1);
      const TypeInfo* type = content.typeByName(typeName);
      if (!type) fieldFail("unknown kind " + excerptText(typeName));
      Parsed p;
      if (c.contains("asset")) {
        if (type->kind != TypeKind::Asset) fieldFail(typeName + " is not a kind of data asset");
        if (!c["asset"].is_string()) fieldFail("\"asset\" must be an asset's name");
        p.asset = content.findAsset(c["asset"].get<std::string>(), *type);
      } else if (c.contains("target")) {
        if (!c["target"].is_string()) fieldFail("\"target\" must be a path to a scene object");
        p.object = scene.resolveObject(c["target"].get<std::string>());
        // For a type of kind Object, `component` stays null and the call goes to the GameObject
        // itself.
        if (type->kind == TypeKind::Behaviour) {
          scene.requireComponent(p.object, *type);
          p.component = type;
        } else if (type->kind != TypeKind::Object) {
          fieldFail(typeName + " cannot be the target of a scene call");
        }
      } else {
        fieldFail("a call needs a \"target\" object path or an \"asset\" name");
      }
      auto overloads = type->findMethods(methodName);
      if (overloads.empty())
        fieldFail(typeName + " has no operation " + excerptText(methodName) + " callable by name");
      // An explicit "arg": null is not the same as a missing one: it reaches pickOverload as a
      // JSON null, which no form takes, and the call is rejected.
      const json* arg = c.contains("arg") ? &c["arg"] : nullptr;
      p.method = pickOverload(overloads, arg, p.dynamic);
      if (!p.method)
        fieldFail("no form of " + call + " takes " + (arg ? jsonKindName(*arg) : std::string("no argument")));
      p.arg.kind = p.method->arg;
      // An argument that names something: {"asset": name}, {"template": name} or {"object": path}.
      auto named = [&](const char* key) {
        // `arg` is not null here: pickOverload yields the kinds that use this only for a JSON
        // object holding the matching key.
        const json& n = (*arg)[key];
        if (!n.is_string()) fieldFail("\"arg\": \"" + std::string(key) + "\" must be a name, got " + jsonKindName(n));
        return n.get<std::string>();
      };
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
          // Without `arg` this is a dynamic call, and the number arrives from invoke(float).
          if (arg) p.arg.f = parseFloat(*arg);
          break;
        case ArgKind::String:
          p.arg.s = arg->get<std::string>();
          break;
        case ArgKind::Asset:
          p.arg.ptr = content.findAsset(named("asset"), *p.method->argType());
          break;
        case ArgKind::Template:
          p.arg.ptr = const_cast<ObjectTemplate*>(scene.findTemplate(named("template")));
          break;
        case ArgKind::Object:
        case ArgKind::Transform:
        case ArgKind::Component:
          p.argObject = scene.resolveObject(named("object"));
          if (p.method->arg == ArgKind::Component) scene.requireComponent(p.argObject, *p.method->argType());
          break;
      }
      calls.push_back(std::move(p));
    } catch (const FieldError& e) {
      // Puts the list position before the path, so a fault in the third call reads as "[2]"
      // followed by the inner path.
      throw FieldError("[" + std::to_string(i) + "]" + e.path, e.detail);
    }
  }
  // The parsed calls are captured by value because the Applier outlives this function and may run
  // for many instances. It clears the list first, so running it again does not add the calls
  // twice.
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

class ResponseListFieldType : public FieldType {
 public:
  std::string describe() const override { return "a list of calls"; }
  Applier parse(const json& j, ParseContext& ctx) const override { return parseResponseList(j, ctx); }
};

}  // namespace

const FieldType& FieldTypeOf<ResponseList>::get() {
  static const ResponseListFieldType t;
  return t;
}

}  // namespace sw
