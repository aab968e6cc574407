#pragma once
// Turns SDL's events into the engine's input: the mouse and fingers into the Pointer, arrows and
// WASD into a keyboard stick, game controllers into a gamepad stick, and window size changes into
// the engine's Screen (its size and pixel density). The windowed host feeds it every event it
// polls; tests feed it real SDL events they build.
//
// Coordinates. SDL measures the mouse in window points from the top-left corner and fingers in
// [0, 1] of the window, y down. The Pointer wants pixels of the drawable (which differs from
// points on a high-density display) with y up: a mouse position is scaled by the Screen's
// density and a finger's by the Screen's size, as they stand when the event is handled. The
// sizes come from ReadWindowSize / SetWindowSize or a size-change event; until then the Screen
// is whatever it was (its default density of 1 takes points as pixels).
//
// Mouse: the left button is the Pointer's mouse (press, drag, release; motion without the button
// hovers). Mouse events that SDL makes up from touches are ignored, and so are touches made up
// from the mouse, so one physical contact is never seen twice.
// Fingers: each SDL finger gets the smallest pointer finger id from 1 up that is free, so ids stay
// small and never collide with Pointer::kMouseFingerId; an id is free again once its finger lifts.
// Keys: the physical key positions (scancodes) of the arrows and W, A, S, D, so the letters sit
// under the same fingers on any keyboard layout; Space, Return and the keypad's Enter launch.
// Losing the window's focus releases the mouse button and every key: their release would go to
// another window and never arrive here.
//
// The SdlInput adds its keyboard and gamepad devices to the engine's GameController and removes
// them again when destroyed, so it must not outlive the engine. It opens the controllers that are
// connected when it is made and those SDL reports later; SDL's game-controller subsystem must be
// initialised for that (without it the gamepad simply stays at rest).

#include <cstdint>
#include <map>
#include <utility>

#include "platform/math/math.h"

union SDL_Event;

namespace engine {

class Engine;
class GamepadStick;
class KeyboardStick;
class Pointer;
class Screen;

class SdlInput {
 public:
  explicit SdlInput(Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // One polled event; events that are no input are ignored.
  void Handle(const SDL_Event& event);

  // Window size in points and its drawable in pixels: the drawable becomes the Screen's size and
  // drawable pixels per window point (across) its density.
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // Reads both sizes from the SDL window with that id (SDL_GetWindowID); an unknown id is ignored.
  void ReadWindowSize(uint32_t windowId);

  KeyboardStick& Keyboard() { return *keyboard_; }
  GamepadStick& Gamepad() { return *gamepad_; }

 private:
  // A mouse position in window points to Pointer pixels.
  Vector2 ToPixels(float x, float y) const;
  int FingerFor(int64_t touchId, int64_t fingerId, bool allocate);
  void ReleaseAll();

  Engine& engine_;
  Pointer& pointer_;
  Screen& screen_;
  KeyboardStick* keyboard_ = nullptr;
  GamepadStick* gamepad_ = nullptr;
  std::map<std::pair<int64_t, int64_t>, int> fingers_;  // (SDL touch device, SDL finger) -> id
};

}  // namespace engine
