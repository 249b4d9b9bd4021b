/*
 * Gathers what the fuzz targets share: loading a content folder into memory for their seeds and
 * adding an empty log sink.
 */
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace sw::fuzz {

std::map<std::string, std::string> readTree(const std::string& dir) {
  namespace fs = std::filesystem;
  // Ordered by path, so the seeds keep one order although directory iteration promises none.
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    files[fs::relative(e.path(), dir).generic_string()] = ss.str();
  }
  return files;
}

void silenceLog() {
  // A static initializer runs once, so repeated calls add one sink.
  static const int sink = Log::addSink([](LogLevel, std::string_view) {});
  (void)sink;
}

}  // namespace sw::fuzz
