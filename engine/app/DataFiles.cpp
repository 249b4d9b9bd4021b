/*
 * Keeps the game's named files on disk or in memory. Each operation asks onDisk for a path at the
 * moment of the call, and an empty path means memory. Files held in memory are therefore not
 * carried over when a data folder is set later.
 */
#include "engine/app/DataFiles.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/scene/World.h"

namespace sw {

std::filesystem::path DataFiles::onDisk(const std::string& name) const {
  auto* app = world().findSystem<App>();
  if (!app || app->dataFolder().empty()) return {};
  return app->dataFolder() / name;
}

// "game_save/a.txt" gives "game_save"; "a.txt" gives an empty string, which stands for the root.
std::string DataFiles::parentOf(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool DataFiles::folderExists(const std::string& folder) const {
  auto p = onDisk(folder);
  if (!p.empty()) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
  }
  // The root needs no entry in the list: it exists from the start.
  return folder.empty() || std::find(memoryFolders_.begin(), memoryFolders_.end(), folder) != memoryFolders_.end();
}

IoResult DataFiles::createFolder(const std::string& folder) {
  auto p = onDisk(folder);
  if (!p.empty()) return fileio::createDirectories(p);
  // Just the name given is recorded, so "a/b" does not add "a".
  if (!folderExists(folder)) memoryFolders_.push_back(folder);
  return {};
}

bool DataFiles::exists(const std::string& name) const {
  auto p = onDisk(name);
  if (!p.empty()) return fileio::exists(p);
  return memoryFiles_.count(name) > 0;
}

IoResult DataFiles::write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  auto p = onDisk(name);
  if (!p.empty()) {
    // Returning here keeps a failed write out of written_.
    if (IoResult r = fileio::writeAtomic(p, bytes); !r) return r;
  } else {
    if (!folderExists(parentOf(name))) return IoResult::failure("cannot write '" + name + "': no such folder");
    memoryFiles_[name] = bytes;
  }
  auto it = std::find_if(written_.begin(), written_.end(), [&](const Written& w) { return w.name == name; });
  if (it == written_.end())
    written_.push_back({name, bytes.size()});
  else
    it->size = bytes.size();
  return {};
}

IoResult DataFiles::keepAside(const std::string& name, const std::string& asideName) {
  if (!exists(name)) return {};
  auto p = onDisk(name);
  if (!p.empty()) return fileio::moveReplacing(p, onDisk(asideName));
  memoryFiles_[asideName] = std::move(memoryFiles_[name]);
  // The move empties the old entry but leaves its key, and exists goes by the key.
  memoryFiles_.erase(name);
  return {};
}

IoResult DataFiles::read(const std::string& name, std::vector<std::uint8_t>& out) const {
  auto p = onDisk(name);
  if (!p.empty()) return fileio::readBytes(p, out);
  auto it = memoryFiles_.find(name);
  // out is left as it was here, while a failed read from disk empties it.
  if (it == memoryFiles_.end()) return IoResult::failure("cannot read '" + name + "': no such file");
  out = it->second;
  return {};
}

}  // namespace sw
