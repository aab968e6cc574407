#pragma once
// The game-controller abstraction: input devices that each report a left
// stick, and the one active device whose stick the game reads.
//
// Devices are sampled once per frame, in the frame's input phase, after the
// Pointer has sampled its touches, so a device that reads touches (the
// on-screen stick) sees the current frame's. Stick values are in [-1, 1] per
// axis, x to the right and y up (away from the player), with length at most 1.
//
// The active device is the one used last: a device becomes active in the frame
// its stick leaves rest (goes from zero to non-zero), so pressing a key while a
// gamepad is held hands control to the keyboard whatever the order the devices
// were added in. When the active device is at rest, a device still in use takes
// over again. Among devices that start in the same frame, the one added last
// wins. Before any input the active device is the first one added.
//
// The launch button: devices with a button that confirms (Space or Return on the
// keyboard, a gamepad's south button) report it held; the controller turns that
// into a press edge, GetLaunchDown, true in the one frame in which any device's
// button went down while no device's was held. Aim: the active device's
// horizontal stick, unless that device is driven by the pointer (the on-screen
// stick), whose drags the pointer's own readers already see.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual std::string_view Name() const = 0;
  // Reads the device's state for this frame.
  virtual void Sample() {}
  virtual Vector2 LeftStick() const = 0;
  // Whether the device's confirm button is held this frame; devices without one never hold it.
  virtual bool LaunchHeld() const { return false; }
  // Whether the stick follows the primary pointer (so its movement is a drag the game sees too).
  virtual bool FollowsPointer() const { return false; }
};

// A stick whose value is set from outside: the headless autopilot and tests.
// Values are clamped to the unit circle.
class VirtualStick final : public InputDevice {
 public:
  explicit VirtualStick(std::string name = "virtual stick") : name_(std::move(name)) {}
  std::string_view Name() const override { return name_; }
  Vector2 LeftStick() const override { return stick_; }
  void SetStick(Vector2 value);

 private:
  std::string name_;
  Vector2 stick_{0, 0};
};

enum class Key { Left, Right, Up, Down, A, D, W, S, Space, Return };

// Arrow keys and WASD as a stick, Space and Return as the launch button. The
// host reports key changes; a diagonal gives a unit-length stick, and opposite
// keys cancel.
class KeyboardStick final : public InputDevice {
 public:
  std::string_view Name() const override { return "keyboard"; }
  void SetKey(Key key, bool down);
  void Sample() override;
  Vector2 LeftStick() const override { return stick_; }
  bool LaunchHeld() const override { return launch_; }

 private:
  bool down_[10] = {};
  Vector2 stick_{0, 0};
  bool launch_ = false;
};

class GameController final : public EngineSystem {
 public:
  explicit GameController(Engine& engine);
  ~GameController() override;
  static GameController& Of(Engine& engine) { return engine.System<GameController>(); }

  // Adds a device owned by the controller and returns it.
  template <class T, class... Args>
  T& AddDevice(Args&&... args) {
    auto device = std::make_unique<T>(std::forward<Args>(args)...);
    T& d = *device;
    devices_.push_back(Entry{std::move(device), false});
    if (!active_) active_ = &d;
    return d;
  }
  // Destroys a device added here (a host that goes away takes its devices with it). The active
  // device falls back to the first one left, or none. A device not owned here is ignored.
  void RemoveDevice(const InputDevice& device);
  int DeviceCount() const { return static_cast<int>(devices_.size()); }

  // The active device; nullptr while there is none.
  const InputDevice* ActiveDevice() const { return active_; }
  // The active device's stick, or zero without a device.
  Vector2 LeftStick() const { return active_ ? active_->LeftStick() : Vector2(0, 0); }
  // The active device's horizontal stick in [-1, 1], or 0 when it follows the pointer (or there
  // is none): what turns a runner on a spring besides the pointer's drag.
  float AimAxis() const;
  // A device's launch button went down this frame (and none was held the frame before).
  bool GetLaunchDown() const { return launchDown_; }
  // Some device holds its launch button.
  bool GetLaunch() const { return launchHeld_; }

  // The input phase of a frame: samples every device and picks the active one.
  void SampleFrame();

 private:
  Engine& engine_;
  int hook_ = 0;
  struct Entry {
    std::unique_ptr<InputDevice> device;
    bool inUse = false;  // its stick was non-zero at the last sample
  };
  std::vector<Entry> devices_;
  InputDevice* active_ = nullptr;
  bool launchHeld_ = false;
  bool launchDown_ = false;
};

}  // namespace engine
