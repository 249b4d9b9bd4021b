#include "platform/headless/TowerHealthCheck.h"

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "platform/headless/ObjectPath.h"
#include "game/towers/TowerHealth.h"

namespace sw {

namespace {

void check(Content& content, const ObjectTemplate& tree, const std::string& where, std::vector<std::string>& out) {
  World world(&content);
  for (GameObject* g : tree.build(world)) {
    const auto* health = g->getComponent<TowerHealth>();
    if (g->compareTag("DamageableTower") && !health)
      out.push_back(where + ", object " + objectPath(*g) +
                    ": it is tagged DamageableTower but has no TowerHealth, so hits on it are skipped");
    if (health && health->IHaveAHealthBar && !health->healthBar)
      out.push_back(where + ", object " + objectPath(*g) + ": its TowerHealth shows a health bar but has none");
  }
}

}  // namespace

std::vector<std::string> TowerHealthCheck::warnings(Content& content) {
  std::vector<std::string> out;
  for (const auto& name : content.templateNames())
    if (const ObjectTemplate* t = content.findTemplate(name)) check(content, *t, "template " + name, out);
  for (const auto& name : content.sceneNames()) check(content, content.scene(name), "scene " + name, out);
  return out;
}

}  // namespace sw
