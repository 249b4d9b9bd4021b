/*
 * Looks the camera up once on creation, then lines the object up with it in each late update.
 */
#include "game/presentation/UIBillBoard.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/presentation/OnceWarnings.h"

namespace sw {

Transform* UIBillBoard::cam() const {
  GameObject* g = cam_.get();
  return g ? &g->transform() : nullptr;
}

void UIBillBoard::onCreate() {
  cam_ = world().findWithTag("MainCamera");
  if (!cam_) OnceWarnings::warn(world(), "UIBillBoard: no \"MainCamera\" to face; bars and labels keep their turn");
}

void UIBillBoard::onLateUpdate() {
  Transform* c = cam();
  if (!c) return;
  // The target lies along the camera's view, not at the camera, so all labels stay parallel: from
  // (2,0,5) with forward (0,0,1) it is (2,0,6).
  transform().lookAt(transform().position() + c->forward());
}

SW_REGISTER(UIBillBoard, Behaviour) {}

}  // namespace sw
