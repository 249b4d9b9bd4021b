/*
 * Holds the one journal that probes write to and registers the fields and methods of Probe and
 * Counter under the names used to reach them.
 */
#include "Probe.h"

#include "engine/scene/SceneFieldTypes.h"

namespace sw::test {

std::vector<std::string>& journal() {
  // Built on the first call and shared by reference, so clearing it in one place clears it for
  // all.
  static std::vector<std::string> j;
  return j;
}

SW_REGISTER(Probe, Behaviour) {
  t.field("label", &Probe::label);
  t.field("other", &Probe::other);
  t.field("otherProbe", &Probe::otherProbe);
  t.field("spawn", &Probe::spawn);
  t.field("number", &Probe::number).range(-1000, 1000);
  t.method("Tick", &Probe::Tick);
  t.method("SetNumber", &Probe::SetNumber);
}

SW_REGISTER(Counter, Asset) {
  t.field("Value", &Counter::Value).required();
  t.field("RuntimeValue", &Counter::RuntimeValue);
  t.field("nope", &Counter::nope);
  t.method("Add", &Counter::Add);
}

}  // namespace sw::test
