#pragma once
// The gamepads' left stick (or d-pad) as one input device.
//
// The SDL input opens a controller when SDL reports it plugged in and closes it when it is pulled
// out; this device then reads every open controller once per frame and reports the one pushed
// furthest, so two pads in one hand-over never fight, and the south button of any. Each pad gives:
//   - the d-pad, while any of its directions is held: a unit vector (a diagonal is normalised,
//     opposite directions cancel); it wins over the stick, whose rest position may drift;
//   - otherwise the left stick with a radial dead zone of kDeadZone: inside it the stick reads
//     zero, outside it the length is rescaled so it grows from 0 at the dead zone's edge to 1
//     at full tilt, keeping the direction. SDL's y axis points down; here y is up.
//
// Controllers are named by SDL's ids as plain ints (a device index when opening, an instance id
// otherwise), so no SDL type leaks into the header. SDL's game-controller subsystem must be
// initialised while controllers are open; closing after SDL has shut down is harmless.

#include <string_view>
#include <vector>

#include "platform/input/game_controller.h"

namespace engine {

class GamepadStick final : public InputDevice {
 public:
  // Fraction of full tilt that reads as rest: worn sticks rarely centre better than this.
  static constexpr float kDeadZone = 0.2f;

  GamepadStick() = default;
  ~GamepadStick() override;
  GamepadStick(const GamepadStick&) = delete;
  GamepadStick& operator=(const GamepadStick&) = delete;

  std::string_view Name() const override { return "gamepad"; }

  // Opens the controller at SDL's device index (as in a device-added event). False when that
  // joystick is no game controller or cannot be opened. Opening one already open does nothing.
  bool Open(int deviceIndex);
  // Closes the controller with SDL's instance id (as in a device-removed event); an id not open
  // here is ignored.
  void Close(int instanceId);
  void CloseAll();
  int OpenCount() const { return static_cast<int>(instanceIds_.size()); }

  void Sample() override;
  Vector2 LeftStick() const override { return stick_; }
  // The south face button (A on most pads) of any open pad.
  bool LaunchHeld() const override { return launch_; }

  // The dead zone and rescaling applied to a raw stick in [-1, 1] per axis, y up.
  static Vector2 ShapeStick(Vector2 raw);

 private:
  std::vector<int> instanceIds_;
  Vector2 stick_{0, 0};
  bool launch_ = false;
};

}  // namespace engine
