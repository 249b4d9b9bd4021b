/*
 * Walks the built objects and asks BuyTowerButton for the fault of each ground square and each buy
 * button, turning every non-empty answer into a warning.
 */
#include "platform/headless/BuildCheck.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/towers/BuyTowerButton.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

std::vector<std::string> BuildCheck::warnings(Content& content) {
  std::vector<std::string> out;
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) {
    std::string at = where + ", object " + BuiltTrees::path(g);
    // The two tests are independent. An empty answer means no fault, and a tagged object without a
    // collider is passed over.
    if (g.compareTag("Ground") && g.getComponent<Collider>())
      if (std::string why = BuyTowerButton::SquareFault(g); !why.empty())
        out.push_back(at + ": " + why + "; buys on it are refused");
    if (const auto* buy = g.getComponent<BuyTowerButton>())
      if (std::string why = BuyTowerButton::TemplateFault(buy->BoundTemplate()); !why.empty())
        out.push_back(at + ": " + why + "; its buys are refused");
  });
  return out;
}

}  // namespace sw
