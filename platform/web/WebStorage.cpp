#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

namespace sw {

void WebStorage::markDirty() {
  EM_ASM({
    if (Module.soulwardStorage) Module.soulwardStorage.markDirty();
  });
}

void WebStorage::flush() {
  EM_ASM({
    if (Module.soulwardStorage) Module.soulwardStorage.flush();
  });
}

}  // namespace sw

extern "C" EMSCRIPTEN_KEEPALIVE void soulward_mark_dirty() { sw::WebStorage::markDirty(); }
