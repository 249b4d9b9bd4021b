#pragma once
// A tiny screen-space scene for UI tests: a world, its input, a canvas the size of the screen,
// and helpers to place elements and to touch the screen between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ResponseList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRect.h"

namespace sw::test {

// Remembers what was called on it, for wiring response lists and listeners.
class Recorder : public Behaviour {
  SW_TYPE(Recorder)
 public:
  std::vector<std::string> calls;
  void Count() { calls.push_back("count"); }
  void Record(float v) { calls.push_back("value " + std::to_string(v)); }
};

// A response-list call to one of a recorder's operations; `dynamic` takes the event's value.
ResponseList::Call callOn(Recorder& r, const char* method, ArgKind arg, bool dynamic = false);

struct UiFixture : ::testing::Test {
  World world{nullptr};
  Input& input = world.system<Input>();
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;

  void SetUp() override {
    input.setScreenSize({1920, 1080});
    canvasObj = &world.createObject("Canvas");
    canvas = &canvasObj->addComponent<Canvas>();
    canvas->referenceResolution = {1920, 1080};
    canvasObj->addComponent<UIRect>();
  }

  // An element in `parent` (the canvas by default) with anchors, pivot, position and size.
  UIRect& element(const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                  GameObject* parent = nullptr, Vec2 pivot = {0.5f, 0.5f}) {
    auto& g = world.createObject(name, &(parent ? parent : canvasObj)->transform());
    auto& r = g.addComponent<UIRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    r.pivot = pivot;
    return r;
  }

  void frame() { world.step(1.0f / 60); }
  void tap(int id, Vec2 p) {
    input.pointerDown(id, p);
    input.pointerUp(id, p);
    frame();
  }
  void swipe(int id, Vec2 from, Vec2 to, int steps = 4) {
    input.pointerDown(id, from);
    for (int i = 1; i <= steps; ++i) input.pointerMove(id, from + (to - from) * (float(i) / steps));
    input.pointerUp(id, to);
    frame();
  }
};

}  // namespace sw::test
