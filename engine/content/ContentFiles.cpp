/*
 * Collects the .json files of a folder tree as text and parses them one at a time, reporting the
 * faults it checks for as LoadError. readFolder walks the tree and passes each file to readFile,
 * which checks the size before reading. parse scans the nesting depth first and only then hands
 * the text to the JSON library, so recursion over the result stays bounded.
 */
#include "engine/content/ContentFiles.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/reflect/Excerpt.h"
#include "engine/reflect/FieldType.h"

namespace sw::contentfiles {

namespace fs = std::filesystem;

namespace {

std::string reason(const std::error_code& ec) {
  std::string m = ec.message();
  for (auto& c : m) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return m;
}

[[noreturn]] void cannotRead(const std::string& file, const std::string& why) {
  throw LoadError("cannot read " + file + ": " + why);
}

std::string readFile(const fs::path& path, const std::string& file) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) cannotRead(file, reason(ec));
  if (size > kMaxFileBytes) cannotRead(file, "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
  // Cleared so that a value left by an earlier call is not taken for the reason this open failed;
  // if it is still 0 afterwards, the plain "cannot open" is used.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) cannotRead(file, errno ? reason(std::error_code(errno, std::generic_category())) : "cannot open");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) cannotRead(file, "read error");
  return ss.str();
}

// Depth of the deepest list or object in `text`, stopping once it passes the limit; the parser
// need not see a text that is too deep.
bool tooDeep(const std::string& text, size_t& at) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so the inner quote in "a\"[" does not end the string and the
      // bracket is not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 65th bracket open at once fails, and `at` gives its byte offset.
      if (++depth > kMaxDepth) {
        at = i;
        return true;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::map<std::string, std::string> readFolder(const std::string& dir) {
  std::string root = dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::error_code ec;
  auto st = fs::status(root, ec);
  // A missing folder is let through to the next check, which reports it as no content folder.
  if (ec && ec != std::errc::no_such_file_or_directory) cannotRead(root, reason(ec));
  if (!fs::is_directory(st)) throw LoadError(root + ": no content folder here");
  std::map<std::string, std::string> files;
  fs::recursive_directory_iterator it(root, ec), end;
  if (ec) cannotRead(root, reason(ec));
  while (it != end) {
    const fs::path p = it->path();
    const std::string file = root + "/" + fs::relative(p, root, ec).generic_string();
    auto type = it->status(ec);
    if (ec) cannotRead(file, reason(ec));
    if (p.extension() == ".json" && !fs::is_directory(type)) {
      if (!fs::is_regular_file(type)) cannotRead(file, "not a regular file");
      files[fs::relative(p, root).generic_string()] = readFile(p, file);
    }
    // Going down into a folder that cannot be listed fails here.
    it.increment(ec);
    if (ec) cannotRead(file, reason(ec));
  }
  return files;
}

nlohmann::json parse(const std::string& file, const std::string& text) {
  size_t at = 0;
  if (tooDeep(text, at))
    throw LoadError(file + ": lists and objects nest deeper than " + std::to_string(kMaxDepth) +
                    " levels (at byte " + std::to_string(at) + ")");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::out_of_range& e) {
    std::string m = e.what();
    auto q = m.find('\'');
    // The library quotes the number at the end of its message: for one ending in '1e999', the
    // substring starts after the opening quote and its length leaves out the closing one, giving
    // 1e999.
    std::string token = q == std::string::npos ? "" : m.substr(q + 1, m.size() - q - 2);
    throw LoadError(file + ": a number is beyond the range of a double: " + excerptText(token));
  } catch (const nlohmann::json::exception& e) {
    // The parser's message quotes what it read, which may be long.
    std::string m = e.what();
    if (m.size() > 160) m = m.substr(0, 160) + "...";
    throw LoadError(file + ": not valid JSON: " + m);
  }
}

}  // namespace sw::contentfiles
