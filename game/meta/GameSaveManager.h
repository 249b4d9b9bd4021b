#pragma once
#include <set>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class Asset;
class BoolVariableList;
class FloatVariable;

// Keeps the player's progress: saves and loads data assets under a file name in the data
// folder, and fixes the souls every level starts with from how far the unlock list has come.
class GameSaveManager : public Behaviour {
  SW_TYPE(GameSaveManager)
 public:
  static constexpr const char* kFolder = "game_save";
  static Ref<GameSaveManager> instance;

  BoolVariableList* unlockedLevels = nullptr;
  int levelNeededUnlockedFor4Souls = 1;
  int levelNeededUnlockedFor6Souls = 1;
  int levelNeededUnlockedFor8Souls = 1;
  FloatVariable* playerCurrency = nullptr;
  // The amounts themselves, 2, 4, 6 and 8 unless the level data prices its towers otherwise.
  int startingSouls = 2;
  int startingSoulsAtFirstStep = 4;
  int startingSoulsAtSecondStep = 6;
  int startingSoulsAtThirdStep = 8;

  bool IsSaveFile();
  bool DoesSaveFileExist(const std::string& fileName);
  // Both report failure in the log and return false; a failed load leaves the asset as it was.
  bool SaveGame(Asset& asset, const std::string& fileName);
  bool LoadGame(Asset& asset, const std::string& fileName);
  // Loads the file unless this run has already loaded or saved it: a save made without the menu
  // having loaded first would otherwise put the designer's list over the player's progress.
  void LoadIfNotYetRead(Asset& asset, const std::string& fileName);

  // The starting souls the unlock list gives.
  int StartingSouls() const;

  static std::string filePath(const std::string& fileName) { return std::string(kFolder) + "/" + fileName + ".txt"; }

 protected:
  void onCreate() override;

 private:
  bool levelUnlocked(int levelNumber) const;

  std::set<std::string> readThisRun_;
  std::set<std::string> unreadable_;  // files found but not taken, kept aside before a save
};

}  // namespace sw
