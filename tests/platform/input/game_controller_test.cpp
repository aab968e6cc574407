/*
 * Covers the controller with no device and with two kinds of device, then the two sticks on their
 * own. Controller tests set input, step the engine and read the result; the stick tests need no
 * engine.
 */
#include "platform/input/game_controller.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GameController, NoDeviceGivesAZeroStick) {
  Engine engine;
  engine.Step(0.02f);
  EXPECT_EQ(GameController::Of(engine).ActiveDevice(), nullptr);
  EXPECT_EQ(GameController::Of(engine).LeftStick(), Vector2(0, 0));
}

TEST(GameController, DeviceLastInUseBecomesActiveAndARestingOneNeverTakesOver) {
  Engine engine;
  GameController& controller = GameController::Of(engine);
  KeyboardStick& keys = controller.AddDevice<KeyboardStick>();
  VirtualStick& stick = controller.AddDevice<VirtualStick>();
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &keys);  // the first added, before any input

  stick.SetStick({0.5f, 0});
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &stick);
  EXPECT_EQ(controller.LeftStick(), Vector2(0.5f, 0));

  // Both changes land in one step: W starts just as the virtual stick comes to rest.
  keys.SetKey(Key::W, true);
  stick.SetStick({0, 0});
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &keys);
  keys.SetKey(Key::W, false);
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &keys);  // released, but nothing else is in use
  EXPECT_EQ(controller.LeftStick(), Vector2(0, 0));
}

TEST(KeyboardStick, ArrowsAndLettersMakeAUnitStick) {
  struct Case {
    std::vector<Key> held;
    Vector2 stick;
  };
  // 1 / sqrt(2), each part of a unit diagonal: W and D add up to {1, 1}, whose length 1.414 is
  // brought back to 1.
  const float d = 0.70710677f;
  const std::vector<Case> cases = {
      {{}, {0, 0}},
      {{Key::Up}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::Left}, {-1, 0}},
      {{Key::D}, {1, 0}},
      {{Key::W, Key::D}, {d, d}},
      {{Key::Left, Key::Down}, {-d, -d}},
      {{Key::Left, Key::Right}, {0, 0}},  // opposite keys cancel
      {{Key::Left, Key::A}, {-1, 0}},     // an arrow and its letter are one direction
  };
  for (const Case& c : cases) {
    KeyboardStick keys;
    for (Key k : c.held)
      keys.SetKey(k, true);
    // No engine steps this stick, so it is sampled by hand before reading.
    keys.Sample();
    EXPECT_NEAR(keys.LeftStick().x, c.stick.x, 1e-6f);
    EXPECT_NEAR(keys.LeftStick().y, c.stick.y, 1e-6f);
  }
}

TEST(VirtualStick, ValuesAreKeptInsideTheUnitCircle) {
  VirtualStick stick;
  // Length 5, so both parts are divided by 5, giving {0.6, 0.8}. Clamping each axis alone would
  // give {1, 1} and turn the direction.
  stick.SetStick({3, 4});
  EXPECT_NEAR(Magnitude(stick.LeftStick()), 1, 1e-6f);
  EXPECT_NEAR(stick.LeftStick().x, 0.6f, 1e-6f);
  // Length 0.5 is inside the circle, so the value comes back unscaled and can be compared exactly.
  stick.SetStick({0.3f, -0.4f});
  EXPECT_EQ(stick.LeftStick(), Vector2(0.3f, -0.4f));
}

}  // namespace
}  // namespace engine
