#pragma once
// A floating stick drawn on the screen: the contact that goes down in the lower part of the
// screen places the stick's centre under it, and while that contact stays down the stick points
// from the centre towards it. Lifting (or a cancelled touch) returns the stick to rest and hides
// it. The mouse counts as a contact, as it does in the Pointer's touches.
//
// Geometry, in the Pointer's pixels (y up), on the engine's Screen as it is in each frame:
//   - only a contact that goes down below kActiveHeightFraction of the screen height (measured
//     from the bottom) starts the stick: the upper part stays free for buttons and the game's
//     drags, and a contact that starts there never turns into a stick, wherever it moves later;
//   - the radius is kRadiusFraction of the screen's smaller side, so the stick feels the same in
//     portrait and landscape and on any density;
//   - the value is (position - centre) / radius, clamped to the unit circle: a drag of a radius
//     or more straight up gives (0, 1). The centre stays put; dragging further does not pull it.
// - a contact that goes down where `ignoresAt` says yes (a button of the interface, say) never
//   starts the stick either: the press belongs to what is drawn there.
// One contact drives the stick at a time; other fingers are left to the rest of the game. A
// contact that goes down while the stick is held is ignored by it, even after the first lifts.
//
// Add it to the GameController (AddDevice<OnScreenStick>(Pointer::Of(engine))): it is sampled in
// the input phase after the Pointer, so Visible / Centre / Knob / Radius describe the current
// frame for whoever draws it. The Pointer and the Screen of the pointer's engine must outlive it
// (all three belong to the same engine).

#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/screen.h"
#include "platform/input/game_controller.h"

namespace engine {

class Pointer;

class OnScreenStick final : public InputDevice {
 public:
  static constexpr float kActiveHeightFraction = 0.6f;
  static constexpr float kRadiusFraction = 0.12f;

  explicit OnScreenStick(const Pointer& pointer);

  // Screen points (pixels, y up) where a contact going down must not start the stick; empty:
  // none. Asked once per contact, in the frame it goes down.
  std::function<bool(Vector2)> ignoresAt;

  std::string_view Name() const override { return "on-screen stick"; }
  void Sample() override;
  Vector2 LeftStick() const override { return stick_; }
  bool FollowsPointer() const override { return true; }

  // Whether a contact holds the stick this frame.
  bool Visible() const { return finger_.has_value(); }
  // Where the holding contact went down; where the last one did while hidden.
  Vector2 Centre() const { return centre_; }
  // The knob: the contact's position kept inside the circle; the centre while hidden.
  Vector2 Knob() const { return centre_ + stick_ * radius_; }
  // Pixels, from the current screen size.
  float Radius() const { return radius_; }

 private:
  const Pointer& pointer_;
  const Screen& screen_;
  std::optional<int> finger_;
  Vector2 centre_{0, 0};
  Vector2 stick_{0, 0};
  float radius_ = 1;
};

}  // namespace engine
