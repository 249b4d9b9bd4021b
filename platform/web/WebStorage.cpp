#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <string_view>

#include "engine/app/FileIo.h"

namespace sw {

namespace {
bool inFolder(const std::filesystem::path& p) {
  std::string_view s(p.native()), folder(WebStorage::kFolder);
  return s.starts_with(folder) && (s.size() == folder.size() || s[folder.size()] == '/');
}
}  // namespace

void WebStorage::install() {
  fileio::setCommitHook([](const std::filesystem::path& p) {
    if (inFolder(p)) markDirty();
  });
}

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

// Writes a file of the data folder as the game saves one; for the page's tests. Names are plain
// file names, never paths.
extern "C" EMSCRIPTEN_KEEPALIVE int soulward_write_data(const char* name, const char* text) {
  std::string_view n(name ? name : "");
  if (n.empty() || n == "." || n == ".." || n.find('/') != std::string_view::npos) return 0;
  return sw::fileio::writeAtomic(std::filesystem::path(sw::WebStorage::kFolder) / n,
                                 std::string_view(text ? text : ""))
      .ok();
}
