/*
 * Checks which of several sticks counts as active as they start, come to rest and are removed.
 * Sticks are fed with SetStick and judged at the next engine.Step, while a removal shows in
 * ActiveDevice at once, without a step.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/game_controller.h"

namespace engine::testing {
namespace {

TEST(GameControllerDevices, AStickStartedWhileAnotherIsHeldTakesOverWhateverTheOrder) {
  Engine engine;
  GameController& controller = GameController::Of(engine);
  VirtualStick& first = controller.AddDevice<VirtualStick>("first");
  VirtualStick& second = controller.AddDevice<VirtualStick>("second");

  second.SetStick({1, 0});
  engine.Step(0.02f);
  first.SetStick({0, 1});  // added earlier, started later
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &first);
  second.SetStick({0.5f, 0});  // still held, merely moved: not a new start
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &first);

  // With first at rest, the stick still held takes over, and with its latest value: the 0.5 set
  // while it was inactive, not the 1 it started with.
  first.SetStick({0, 0});
  engine.Step(0.02f);
  EXPECT_EQ(controller.ActiveDevice(), &second);
  EXPECT_EQ(controller.LeftStick(), Vector2(0.5f, 0));
}

TEST(GameControllerDevices, RemovingTheActiveDeviceFallsBackToTheFirstLeft) {
  Engine engine;
  GameController& controller = GameController::Of(engine);
  VirtualStick& first = controller.AddDevice<VirtualStick>("first");
  VirtualStick& second = controller.AddDevice<VirtualStick>("second");
  second.SetStick({1, 0});
  engine.Step(0.02f);
  ASSERT_EQ(controller.ActiveDevice(), &second);

  controller.RemoveDevice(second);
  EXPECT_EQ(controller.DeviceCount(), 1);
  EXPECT_EQ(controller.ActiveDevice(), &first);
  // Samples first, which was never tilted; the removed stick's {1, 0} must not linger.
  engine.Step(0.02f);
  EXPECT_EQ(controller.LeftStick(), Vector2(0, 0));

  VirtualStick stranger;
  controller.RemoveDevice(stranger);  // not the controller's: ignored
  EXPECT_EQ(controller.DeviceCount(), 1);
  // Removing the last device leaves null, again without a step.
  controller.RemoveDevice(first);
  EXPECT_EQ(controller.ActiveDevice(), nullptr);
}

}  // namespace
}  // namespace engine::testing
