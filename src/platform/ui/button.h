#pragma once
// A button of the interface: reports presses, releases and clicks of the primary pointer, and
// shows its state on an image.
//
// The UI system delivers the pointer (see UiSystem for how hits are found):
// - onPointerDown when the pointer goes down on the button, onPointerUp when the pointer that
//   went down on it goes up, wherever it is then. Both fire whether or not the button is
//   interactable, so a listener that cares checks IsInteractable() itself.
// - onClick on that release when the pointer is over the button again (or still) and the button
//   was interactable both at the press and at the release.
// A button that is disabled or deactivated while pressed loses the press: no onPointerUp and no
// click follow.
//
// Sprite swap (transition SpriteSwap) shows the state on the target image through its
// overrideSprite: disabledSprite while not interactable, pressedSprite while pressed, and the
// image's own sprite otherwise (an empty state sprite also shows the image's own). The
// highlighted and selected sprites are kept with the others but never shown: a touch screen has
// no hover and the game has no keyboard focus. With transition None the image is not touched.
//
// The target image is targetGraphic when set, else the Image on the button's object. A button
// takes hits through a raycast-target image or label on its object or below it; a button whose
// object has no Image takes hits over its own RectTransform's area.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/channel.h"

namespace engine {

class Image;

class Button : public Component {
 public:
  enum class Transition { None, SpriteSwap };
  struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
  };

  Transition transition = Transition::None;
  SpriteState spriteState;
  Handle<Image> targetGraphic;

  CallbackList onClick;
  CallbackList onPointerDown;
  CallbackList onPointerUp;

  // The button's own switch.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own switch and every canvas group above it allow interaction.
  bool IsInteractable() const;
  // The primary pointer went down on this button and has not gone up.
  bool IsPressed() const { return pressed_; }

  Image* TargetImage() const;
  // Applies the sprite-swap state to the target image. The button does so itself when its state
  // changes (interactable, pressed, enabled), and the UI system when the interface's tree changed
  // or a canvas group above the button was switched; code that changes transition, spriteState
  // or targetGraphic of a live button calls it afterwards.
  void RefreshVisual();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  void PointerDown();
  void PointerUp(bool releasedOver);

  bool interactable_ = true;
  bool pressed_ = false;
  bool pressedInteractable_ = false;
};

}  // namespace engine
