#include "platform/input/game_controller.h"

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
}

GameController::GameController(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddPhaseHook(FramePhase::Input, [this](float) { SampleFrame(); });
}

GameController::~GameController() {
  engine_.RemovePhaseHook(hook_);
}

void GameController::SampleFrame() {
  for (auto& d : devices_) {
    d->Sample();
    // The last device in the list that is being used wins; a device at rest
    // never takes over from one in use.
    if (SqrMagnitude(d->LeftStick()) > 0) active_ = d.get();
  }
}

}  // namespace engine
