/*
 * Registers the recorder's methods under string names, so callOn can find one by name and argument
 * kind and bind it.
 */
#include "UiFixture.h"

namespace sw::test {

SW_REGISTER(Recorder, Behaviour) {
  t.method("Count", &Recorder::Count);
  t.method("Record", &Recorder::Record);
}

ResponseList::Call callOn(Recorder& r, const char* method, ArgKind arg, bool dynamic) {
  ResponseList::Call c;
  c.object = &r.gameObject();
  c.behaviour = &r;
  c.method = Recorder::staticType().findMethod(method, arg);
  c.dynamic = dynamic;
  return c;
}

}  // namespace sw::test
