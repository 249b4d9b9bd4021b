/*
 * Writes assets as encoded JSON text files, reads them back, and sets the souls a level starts
 * with. SaveGame and LoadGame share two sets of file names: readThisRun_ lets LoadIfNotYetRead
 * skip a file already handled, and unreadable_ makes the next save move a bad file aside before
 * writing. Other code reaches the manager through instance, which onCreate sets. StartingSouls
 * depends on the unlock list as it stands in memory, so a list loaded later does not change souls
 * already handed out.
 */
#include "game/meta/GameSaveManager.h"

#include <nlohmann/json.hpp>

#include "engine/app/DataFiles.h"
#include "engine/app/NrbfTextStream.h"
#include "engine/content/Content.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/BoolVariableList.h"
#include "game/core/FloatVariable.h"

namespace sw {

Ref<GameSaveManager> GameSaveManager::instance;

// The first manager stays as the instance and a later one has its object destroyed. The later one
// still runs on to the souls below, so playerCurrency is set afresh from the current unlock list.
void GameSaveManager::onCreate() {
  GameSaveManager* live = instance.get();
  if (live && live != this) {
    world().destroy(gameObject());
  } else {
    instance = this;
  }
  world().keepAcrossLoads(gameObject());
  int souls = StartingSouls();
  if (playerCurrency) {
    // Both fields get the same amount, so neither keeps a figure from earlier play.
    playerCurrency->Value = static_cast<float>(souls);
    playerCurrency->RuntimeValue = static_cast<float>(souls);
  }
}

// Level numbers start at 1 here, so level 1 is entry 0 of the list; WaveSpawner's currentLevel is
// the index itself.
bool GameSaveManager::levelUnlocked(int levelNumber) const {
  // Out of the list counts as locked; `check` reports such numbers.
  if (!unlockedLevels || levelNumber < 1 || levelNumber > static_cast<int>(unlockedLevels->boolList.size()))
    return false;
  return !unlockedLevels->boolList[static_cast<size_t>(levelNumber - 1)].locked;
}

// Tested from the highest step down, since the first match wins. With needed levels 3, 6 and 9 and
// levels 1 to 6 unlocked, 9 fails and 6 matches, giving startingSoulsAtSecondStep; the reverse
// order would stop at the first step.
int GameSaveManager::StartingSouls() const {
  if (levelUnlocked(levelNeededUnlockedFor8Souls)) return startingSoulsAtThirdStep;
  if (levelUnlocked(levelNeededUnlockedFor6Souls)) return startingSoulsAtSecondStep;
  if (levelUnlocked(levelNeededUnlockedFor4Souls)) return startingSoulsAtFirstStep;
  return startingSouls;
}

bool GameSaveManager::IsSaveFile() { return world().system<DataFiles>().folderExists(kFolder); }

bool GameSaveManager::DoesSaveFileExist(const std::string& fileName) {
  return world().system<DataFiles>().exists(filePath(fileName));
}

// Returns true once the file is written. A failure to make the folder, to move an unreadable file
// aside or to write ends the save with a logged error.
bool GameSaveManager::SaveGame(Asset& asset, const std::string& fileName) {
  DataFiles& files = world().system<DataFiles>();
  if (!IsSaveFile()) {
    if (IoResult r = files.createFolder(kFolder); !r) {
      Log::error("save: " + r.error() + "; " + fileName + " is not saved");
      return false;
    }
  }
  // What could not be read may still matter to the player: it goes aside, never under.
  if (unreadable_.count(fileName)) {
    // If the old file cannot be moved, the save is given up, because the write below would replace
    // it.
    if (IoResult r = files.keepAside(filePath(fileName), filePath(fileName) + ".corrupt"); !r) {
      Log::error("save: " + r.error() + "; " + fileName + " is not saved");
      return false;
    }
    Log::warning("save: the unreadable '" + filePath(fileName) + "' was kept as '" + filePath(fileName) + ".corrupt'");
    // Forgotten once moved, so that the next save does not put the good file written below over
    // the ".corrupt" copy.
    unreadable_.erase(fileName);
  }
  // A name that is not valid UTF-8 goes out with replacement characters rather than not at all.
  std::string text =
      Content::assetToJson(asset).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (IoResult r = files.write(filePath(fileName), NrbfTextStream::encode(text)); !r) {
    Log::error("save: " + r.error() + "; " + fileName + " is not saved");
    return false;
  }
  // The asset and the file now agree, so LoadIfNotYetRead has no reason to read it again.
  readThisRun_.insert(fileName);
  return true;
}


// False means the asset holds what it held before, whether the file is absent, unreadable or does
// not fit.
bool GameSaveManager::LoadGame(Asset& asset, const std::string& fileName) {
  if (!DoesSaveFileExist(fileName)) return false;
  // Marked before the read, so a failed attempt is not repeated by LoadIfNotYetRead. A file that
  // does not exist is not marked and is looked for again next time.
  readThisRun_.insert(fileName);
  std::vector<std::uint8_t> bytes;
  const std::string path = filePath(fileName);
  if (IoResult r = world().system<DataFiles>().read(path, bytes); !r) {
    Log::warning("save: " + r.error() + "; it is left as it is");
    return false;
  }
  std::string why;
  auto text = NrbfTextStream::decode(bytes, why);
  // The false argument turns off parse exceptions: malformed text gives a discarded value, which
  // the next line turns into a reason.
  auto doc = text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
  if (text && (doc.is_discarded() || !doc.is_object())) why = "its text is not a JSON object";
  if (why.empty()) {
    // Taken whole or not at all: a member of the wrong kind puts back what the asset held.
    auto before = Content::assetToJson(asset);
    if (!Content::assetFromJson(asset, doc)) {
      Content::assetFromJson(asset, before);
      why = "its values do not fit " + asset.name();
    }
  }
  if (!why.empty()) {
    Log::warning("save: '" + path + "' cannot be read (" + why + "); it is left as it is");
    // Tells the next SaveGame under this name to keep the file aside first.
    unreadable_.insert(fileName);
    return false;
  }
  return true;
}

// The result is dropped: without a usable file the asset simply keeps its present values.
void GameSaveManager::LoadIfNotYetRead(Asset& asset, const std::string& fileName) {
  if (!readThisRun_.count(fileName)) LoadGame(asset, fileName);
}

SW_REGISTER(GameSaveManager, Behaviour) {
  t.field("unlockedLevels", &GameSaveManager::unlockedLevels).required();
  t.field("levelNeededUnlockedFor4Souls", &GameSaveManager::levelNeededUnlockedFor4Souls).range(1, 1000);
  t.field("levelNeededUnlockedFor6Souls", &GameSaveManager::levelNeededUnlockedFor6Souls).range(1, 1000);
  t.field("levelNeededUnlockedFor8Souls", &GameSaveManager::levelNeededUnlockedFor8Souls).range(1, 1000);
  t.field("playerCurrency", &GameSaveManager::playerCurrency).range(0, ranges::kAmount).required();
  t.field("startingSouls", &GameSaveManager::startingSouls).range(0, 100000);
  t.field("startingSoulsAtFirstStep", &GameSaveManager::startingSoulsAtFirstStep).range(0, 100000);
  t.field("startingSoulsAtSecondStep", &GameSaveManager::startingSoulsAtSecondStep).range(0, 100000);
  t.field("startingSoulsAtThirdStep", &GameSaveManager::startingSoulsAtThirdStep).range(0, 100000);
}

}  // namespace sw
