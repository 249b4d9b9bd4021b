#include "platform/headless/BuildCheck.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/towers/ActiveEnviromentSquare.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/SetAreaUnbuildable.h"
#include "game/towers/TowerHealth.h"
#include "game/towers/TowersDefault.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

namespace {
bool has(const ObjectTemplate& t, const TypeInfo& kind) {
  for (auto& c : t.root().components)
    if (c.type && c.type->isA(kind)) return true;
  return false;
}
}  // namespace

std::vector<std::string> BuildCheck::warnings(Content& content) {
  std::vector<std::string> out;
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    std::string at = where + ", object " + BuiltTrees::path(g);
    if (g.compareTag("Ground") && g.getComponent<Collider>() &&
        (!g.getComponent<SetAreaUnbuildable>() || !g.getComponent<ActiveEnviromentSquare>()))
      out.push_back(at + ": a ground square without SetAreaUnbuildable and ActiveEnviromentSquare; buys on it are refused");
    const auto* buy = g.getComponent<BuyTowerButton>();
    if (!buy) return;
    const ObjectTemplate* t = buy->BoundTemplate();
    if (!t)
      out.push_back(at + ": its button's click builds no tower template");
    else if (!has(*t, TowersDefault::staticType()) || !has(*t, TowerHealth::staticType()))
      out.push_back(at + ": template " + t->name() + " lacks a tower kind or TowerHealth; buys of it are refused");
  });
  return out;
}

}  // namespace sw
