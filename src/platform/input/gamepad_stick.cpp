/*
 * Merges the open SDL controllers into one stick value and one launch flag. Open and Close
 * maintain a list of instance ids, and Sample looks each id up in SDL again, so no controller
 * pointer is kept between frames. Each pad's reading is shaped before the pads are compared.
 */
#include "platform/input/gamepad_stick.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// SDL's axes span [-32768, 32767]; dividing by the positive end makes full tilt exactly 1 both
// ways once clamped.
float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f, 1.0f);
}

bool Held(SDL_GameController* pad, SDL_GameControllerButton button) {
  return SDL_GameControllerGetButton(pad, button) != 0;
}

Vector2 ReadPad(SDL_GameController* pad) {
  const float dx = (Held(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
                   (Held(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f);
  const float dy = (Held(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) -
                   (Held(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
  // Tested apart from dx and dy, because left and right held together give dx = 0 yet must still
  // keep the stick from being read.
  const bool dpadHeld =
      Held(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || Held(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
      Held(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || Held(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  if (dpadHeld) return Normalized(Vector2(dx, dy));
  const Vector2 raw(AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY));
  return GamepadStick::ShapeStick(raw);
}

}  // namespace

GamepadStick::~GamepadStick() {
  CloseAll();
}

// With a dead zone of 0.2, raw (0.6, 0) has shaped length 0.4 / 0.8 = 0.5 and gives (0.5, 0). A
// corner such as (1, 1) is longer than 1, so the min caps it to unit length. The early return also
// keeps a zero length out of the division.
Vector2 GamepadStick::ShapeStick(Vector2 raw) {
  const float length = Magnitude(raw);
  if (length <= kDeadZone) return {0, 0};
  const float shaped = std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
  return raw * (shaped / length);
}

bool GamepadStick::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return false;
  const int id = static_cast<int>(SDL_JoystickGetDeviceInstanceID(deviceIndex));
  if (id < 0) return false;
  // A second SDL open would raise its count, which the single close in Close would not balance.
  if (std::find(instanceIds_.begin(), instanceIds_.end(), id) != instanceIds_.end()) return true;
  if (!SDL_GameControllerOpen(deviceIndex)) return false;
  instanceIds_.push_back(id);
  return true;
}

void GamepadStick::Close(int instanceId) {
  const auto it = std::find(instanceIds_.begin(), instanceIds_.end(), instanceId);
  if (it == instanceIds_.end()) return;
  // SDL counts opens per controller; ours is the one taken in Open. After SDL has shut down the
  // lookup finds nothing and closing null is a no-op.
  SDL_GameControllerClose(SDL_GameControllerFromInstanceID(instanceId));
  instanceIds_.erase(it);
}

void GamepadStick::CloseAll() {
  // Close erases the id it is given, so the list shrinks on each pass.
  while (!instanceIds_.empty())
    Close(instanceIds_.back());
  stick_ = {0, 0};
  launch_ = false;
}

void GamepadStick::Sample() {
  stick_ = {0, 0};
  launch_ = false;
  for (int id : instanceIds_) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
    if (!pad) continue;
    launch_ = launch_ || Held(pad, SDL_CONTROLLER_BUTTON_A);
    const Vector2 value = ReadPad(pad);
    // Strictly greater, so on a tie the pad opened earlier keeps the stick.
    if (SqrMagnitude(value) > SqrMagnitude(stick_)) stick_ = value;
  }
}

}  // namespace engine
