/*
 * Cuts a small content folder around one changed file. The constructor splits the shipped files
 * into items (templates and single assets), links each to the items its text names, and sets the
 * scenes' pool entries aside. around then chooses templates to place, follows the links from the
 * changed text and those templates, and writes out what it reached, with a stage scene unless the
 * changed file is itself a scene.
 */
#include "fuzz/ContentStage.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sw::fuzz {

namespace {

constexpr size_t kMaxStaged = 3;  // templates placed on the stage for a file that is not one
constexpr int kPooled = 2;        // copies of each

// Takes the pools' entries out of a scene's objects, into `out`.
void takePools(nlohmann::json& objects, std::map<std::string, std::string>& out) {
  if (!objects.is_array()) return;
  for (auto& o : objects) {
    if (o.contains("components"))
      for (auto& c : o["components"])
        if (c.value("type", "") == "ObjectPooler" && c.contains("_itemsToPool")) {
          // A copy, because the entry outlives the list erased below.
          for (auto e : c["_itemsToPool"]) {
            e["_amountToPool"] = std::min(e.value("_amountToPool", 0), kPooled);
            // The first entry found for a template is kept; later ones for the same template are
            // dropped.
            out.emplace(e.value("_objectToPool", ""), e.dump());
          }
          // Without this, a pool's list would count as naming its templates, and none of them
          // could end up in codePooled_.
          c.erase("_itemsToPool");
        }
    if (o.contains("children")) takePools(o["children"], out);
  }
}

bool isAssetFile(const std::string& path) {
  return path != "project.json" && !path.starts_with("templates/") && !path.starts_with("scenes/");
}

}  // namespace

ContentStage::ContentStage(const std::map<std::string, std::string>& shipped) {
  using nlohmann::json;
  std::vector<std::string> sceneTexts;  // without their pools
  for (auto& entry : shipped) {
    const std::string& path = entry.first;
    const std::string& text = entry.second;
    json j = json::parse(text);
    // Stored before takePools edits the parsed scene, so the shipped text keeps its pools. The
    // compact form is what isShipped compares with.
    shipped_[path] = j.dump();
    if (path == "project.json") project_ = shipped_[path];
    if (path.starts_with("scenes/")) scenes_.push_back(path);
    if (path.starts_with("scenes/") && j.contains("objects")) {
      takePools(j["objects"], poolEntries_);
      sceneTexts.push_back(j.dump());
    }
    if (!isAssetFile(path) && !path.starts_with("templates/")) continue;
    auto add = [&](const json& one, bool isTemplate) {
      // The index the item gets from the push_back that follows.
      byFile_[path].push_back(static_cast<int>(items_.size()));
      items_.push_back({one.at("name").get<std::string>(), path, one.dump(), isTemplate, {}});
    };
    if (!isAssetFile(path))
      add(j, true);
    else if (j.contains("assets"))
      for (auto& a : j["assets"]) add(a, false);
    else
      add(j, false);
  }
  // The keys are views into the items' names, so this waits until items_ has stopped growing;
  // adding items later could leave them dangling.
  for (size_t i = 0; i < items_.size(); ++i) byName_[items_[i].name].push_back(static_cast<int>(i));
  std::vector<bool> namedByOthers(items_.size(), false);
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i].names = named(items_[i].text);
    // An item's text holds its own name, so named finds the item itself too.
    std::erase(items_[i].names, static_cast<int>(i));
    for (int n : items_[i].names) namedByOthers[n] = true;
  }
  for (auto& text : sceneTexts)
    for (int n : named(text)) namedByOthers[n] = true;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].isTemplate && !namedByOthers[i] && poolEntries_.count(items_[i].name))
      codePooled_.push_back(static_cast<int>(i));
}

bool ContentStage::isShipped(const std::string& path, const std::string& text) const {
  auto it = shipped_.find(path);
  return it != shipped_.end() && it->second == text;
}

// Keys are looked up like values: {"a":"Coin"} tries both a and Coin. A name shared by several
// items yields all of them, and the result is sorted without duplicates.
std::vector<int> ContentStage::named(const std::string& text) const {
  // Every text between two quotes, looked up once: the fuzzer's inputs are long.
  std::vector<int> out;
  size_t open = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"' || (i > 0 && text[i - 1] == '\\')) continue;
    if (open == std::string::npos) {
      open = i + 1;
      continue;
    }
    if (auto it = byName_.find(std::string_view(text).substr(open, i - open)); it != byName_.end())
      out.insert(out.end(), it->second.begin(), it->second.end());
    open = std::string::npos;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

ContentStage::Folder ContentStage::around(const std::string& path, const std::string& text) const {
  Folder f;
  if (path != "project.json") f.files["project.json"] = project_;
  f.files[path] = text;
  // The items the changed file held are what its text says now, not what was shipped.
  std::vector<bool> replaced(items_.size(), false), taken(items_.size(), false);
  auto shippedHere = byFile_.find(path);
  if (shippedHere != byFile_.end())
    for (int i : shippedHere->second) replaced[i] = true;

  std::vector<int> staged;
  if (path.starts_with("scenes/")) {
    // Strips the folder and the extension: scenes/Menu.json gives Menu.
    f.scene = path.substr(7, path.size() - 7 - 5);
  } else {
    f.scene = kStageScene;
    auto pick = [&](int i) {
      if (items_[i].isTemplate && staged.size() < kMaxStaged) staged.push_back(i);
    };
    if (path.starts_with("templates/") && shippedHere != byFile_.end()) {
      staged = shippedHere->second;
    } else if (shippedHere != byFile_.end()) {
      // A data asset file: the templates that use its assets.
      for (size_t i = 0; i < items_.size(); ++i)
        for (int n : items_[i].names)
          if (replaced[n]) {
            pick(static_cast<int>(i));
            break;
          }
    } else {
      // A path that was not shipped has no items, so the templates its text names take the stage.
      for (int i : named(text)) pick(i);
    }
  }

  std::vector<int> todo = named(text);
  todo.insert(todo.end(), staged.begin(), staged.end());
  if (f.scene == kStageScene) todo.insert(todo.end(), codePooled_.begin(), codePooled_.end());
  std::map<std::string, std::string> assetLists;
  while (!todo.empty()) {
    int i = todo.back();
    todo.pop_back();
    // The taken test ends the walk when items name each other in a circle. The replaced test keeps
    // shipped text from overwriting the changed file; what that file names now is already in the
    // list from its new text.
    if (taken[i] || replaced[i]) continue;
    taken[i] = true;
    const Item& it = items_[i];
    if (it.isTemplate) {
      f.files[it.file] = it.text;
    } else {
      // Assets from one file gather in one list, so the file is written with just the assets
      // reached.
      std::string& list = assetLists[it.file];
      list += (list.empty() ? "" : ",") + it.text;
    }
    todo.insert(todo.end(), it.names.begin(), it.names.end());
  }
  for (auto& [file, list] : assetLists) f.files[file] = "{\"assets\":[" + list + "]}";
  // The other scenes, empty: lists of levels and buttons name them.
  for (auto& s : scenes_) f.files.emplace(s, "{\"objects\":[]}");

  if (f.scene == kStageScene) {
    std::string pool;
    // Pools only templates the folder holds, either reached by the walk or defined by the changed
    // file, so that no entry asks for one left out.
    for (size_t i = 0; i < items_.size(); ++i)
      if (auto e = poolEntries_.find(items_[i].name); e != poolEntries_.end() && (taken[i] || replaced[i]))
        pool += (pool.empty() ? "" : ",") + e->second;
    std::string objects;
    if (!pool.empty())
      objects = "{\"name\":\"Pool\",\"components\":[{\"type\":\"ObjectPooler\",\"_itemsToPool\":[" + pool + "]}]}";
    for (int i : staged)
      objects += (objects.empty() ? "" : ",") + nlohmann::json{{"template", items_[i].name}}.dump();
    f.files[std::string("scenes/") + kStageScene + ".json"] = "{\"objects\":[" + objects + "]}";
  }
  return f;
}

}  // namespace sw::fuzz
