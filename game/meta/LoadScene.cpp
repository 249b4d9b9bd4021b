/*
 * Sets the time scale back to 1, then loads the named scene.
 */
#include "game/meta/LoadScene.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

void LoadScene::GoToScene(const std::string& level) {
  world().setTimeScale(1);
  world().loadScene(level);
}

SW_REGISTER(LoadScene, Behaviour) { t.method("GoToScene", &LoadScene::GoToScene); }

}  // namespace sw
