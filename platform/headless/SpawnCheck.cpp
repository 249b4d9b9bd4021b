/*
 * Checks that what a level spawns or shoots can come from its pools. One walk over the built
 * objects reports faults visible on a single object and gathers, for each scene, the pooled names,
 * the names asked for and the spawn points found. A second loop then compares these, because a
 * pool may be visited after the object that needs it.
 */
#include "platform/headless/SpawnCheck.h"

#include <map>
#include <set>

#include "engine/ui/TextLabel.h"
#include "game/level/ObjectPooler.h"
#include "game/level/WaveSpawner.h"
#include "game/player/PlayerProjectileController.h"
#include "game/player/PlayerShootController.h"
#include "game/presentation/FloatingText.h"
#include "game/upgrades/DamagingOrb.h"
#include "game/towers/RangeTowerShoot.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

namespace {

// Active once the scene starts: the objects are not brought to life yet.
bool activeWhenStarted(const GameObject& g) {
  // One inactive ancestor is enough to keep an object inactive, so the whole chain is read.
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

// A floating number writes into the text label of its template's first child.
bool labelOnFirstChild(const ObjectTemplate& t) {
  // Index 0 is the root, so the first object with parent 0 is the first child. The search ends
  // there: a label on a second child does not count, and a template without children gives false.
  for (const auto& o : t.objects())
    if (o.parent == 0) {
      for (const auto& c : o.components)
        if (c.type && c.type->isA(TextLabel::staticType())) return true;
      return false;
    }
  return false;
}

// What one scene holds, as far as spawning is concerned.
struct SceneParts {
  std::set<std::string> pooled;                       // template root names the pools hold
  // Kept in visiting order, so messages name the first object that asked.
  std::vector<std::pair<std::string, std::string>> requests;  // object path, pool entry asked for
  bool pool = false, spawner = false, activePoint = false;
  std::string firstSpawner;
};

}  // namespace

std::vector<std::string> SpawnCheck::errors(Content& content) {
  std::vector<std::string> out;
  if (content.sceneNames().empty()) out.push_back("the content folder holds no scene (scenes/NAME.json)");
  std::map<std::string, SceneParts> scenes;
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    const std::string at = where + ", object " + BuiltTrees::path(g);
    // Templates are placed or pooled in scenes; what they hold is checked there.
    SceneParts scratch;
    // Records for templates go into scratch and are dropped, so the scene-wide rules below skip
    // them, while faults pushed straight to out are still reported. Using where as the key keeps
    // each scene's parts separate.
    SceneParts& s = where.rfind("scene ", 0) == 0 ? scenes[where] : scratch;
    if (g.compareTag("SpawnPoints") && activeWhenStarted(g)) s.activePoint = true;
    if (const auto* pooler = g.getComponent<ObjectPooler>()) {
      s.pool = true;
      for (size_t i = 0; i < pooler->_itemsToPool.size(); ++i) {
        const auto* t = pooler->_itemsToPool[i]._objectToPool;
        if (!t) {
          out.push_back(at + ": ObjectPooler entry " + std::to_string(i) + " has no template");
          continue;
        }
        // Stored by root name, the same key the wave requests use; switching one side to the
        // template's own name would break the match.
        s.pooled.insert(t->root().name);
        // A negative object index means the entry holds no copy of a pooled template. Otherwise
        // object locates the copy inside this template and entry tells which pool entry it copies.
        if (auto h = ObjectPooler::heldEntry(pooler->_itemsToPool, i); h.object >= 0)
          out.push_back(at + ", field \"_itemsToPool[" + std::to_string(i) + "]\": the pooled \"" + t->name() + "\" (" +
                        content.templateFile(t->name()) + ") holds \"" + ObjectPooler::pathIn(*t, h.object) +
                        "\", a copy of the pooled \"" + pooler->_itemsToPool[h.entry]._objectToPool->name() +
                        "\": each copy would carry its own, which the pool never hands out");
        if (t->root().name == FloatingText::kPool && !labelOnFirstChild(*t))
          out.push_back(at + ": the pooled " + FloatingText::kPool + " has no text label on its first child");
      }
    }
    if (const auto* spawner = g.getComponent<WaveSpawner>()) {
      s.spawner = true;
      if (s.firstSpawner.empty()) s.firstSpawner = at;
      if (spawner->waves.empty()) out.push_back(at + ": the WaveSpawner has no waves");
      for (size_t w = 0; w < spawner->waves.size(); ++w) {
        const auto& wave = spawner->waves[w];
        if (wave.enemy.empty()) out.push_back(at + ": wave " + std::to_string(w) + " has no enemies");
        // A null enemy is reported and makes no request, since there is no root name to look up.
        for (const auto* e : wave.enemy)
          if (e) s.requests.push_back({at, e->root().name});
          else out.push_back(at + ": wave " + std::to_string(w) + " names no enemy template");
      }
    }
    // Stays null when neither component is present or no template is set, and then nothing is
    // reported.
    const ObjectTemplate* number = nullptr;
    if (const auto* p = g.getComponent<PlayerProjectileController>()) number = p->floatingDmg;
    if (const auto* o = g.getComponent<DamagingOrb>()) number = o->floatingDmg;
    if (number && !labelOnFirstChild(*number))
      out.push_back(at + ": its floating number " + number->name() + " has no text label on its first child");
    // Shooters name their pool in a constant instead of a template, so that name itself must be
    // among the pooled root names.
    if (g.getComponent<PlayerShootController>()) s.requests.push_back({at, PlayerShootController::kBulletPool});
    if (g.getComponent<RangeTowerShoot>()) {
      s.requests.push_back({at, RangeTowerShoot::kProjectilePool});
      s.requests.push_back({at, RangeTowerShoot::kLargeProjectilePool});
    }
  });
  for (auto& [where, s] : scenes) {
    if (s.spawner && !s.activePoint)
      out.push_back(s.firstSpawner + ": the scene has no active object tagged SpawnPoints to spawn at");
    // Without a pool every request would fail, so the first stands for all and the name comparison
    // is skipped.
    if (!s.requests.empty() && !s.pool) {
      out.push_back(s.requests.front().first + ": asks for \"" + s.requests.front().second +
                    "\" but the scene has no ObjectPooler");
      continue;
    }
    // Each missing name is told once per scene: if two towers ask for the same absent projectile,
    // only the first is named. A name enters the set only after it is found missing.
    std::set<std::string> told;
    for (auto& [at, name] : s.requests)
      if (!s.pooled.count(name) && told.insert(name).second)
        out.push_back(at + ": asks for \"" + name + "\" but no pool of the scene holds it");
  }
  return out;
}

}  // namespace sw
