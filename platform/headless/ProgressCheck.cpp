/*
 * Compares level numbers and cover counts in the built objects with the length of the unlock list
 * that the same component refers to. Each object is tested for three components in turn, and one
 * object may give several warnings. A component with no unlock list is passed over, as there is
 * nothing to measure against.
 */
#include "platform/headless/ProgressCheck.h"

#include "game/core/BoolVariableList.h"
#include "game/level/WaveSpawner.h"
#include "game/meta/GameSaveManager.h"
#include "game/meta/MenuManager.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

std::vector<std::string> ProgressCheck::warnings(Content& content) {
  std::vector<std::string> out;
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    auto say = [&](const std::string& what) { out.push_back(where + ", object " + BuiltTrees::path(g) + ": " + what); };
    if (const auto* s = g.getComponent<GameSaveManager>(); s && s->unlockedLevels) {
      int n = static_cast<int>(s->unlockedLevels->boolList.size());
      const std::pair<const char*, int> levels[] = {{"levelNeededUnlockedFor4Souls", s->levelNeededUnlockedFor4Souls},
                                                    {"levelNeededUnlockedFor6Souls", s->levelNeededUnlockedFor6Souls},
                                                    {"levelNeededUnlockedFor8Souls", s->levelNeededUnlockedFor8Souls}};
      // These levels count from 1, so with a list of 8 the levels 1 to 8 pass, while 0 and 9 are
      // reported.
      for (auto [field, level] : levels)
        if (level < 1 || level > n)
          say(std::string("GameSaveManager.") + field + " is level " + std::to_string(level) + " of a list of " +
              std::to_string(n) + ", so it never counts");
    }
    if (const auto* m = g.getComponent<MenuManager>(); m && m->unlockedLevels) {
      size_t n = m->unlockedLevels->boolList.size();
      // Too few covers give one warning for the whole list, 3 covers for 5 levels for instance;
      // empty slots among those present are named one by one below. Extra covers are not reported.
      if (m->lockedLevelOverlay.size() < n)
        say("MenuManager.lockedLevelOverlay has " + std::to_string(m->lockedLevelOverlay.size()) + " covers for " +
            std::to_string(n) + " levels; the levels without one get no page");
      for (size_t i = 0; i < m->lockedLevelOverlay.size(); ++i)
        if (!m->lockedLevelOverlay[i]) say("MenuManager.lockedLevelOverlay[" + std::to_string(i) + "] is empty");
    }
    if (const auto* w = g.getComponent<WaveSpawner>(); w && w->unlockedLevels) {
      int n = static_cast<int>(w->unlockedLevels->boolList.size());
      // Here the list's length is itself out of range, unlike above: with 8 entries, 7 passes and
      // 8 is reported.
      if (w->currentLevel >= n)
        say("WaveSpawner.currentLevel " + std::to_string(w->currentLevel) + " is outside the unlock list of " +
            std::to_string(n) + ", so winning unlocks nothing");
    }
  });
  return out;
}

}  // namespace sw
