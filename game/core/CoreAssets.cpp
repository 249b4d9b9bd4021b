// Registration and behaviour of the shared data assets.
#include <nlohmann/json.hpp>

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "game/core/Attribute.h"
#include "game/core/BoolReference.h"
#include "game/core/BoolVariable.h"
#include "game/core/BoolVariableList.h"
#include "game/core/BoolVariableNoRuntime.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntReference.h"
#include "game/core/IntVariable.h"
#include "game/core/IntVariableNoRuntime.h"
#include "game/core/LayerMaskVariable.h"
#include "game/core/ListOfButtons.h"
#include "game/core/ListOfTransforms.h"
#include "game/core/ReferenceChain.h"
#include "game/core/StringVariable.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

// Gives both numbers, so a report shows where the value started and where play has taken it.
nlohmann::ordered_json FloatVariable::report() const {
  return {{"Value", reportNumber(Value)}, {"RuntimeValue", reportNumber(RuntimeValue)}};
}
SW_REGISTER(FloatVariable, Asset) {
  t.field("Value", &FloatVariable::Value).range(-ranges::kAmount, ranges::kAmount).asValue();
  // On load the asset copies Value over this field, so a starting number set in content belongs in
  // Value.
  t.field("RuntimeValue", &FloatVariable::RuntimeValue).range(-ranges::kAmount, ranges::kAmount);
}

nlohmann::ordered_json IntVariable::report() const {
  return {{"Value", Value}, {"RuntimeValue", RuntimeValue}};
}
SW_REGISTER(IntVariable, Asset) {
  t.field("Value", &IntVariable::Value).range(-ranges::kAmount, ranges::kAmount).asValue();
  t.field("RuntimeValue", &IntVariable::RuntimeValue).range(-ranges::kAmount, ranges::kAmount);
}

// Reports the bare flag: there is no separate runtime value, and changes during play go to Value
// itself.
nlohmann::ordered_json BoolVariable::report() const { return Value; }
// Copies the other asset's flag as it stands now; later changes there do not follow. Null is
// logged and leaves this flag as it was.
void BoolVariable::SetValue(BoolVariable* newBool) {
  if (!newBool) {
    Log::error("BoolVariable " + name() + ": SetValue without a source asset");
    return;
  }
  Value = newBool->Value;
}
SW_REGISTER(BoolVariable, Asset) {
  t.field("Value", &BoolVariable::Value);
  // The casts choose between the two overloads, which share a name and would otherwise be
  // ambiguous.
  t.method("SetValue", static_cast<void (BoolVariable::*)(bool)>(&BoolVariable::SetValue));
  t.method("SetValue", static_cast<void (BoolVariable::*)(BoolVariable*)>(&BoolVariable::SetValue));
}

nlohmann::ordered_json StringVariable::report() const { return Value; }
// As with the flag, null is logged and leaves the old text in place.
void StringVariable::SetValue(StringVariable* newString) {
  if (!newString) {
    Log::error("StringVariable " + name() + ": SetValue without a source asset");
    return;
  }
  Value = newString->Value;
}
SW_REGISTER(StringVariable, Asset) {
  t.field("Value", &StringVariable::Value);
  t.method("SetValue", static_cast<void (StringVariable::*)(const std::string&)>(&StringVariable::SetValue));
  t.method("SetValue", static_cast<void (StringVariable::*)(StringVariable*)>(&StringVariable::SetValue));
}

// Reports the number alone, unlike IntVariable, which has a runtime value to show beside it.
nlohmann::ordered_json IntVariableNoRuntime::report() const { return Value; }
SW_REGISTER(IntVariableNoRuntime, Asset) {
  t.field("Value", &IntVariableNoRuntime::Value).range(-ranges::kAmount, ranges::kAmount).asValue();
}
nlohmann::ordered_json BoolVariableNoRuntime::report() const { return Value; }
SW_REGISTER(BoolVariableNoRuntime, Asset) { t.field("Value", &BoolVariableNoRuntime::Value); }
// Reports the mask as a plain number, so one with bits 0 and 2 set reads 5.
nlohmann::ordered_json LayerMaskVariable::report() const { return Value.bits; }
SW_REGISTER(LayerMaskVariable, Asset) { t.field("Value", &LayerMaskVariable::Value); }
// There are no fields to list; the entry is what makes the type known.
SW_REGISTER(Attribute, Asset) {}

// These names are the keys that content and saved lists use, as is boolList below, so renaming one
// would cut off existing files.
SW_REGISTER_RECORD(boolListWithStringName, boolListWithStringName, "boolListWithStringName") {
  t.field("levelName", &boolListWithStringName::levelName);
  t.field("locked", &boolListWithStringName::locked);
}
nlohmann::ordered_json BoolVariableList::report() const {
  // Made an array explicitly, because a default JSON value is null and an empty list should report
  // as an empty array.
  auto out = nlohmann::ordered_json::array();
  // Each inner pair begins with a string, so the library builds an object per level, and the
  // entries keep their menu order.
  for (auto& e : boolList) out.push_back({{"levelName", e.levelName}, {"locked", e.locked}});
  return out;
}
SW_REGISTER(BoolVariableList, Asset) { t.field("boolList", &BoolVariableList::boolList); }

// Reports how many entries there are, not what they are: three buttons read 3.
nlohmann::ordered_json ListOfButtons::report() const { return List.size(); }
SW_REGISTER(ListOfButtons, Asset) {
  t.field("List", &ListOfButtons::List);
  t.method("ClearList", &ListOfButtons::ClearList);
}
nlohmann::ordered_json ListOfTransforms::report() const { return List.size(); }
SW_REGISTER(ListOfTransforms, Asset) { t.field("List", &ListOfTransforms::List); }

// A chain that yields no number reads 0, which callers cannot tell from a real 0.
int IntReference::Value() const { return followReferenceChain(*this).value_or(0); }
SW_REGISTER_RECORD(IntReference, IntReference, "IntReference") {
  t.field("UseConstant", &IntReference::UseConstant);
  t.field("ConstantValue", &IntReference::ConstantValue).range(-ranges::kAmount, ranges::kAmount);
  t.field("Variable", &IntReference::Variable);
}

bool BoolReference::Value() const { return followReferenceChain(*this).value_or(false); }
// Variable holds another record of this same type, so references nest. With UseConstant false
// outside and a Variable whose ConstantValue is true, the inner record's UseConstant keeps its
// default of true, and the whole reads true.
SW_REGISTER_RECORD(BoolReference, BoolReference, "BoolReference") {
  t.field("UseConstant", &BoolReference::UseConstant);
  t.field("ConstantValue", &BoolReference::ConstantValue);
  t.field("Variable", &BoolReference::Variable);
}

}  // namespace sw
