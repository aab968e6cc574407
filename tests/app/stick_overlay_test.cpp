// The on-screen stick as a person sees it: a ring where the finger went down
// and a knob under it, gone when the finger lifts.

#include "app/stick_overlay.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/game_controller.h"
#include "platform/input/pointer.h"
#include "platform/ui/canvas.h"

namespace {

TEST(StickOverlay, RingAtTheCentreKnobUnderTheFingerHiddenAtRest) {
  engine::Engine engine;
  engine::Pointer& pointer = engine::Pointer::Of(engine);
  engine::Screen::Of(engine).SetSize(540, 960);  // half the canvas's reference: a canvas unit is half a pixel
  auto& stick = engine::GameController::Of(engine).AddDevice<engine::OnScreenStick>(pointer);
  engine::GameObject& canvas = engine.GetScene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  StickOverlay& overlay = AddStickOverlay(canvas, stick);
  engine.Step(1.0f / 60);
  EXPECT_FALSE(overlay.ring->gameObject().activeSelf());

  pointer.PressAt(200, 150);
  engine.Step(1.0f / 60);
  pointer.MoveTo(200, 150 + stick.Radius());
  engine.Step(1.0f / 60);
  ASSERT_TRUE(stick.Visible());
  const float scale = canvas.GetComponent<engine::Canvas>()->ScaleFactor();
  EXPECT_TRUE(overlay.ring->gameObject().activeSelf());
  EXPECT_NEAR(overlay.ring->AnchoredPosition().x, 200 / scale, 1e-3f);
  EXPECT_NEAR(overlay.ring->AnchoredPosition().y, 150 / scale, 1e-3f);
  EXPECT_NEAR(overlay.ring->SizeDelta().x, 2 * stick.Radius() / scale, 1e-3f);
  EXPECT_NEAR(overlay.knob->AnchoredPosition().y, (150 + stick.Radius()) / scale, 1e-3f);

  pointer.Release();
  engine.Step(1.0f / 60);
  EXPECT_FALSE(overlay.ring->gameObject().activeSelf());
  EXPECT_FALSE(overlay.knob->gameObject().activeSelf());
}

}  // namespace
