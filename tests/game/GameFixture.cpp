#include "GameFixture.h"

#include "engine/content/ResponseList.h"

namespace sw::test {

std::vector<std::string>& Recorder::notes() {
  static std::vector<std::string> n;
  return n;
}

SW_REGISTER(Recorder, Behaviour) {
  t.method("Note", &Recorder::Note);
  t.method("DisableSelf", &Recorder::DisableSelf);
}

ResponseList::Call noteCall(Recorder& rec, const std::string& text) {
  ResponseList::Call c;
  c.object = &rec.gameObject();
  c.behaviour = &rec;
  c.method = Recorder::staticType().findMethod("Note", ArgKind::String);
  c.arg.kind = ArgKind::String;
  c.arg.s = text;
  return c;
}

}  // namespace sw::test
