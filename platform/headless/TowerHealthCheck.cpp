/*
 * Visits the built objects and reports those whose tag or layer marks them as a tower to hit but
 * that have no TowerHealth, and health components lacking their bar.
 */
#include "platform/headless/TowerHealthCheck.h"

#include "game/towers/TowerHealth.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

std::vector<std::string> TowerHealthCheck::warnings(Content& content) {
  std::vector<std::string> out;
  // A negative result switches the layer test off below. The tag is tested first, so an object
  // matching both gets one line.
  const int towerLayer = content.layers().layer("Tower");
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    const auto* health = g.getComponent<TowerHealth>();
    if (g.compareTag("DamageableTower") && !health)
      out.push_back(where + ", object " + BuiltTrees::path(g) +
                    ": it is tagged DamageableTower but has no TowerHealth, so hits on it are skipped");
    else if (towerLayer >= 0 && g.layer() == towerLayer && !health)
      out.push_back(where + ", object " + BuiltTrees::path(g) +
                    ": it is on the layer Tower but has no TowerHealth, so blasts on it are skipped");
    if (health && health->IHaveAHealthBar && !health->healthBar)
      out.push_back(where + ", object " + BuiltTrees::path(g) + ": its TowerHealth shows a health bar but has none");
  });
  return out;
}

}  // namespace sw
