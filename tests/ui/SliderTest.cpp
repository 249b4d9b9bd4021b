/*
 * Drives a slider through its setters and through pointer input, on a 400-wide track with a range
 * of 0 to 10. A listener appends each raised value to a shared list, which separates real changes
 * from calls that leave the value alone or set it silently. The fill's right anchor must follow
 * the normalised value. Pointer events are followed by a frame before results are read.
 */
#include "UiFixture.h"
#include "engine/ui/Slider.h"

using namespace sw;
using namespace sw::test;

namespace {

struct SliderTest : UiFixture {
  Slider* slider = nullptr;
  UIRect* fill = nullptr;
  std::vector<float> changes;

  void SetUp() override {
    UiFixture::SetUp();
    // The track runs from x 100 to 500.
    auto& track = element("Volume", {0, 0}, {0, 0}, {100, 100}, {400, 40}, nullptr, {0, 0});
    fill = &element("Fill", {0, 0}, {1, 1}, {}, {}, &track.gameObject());
    auto s = std::make_unique<Slider>();
    s->setMaxValue(10);
    // The maximum is set first because setValue clamps to the range in force at the call.
    s->setValue(5);
    s->fillRect = fill;
    slider = static_cast<Slider*>(&track.gameObject().addComponent(std::move(s)));
    // Listening starts after the initial value is set, so that value is not recorded.
    slider->addListener([this](float v) { changes.push_back(v); });
  }
};

TEST_F(SliderTest, ReportsOnlyRealChangesAndKeepsTheValueInRange) {
  EXPECT_EQ(fill->anchorMax.x, 0.5f);
  struct Step {
    const char* what;
    std::function<void(Slider&)> act;
    float value;
    std::vector<float> raised;
  } steps[] = {
      {"same value", [](Slider& s) { s.setValue(5); }, 5, {}},
      {"new value", [](Slider& s) { s.setValue(7); }, 7, {7}},
      {"above the range", [](Slider& s) { s.setValue(20); }, 10, {10}},
      {"above again: still the maximum", [](Slider& s) { s.setValue(30); }, 10, {}},
      {"below the range", [](Slider& s) { s.setValue(-1); }, 0, {0}},
      {"normalised", [](Slider& s) { s.setNormalizedValue(0.25f); }, 2.5f, {2.5f}},
      {"maximum lowered under the value", [](Slider& s) { s.setMaxValue(2); }, 2, {2}},
      {"maximum raised: value stays", [](Slider& s) { s.setMaxValue(8); }, 2, {}},
      {"minimum raised over the value", [](Slider& s) { s.setMinValue(3); }, 3, {3}},
      {"whole numbers round", [](Slider& s) { s.setWholeNumbers(true), s.setValue(4.6f); }, 5, {5}},
      {"whole numbers: a fraction that rounds to the value", [](Slider& s) { s.setValue(5.2f); }, 5, {}},
      {"silent set", [](Slider& s) { s.setValueSilently(6); }, 6, {}},
  };
  // The steps share one slider, so order matters: each starts from the value and range the last
  // one left.
  for (auto& st : steps) {
    changes.clear();
    st.act(*slider);
    EXPECT_EQ(slider->value(), st.value) << st.what;
    EXPECT_EQ(changes, st.raised) << st.what;
    EXPECT_NEAR(fill->anchorMax.x, slider->normalizedValue(), 1e-6f) << st.what;
  }
  EXPECT_NEAR(slider->normalizedValue(), 0.6f, 1e-6f);  // 6 in [3, 8]
}

TEST_F(SliderTest, DraggingAlongTheTrackSetsTheValue) {
  input.pointerDown(1, {400, 120});  // three quarters along
  frame();
  EXPECT_EQ(slider->value(), 7.5f);
  input.pointerMove(1, {420, 500});  // off the track vertically still follows x
  input.pointerMove(1, {900, 500});  // past the end: the maximum
  frame();
  EXPECT_EQ(slider->value(), 10);
  // Both moves fall within one frame, yet each raises its own value: (420 - 100) / 400 * 10 = 8,
  // then 900 clamps to 10.
  EXPECT_EQ(changes, (std::vector<float>{7.5f, 8, 10}));
  input.pointerUp(1, {900, 500});
  frame();
  EXPECT_NEAR(fill->screenRect().w, 400, 1e-3f);

  changes.clear();
  slider->setInteractable(false);
  // If the slider were interactable, these positions would give 1.25 and 2.5.
  input.pointerDown(1, {150, 120});
  input.pointerMove(1, {200, 120});
  input.pointerUp(1, {200, 120});
  frame();
  EXPECT_EQ(slider->value(), 10);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
