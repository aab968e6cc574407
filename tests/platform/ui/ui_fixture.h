#pragma once
// Shared fixture of the interface tests: an engine with a screen of a chosen size, a canvas laid
// out for the 1080 x 1920 reference, and a maker of elements with their layout values.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/pointer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_rect.h"

namespace engine::testing {

struct Layout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
};

inline void ExpectRectNear(UiRect actual, UiRect expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.width, expected.width, tolerance) << "width";
  EXPECT_NEAR(actual.height, expected.height, tolerance) << "height";
}

inline void ExpectVec2Near(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

class UiTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  Scene& scene() { return engine.GetScene(); }
  void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }

  // A canvas for the reference resolution on a screen of `pixels`.
  Canvas& MakeCanvas(Vector2 pixels = {1080, 1920}, std::string_view name = "canvas") {
    screen.SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    return CreateCanvas(scene(), name);
  }

  RectTransform& Element(GameObject& parent, std::string_view name, const Layout& layout = {}) {
    RectTransform& rect = CreateUiObject(parent, name);
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.sizeDelta);
    rect.SetAnchoredPosition(layout.anchoredPosition);
    return rect;
  }
  RectTransform& Element(Component& parent, std::string_view name, const Layout& layout = {}) {
    return Element(parent.gameObject(), name, layout);
  }

  Engine engine;
  Pointer& pointer = Pointer::Of(engine);
  Screen& screen = Screen::Of(engine);
};

}  // namespace engine::testing
