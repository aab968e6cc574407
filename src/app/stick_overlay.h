#pragma once
// Shows the on-screen stick where a person's finger holds it: a ring at the
// stick's centre and a knob under the finger, drawn on the interface's canvas
// above everything else, hidden while the stick is at rest.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/on_screen_stick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

class StickOverlay : public engine::Component {
 public:
  const engine::OnScreenStick* stick = nullptr;  // required; owned by the game controller
  engine::Handle<engine::RectTransform> ring;    // sized to the stick's radius
  engine::Handle<engine::RectTransform> knob;

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::Canvas> canvas_;  // the one it draws on, found once
};

// Builds the ring and the knob as the canvas's last children, so they draw on
// top, and the overlay that moves them.
StickOverlay& AddStickOverlay(engine::GameObject& canvas, const engine::OnScreenStick& stick);
