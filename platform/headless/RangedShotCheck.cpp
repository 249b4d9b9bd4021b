/*
 * Checks ranged enemies in two passes. The first visits every built object, reports cannon balls
 * without speed at once, and notes for each scene what its pools hold and whether a CameraShake
 * exists. The second compares those notes scene by scene. It has to wait for the walk to end,
 * because the pool and the camera shake may sit on different objects in either order.
 */
#include "platform/headless/RangedShotCheck.h"

#include <map>
#include <set>
#include <utility>

#include "game/enemies/ArcherShoot.h"
#include "game/enemies/DwarfCannoneerProjectileController.h"
#include "game/enemies/DwarfCannoneerShoot.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/CameraShake.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

namespace {

// Searches all objects of the template, not just its root, and isA lets derived types count too.
bool carries(const ObjectTemplate& t, const TypeInfo& kind) {
  for (const auto& o : t.objects())
    for (const auto& c : o.components)
      if (c.type && c.type->isA(kind)) return true;
  return false;
}

// What one scene's pools hold, and whether it can shake its camera.
struct SceneShots {
  std::set<std::string> keys;  // tags of pooled templates
  std::vector<std::pair<std::string, std::string>> needs;  // pooled shooters and their keys
  std::vector<const ObjectTemplate*> balls;  // pooled cannon ball templates
  bool shake = false;
};

}  // namespace

std::vector<std::string> RangedShotCheck::warnings(Content& content) {
  std::vector<std::string> out;
  std::map<std::string, SceneShots> scenes;
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    const auto* ball = g.getComponent<DwarfCannoneerProjectileController>();
    // Written as a negated test so that a speed that is not a number is caught as well.
    if (ball && !(ball->_speed > 0))
      out.push_back(where + ", object " + BuiltTrees::path(g) +
                    ": its cannon ball has a speed of 0 or less, so it is put away unfired");
    // Matches "scene " only at the very start. Templates stop here, since what is pooled together
    // is a question for a whole scene.
    if (where.rfind("scene ", 0) != 0) return;
    SceneShots& s = scenes[where];
    s.shake |= g.getComponent<CameraShake>() != nullptr;
    const auto* pool = g.getComponent<ObjectPooler>();
    if (!pool) return;
    for (const auto& item : pool->_itemsToPool) {
      const ObjectTemplate* t = item._objectToPool;
      if (!t) continue;
      // The key is the tag on the template's root; tags on objects below it do not count.
      s.keys.insert(t->root().tag);
      if (carries(*t, ArcherShoot::staticType())) s.needs.push_back({t->name(), "ArcherProjectile"});
      if (carries(*t, DwarfCannoneerShoot::staticType())) s.needs.push_back({t->name(), "DwarfCannoneerProjectile"});
      if (carries(*t, DwarfCannoneerProjectileController::staticType())) s.balls.push_back(t);
    }
  });
  for (const auto& [where, s] : scenes) {
    for (const auto& [shooter, key] : s.needs) {
      // The pools of a scene are taken together, so a shooter in one pool is satisfied by a
      // projectile in another.
      if (!s.keys.count(key))
        out.push_back(where + ": it pools " + shooter + " but nothing tagged \"" + key + "\", so every shot is skipped");
    }
    // Each pooled ball template gets its own line; a scene without balls needs no CameraShake.
    if (!s.shake)
      for (const ObjectTemplate* t : s.balls)
        out.push_back(where + ": it pools " + t->name() + " but has no CameraShake, so its blasts shake nothing");
  }
  return out;
}

}  // namespace sw
