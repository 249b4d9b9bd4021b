#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sw {

// The far end of a reference from outside a scene (from a data asset) to one of its objects. The
// loader fills it each time that scene is built; it reads as nothing once the scene is gone, and
// before it ever loaded.
struct SceneAnchor {
  Ref<GameObject> object;
};

}  // namespace sw
