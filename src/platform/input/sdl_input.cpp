/*
 * Translates SDL events into Pointer calls, key states and controller connections, and keeps the
 * Screen's size and density current. Handle does the dispatching: mouse positions go through
 * ToPixels, fingers through FingerFor for a small id, and keys through KeyFor. Both conversions
 * read the Screen, so a size change has to be handled before the input measured against it. The
 * stick devices are reached through pointers obtained from the GameController, which the
 * destructor uses again to remove them.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/game_controller.h"
#include "platform/input/gamepad_stick.h"
#include "platform/input/pointer.h"

namespace engine {

namespace {

// Writes key only when it returns true; Handle passes an uninitialised one and relies on that.
bool KeyFor(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_LEFT:
      key = Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      key = Key::Right;
      return true;
    case SDL_SCANCODE_UP:
      key = Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      key = Key::Down;
      return true;
    case SDL_SCANCODE_A:
      key = Key::A;
      return true;
    case SDL_SCANCODE_D:
      key = Key::D;
      return true;
    case SDL_SCANCODE_W:
      key = Key::W;
      return true;
    case SDL_SCANCODE_S:
      key = Key::S;
      return true;
    case SDL_SCANCODE_SPACE:
      key = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      key = Key::Return;
      return true;
    default:
      return false;
  }
}

// Has to contain every key KeyFor can produce: one missing here would stay pressed after the
// window loses focus.
constexpr Key kAllKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down,  Key::A,
                            Key::D,    Key::W,     Key::S,  Key::Space, Key::Return};

}  // namespace

SdlInput::SdlInput(Engine& engine)
    : engine_(engine), pointer_(Pointer::Of(engine)), screen_(Screen::Of(engine)) {
  GameController& controller = GameController::Of(engine_);
  keyboard_ = &controller.AddDevice<KeyboardStick>();
  gamepad_ = &controller.AddDevice<GamepadStick>();
  // Controllers plugged in before we existed were announced to whoever polled then.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      gamepad_->Open(i);
  }
}

SdlInput::~SdlInput() {
  // Looked up again and checked, so removal is skipped when the engine has no GameController to
  // offer.
  if (auto* controller = engine_.FindSystem<GameController>()) {
    controller->RemoveDevice(*gamepad_);
    controller->RemoveDevice(*keyboard_);
  }
}

// Displays scale both axes alike, so the width alone gives the density.
void SdlInput::SetWindowSize(int windowWidth, int /*windowHeight*/, int pixelWidth, int pixelHeight) {
  // The size goes first because the density is computed from the width read back from the Screen.
  // A window 800 points wide with 1600 pixels gives 2; the max keeps a zero window width from
  // dividing by zero.
  screen_.SetSize(pixelWidth, pixelHeight);
  screen_.SetDensity(static_cast<float>(screen_.Width()) / static_cast<float>(std::max(windowWidth, 1)));
}

void SdlInput::ReadWindowSize(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  SetWindowSize(w, h, pw, ph);
}

// With density 2 and a screen 1200 pixels high, the mouse at (100, 50) becomes (200, 1100).
Vector2 SdlInput::ToPixels(float x, float y) const {
  const float density = screen_.Density();
  return {x * density, static_cast<float>(screen_.Height()) - y * density};
}

// Returns the id already mapped to this finger, or -1 for an unknown one unless allocate is set.
// The search is linear from 1: with 1 and 3 taken, the new finger gets 2.
int SdlInput::FingerFor(int64_t touchId, int64_t fingerId, bool allocate) {
  const auto key = std::make_pair(touchId, fingerId);
  if (const auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = Pointer::kMouseFingerId + 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
    ++id;
  fingers_.emplace(key, id);
  return id;
}

// The mouse lifts where it last was, since no position comes with losing focus. Finger contacts
// and their ids are left as they are.
void SdlInput::ReleaseAll() {
  pointer_.Release();
  for (Key k : kAllKeys)
    keyboard_->SetKey(k, false);
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        pointer_.PressAt(ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      } else {
        // Release takes no position, so the move has to come first for the lift to land where the
        // button came up. If the button was not down, this is a hover and Release does nothing.
        pointer_.MoveTo(ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        pointer_.Release();
      }
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      pointer_.MoveTo(ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return;
      // Fingers arrive as fractions of the window, so density plays no part: y 0.25 on a height of
      // 1200 becomes 900.
      const Vector2 position(f.x * static_cast<float>(screen_.Width()),
                             (1.0f - f.y) * static_cast<float>(screen_.Height()));
      const int id = FingerFor(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return;  // a move or lift of a finger that went down before we listened
      if (event.type == SDL_FINGERDOWN) {
        pointer_.BeginTouch(id, position);
      } else if (event.type == SDL_FINGERMOTION) {
        pointer_.MoveTouch(id, position);
      } else {
        pointer_.EndTouch(id, position);
        // The id is free at once, even before the next frame is sampled. A new finger may take it
        // then, and the Pointer lists the old contact as ended before the new one begins.
        fingers_.erase(std::make_pair(f.touchId, f.fingerId));
      }
      return;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      if (KeyFor(event.key.keysym.scancode, key)) keyboard_->SetKey(key, event.type == SDL_KEYDOWN);
      return;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL passes a device index, as in the constructor's loop; for a removed
      // one it passes the joystick instance id. The two numbers are not interchangeable.
      gamepad_->Open(event.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepad_->Close(event.cdevice.which);
      return;

    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED) {
        if (SDL_GetWindowFromID(event.window.windowID)) {
          ReadWindowSize(event.window.windowID);
        } else {
          // With no window to ask, the event's size serves as both points and pixels.
          SetWindowSize(event.window.data1, event.window.data2, event.window.data1, event.window.data2);
        }
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ReleaseAll();
      }
      return;

    default:
      return;
  }
}

}  // namespace engine
