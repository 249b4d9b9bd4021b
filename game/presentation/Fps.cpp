#include "game/presentation/Fps.h"

#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

namespace sw {

void Fps::onCreate() {
  if (targetFrameRate > 0) world().system<App>().setTargetFrameRate(targetFrameRate);
}

void Fps::onUpdate() {
  // Real time: a paused game still draws frames, and its game frame time is 0.
  deltaTime += (world().clock().unscaledDeltaTime() - deltaTime) * 0.1f;
  if (deltaTime <= 0 || !fpsText) return;
  fpsText->setText("FPS: " + std::to_string(static_cast<long>(std::ceil(1.0f / deltaTime))));
}

SW_REGISTER(Fps, Behaviour) {
  t.field("fpsText", &Fps::fpsText).required();
  t.field("targetFrameRate", &Fps::targetFrameRate).range(0, 1000);
}

}  // namespace sw
