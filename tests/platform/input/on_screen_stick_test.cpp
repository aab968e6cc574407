#include "platform/input/on_screen_stick.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/game_controller.h"
#include "platform/input/pointer.h"

namespace engine::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 1000 x 2000 screen: radius 120 pixels, the stick starts below y = 1200.
class OnScreenStickTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Of(engine).SetSize(1000, 2000); }
  void Frame() { engine.Step(kFrame); }
  void ExpectStick(Vector2 expected) {
    EXPECT_NEAR(stick.LeftStick().x, expected.x, 1e-5f);
    EXPECT_NEAR(stick.LeftStick().y, expected.y, 1e-5f);
  }

  Engine engine;
  Pointer& pointer = Pointer::Of(engine);
  GameController& controller = GameController::Of(engine);
  OnScreenStick& stick = controller.AddDevice<OnScreenStick>(pointer);
};

TEST_F(OnScreenStickTest, DragFromWhereTheContactWentDown) {
  pointer.BeginTouch(1, {500, 400});
  Frame();  // seen in the frame the touch begins: the pointer samples before the devices
  EXPECT_TRUE(stick.Visible());
  EXPECT_EQ(stick.Centre(), Vector2(500, 400));
  EXPECT_EQ(stick.Knob(), Vector2(500, 400));
  EXPECT_FLOAT_EQ(stick.Radius(), 120);
  ExpectStick({0, 0});

  struct Step {
    Vector2 at;
    Vector2 stick;
    Vector2 knob;
  };
  const Step drags[] = {
      {{500, 700}, {0, 1}, {500, 520}},     // straight up, past the rim
      {{560, 400}, {0.5f, 0}, {560, 400}},  // half a radius to the right
      {{404, 328}, {-0.8f, -0.6f}, {404, 328}},
      {{-1000, 400}, {-1, 0}, {380, 400}},  // the centre stays put however far the drag goes
  };
  for (const Step& s : drags) {
    pointer.MoveTouch(1, s.at);
    Frame();
    ExpectStick(s.stick);
    EXPECT_NEAR(stick.Knob().x, s.knob.x, 1e-3f);
    EXPECT_NEAR(stick.Knob().y, s.knob.y, 1e-3f);
    EXPECT_EQ(stick.Centre(), Vector2(500, 400));
  }
  EXPECT_EQ(controller.ActiveDevice(), &stick);

  pointer.EndTouch(1);
  Frame();
  EXPECT_FALSE(stick.Visible());
  ExpectStick({0, 0});
  EXPECT_EQ(stick.Knob(), stick.Centre());
}

TEST_F(OnScreenStickTest, AContactStartingInTheUpperPartNeverBecomesTheStick) {
  pointer.BeginTouch(1, {500, 1300});
  Frame();
  EXPECT_FALSE(stick.Visible());
  pointer.MoveTouch(1, {500, 200});  // dragged down into the stick's part
  Frame();
  EXPECT_FALSE(stick.Visible());
  ExpectStick({0, 0});
}

TEST_F(OnScreenStickTest, OneContactDrivesItAndTheMouseCounts) {
  pointer.PressAt(300, 300);
  Frame();
  ASSERT_TRUE(stick.Visible());
  pointer.BeginTouch(2, {700, 300});  // a second contact, also low on the screen
  pointer.MoveTo(300, 360);
  Frame();
  EXPECT_EQ(stick.Centre(), Vector2(300, 300));
  ExpectStick({0, 0.5f});

  pointer.Release();
  Frame();
  EXPECT_FALSE(stick.Visible());
  pointer.MoveTouch(2, {700, 600});  // the other contact went down earlier: it does not take over
  Frame();
  EXPECT_FALSE(stick.Visible());
}

TEST_F(OnScreenStickTest, ACancelledTouchLetsGoAndTheRadiusFollowsTheSmallerSide) {
  Screen::Of(engine).SetSize(2000, 1000);  // landscape: the smaller side is the height
  pointer.BeginTouch(1, {100, 100});
  Frame();
  EXPECT_FLOAT_EQ(stick.Radius(), 120);
  pointer.MoveTouch(1, {100, 160});
  Frame();
  ExpectStick({0, 0.5f});
  pointer.CancelTouch(1);
  Frame();
  EXPECT_FALSE(stick.Visible());
  ExpectStick({0, 0});
}

}  // namespace
}  // namespace engine::testing
