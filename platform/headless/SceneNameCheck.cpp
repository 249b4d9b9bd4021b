/*
 * Reports scene names the content refers to but cannot resolve. Two passes fill one list: the
 * first reads the unlock-list assets directly, the second visits the objects BuiltTrees supplies
 * and uses field reflection to find response lists on their components.
 */
#include "platform/headless/SceneNameCheck.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/content/ResponseList.h"
#include "engine/reflect/Excerpt.h"
#include "game/core/BoolVariableList.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

namespace {

// Scene changes are the operations of this name, whatever behaviour offers them.
constexpr const char* kGoToScene = "GoToScene";

}  // namespace

std::vector<std::string> SceneNameCheck::errors(Content& content) {
  std::vector<std::string> out;
  for (const auto& a : content.assets())
    if (const auto* list = a->type().isA(BoolVariableList::staticType()) ? static_cast<const BoolVariableList*>(a.get())
                                                                        : nullptr)
      for (size_t i = 0; i < list->boolList.size(); ++i)
        if (!content.hasScene(list->boolList[i].levelName))
          out.push_back("asset " + excerptText(a->name()) + ", field \"boolList[" + std::to_string(i) +
                        "].levelName\": no scene is named " + excerptText(list->boolList[i].levelName));
  const FieldType& responses = FieldTypeOf<ResponseList>::get();
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    for (const auto& comp : g.components())
      for (const FieldInfo* f : comp.type->allFields()) {
        // Field types are told apart by address, so this relies on FieldTypeOf handing back the
        // same object for a type each time. The test looks at a component's own fields and does
        // not descend into nested ones.
        if (f->type != &responses) continue;
        // address gives an untyped pointer into the behaviour; the type test above is what makes
        // this cast valid.
        const auto& list = *static_cast<const ResponseList*>(f->address(static_cast<void*>(comp.behaviour)));
        for (const auto& call : list.calls)
          if (call.method && call.method->name == kGoToScene && call.arg.kind == ArgKind::String &&
              !call.dynamic && !content.hasScene(call.arg.s))
            out.push_back(where + ", object " + BuiltTrees::path(g) + ": " + comp.type->name + "." + f->name +
                          " goes to the scene " + excerptText(call.arg.s) + ", which the content does not hold");
      }
  });
  return out;
}

}  // namespace sw
