#include "platform/input/game_controller.h"

#include <algorithm>

#include "platform/input/pointer.h"

namespace engine {

void VirtualStick::SetStick(Vector2 value) {
  stick_ = SqrMagnitude(value) > 1 ? Normalized(value) : value;
}

void KeyboardStick::SetKey(Key key, bool down) {
  down_[static_cast<int>(key)] = down;
}

void KeyboardStick::Sample() {
  auto held = [this](Key a, Key b) { return down_[static_cast<int>(a)] || down_[static_cast<int>(b)]; };
  const float x = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  const float y = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  stick_ = Normalized(Vector2(x, y));
  launch_ = down_[static_cast<int>(Key::Space)] || down_[static_cast<int>(Key::Return)];
}

float GameController::AimAxis() const {
  if (!active_ || active_->FollowsPointer()) return 0;
  return active_->LeftStick().x;
}

GameController::GameController(Engine& engine) : engine_(engine) {
  // Hooks of a phase run in the order they were added: making the pointer first puts its
  // sampling ahead of ours, so devices that read touches never lag a frame behind them.
  Pointer::Of(engine_);
  hook_ = engine_.AddPhaseHook(FramePhase::Input, [this](float) { SampleFrame(); });
}

GameController::~GameController() {
  engine_.RemovePhaseHook(hook_);
}

void GameController::RemoveDevice(const InputDevice& device) {
  const auto it = std::find_if(devices_.begin(), devices_.end(),
                               [&device](const Entry& e) { return e.device.get() == &device; });
  if (it == devices_.end()) return;
  devices_.erase(it);
  if (active_ == &device) active_ = devices_.empty() ? nullptr : devices_.front().device.get();
}

void GameController::SampleFrame() {
  InputDevice* started = nullptr;  // the last device whose stick left rest this frame
  InputDevice* inUse = nullptr;    // the last device whose stick is off rest
  bool launch = false;
  for (Entry& e : devices_) {
    e.device->Sample();
    launch = launch || e.device->LaunchHeld();
    const bool wasInUse = e.inUse;
    e.inUse = SqrMagnitude(e.device->LeftStick()) > 0;
    if (e.inUse) inUse = e.device.get();
    if (e.inUse && !wasInUse) started = e.device.get();
  }
  launchDown_ = launch && !launchHeld_;
  launchHeld_ = launch;
  if (started) {
    active_ = started;
  } else if (inUse && active_ && SqrMagnitude(active_->LeftStick()) == 0) {
    // Nothing new, but the active device was let go while another is still held.
    active_ = inUse;
  }
}

}  // namespace engine
