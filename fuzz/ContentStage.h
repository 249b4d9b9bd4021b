#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw::fuzz {

// The smallest content folder, cut from the shipped one, in which one changed file loads and runs:
// that file, the templates and data assets it names (and what those name, on and on), the project
// settings and, unless the file is a scene, a scene that places the templates the file is about.
// Loading the whole shipped folder for every fuzzed file would spend the fuzzer's time on files
// it did not change.
class ContentStage {
 public:
  // `shipped`: the content folder's .json files, by path.
  explicit ContentStage(const std::map<std::string, std::string>& shipped);

  struct Folder {
    std::map<std::string, std::string> files;
    std::string scene;  // to build and run
  };
  Folder around(const std::string& path, const std::string& text) const;
  // Whether `text` is the shipped file at `path` as it stands (compact).
  bool isShipped(const std::string& path, const std::string& text) const;

  static constexpr const char* kStageScene = "FuzzStage";

 private:
  struct Item {
    std::string name, file, text;  // text: compact JSON of the template or the one asset
    bool isTemplate = false;
    std::vector<int> names;  // the other items its text names
  };
  std::vector<int> named(const std::string& text) const;

  std::map<std::string, std::string> shipped_;  // compact
  std::string project_;
  std::vector<std::string> scenes_;  // the shipped scenes' paths
  std::vector<Item> items_;
  std::unordered_map<std::string_view, std::vector<int>> byName_;  // a template and an asset may share one
  std::map<std::string, std::vector<int>> byFile_;  // the items each shipped file defines
  // The shipped scenes' pool entries by template, kept small: the stage pools what its templates
  // ask for.
  std::map<std::string, std::string> poolEntries_;
  // Pooled templates that no file names: the game's code asks for them, so every stage pools them.
  std::vector<int> codePooled_;
};

}  // namespace sw::fuzz
