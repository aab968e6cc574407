#pragma once
// TutorialManager: the prompt panel on the screen canvas: a tinted container with an animated hand
// and a label. It shows one of five prompts, each with its animator state and default text, and
// hides again. The race director's show- and hide-tutorial channels and the launch tutorial drive
// it; the launch tutorial sets its own text after showing.
//
// The panel's object carries the CanvasGroup, the Animator that plays the gesture states and the
// TweenAnimation that makes the panel appear (give it playOnEnable = false and a fade of the group
// to 1: Hide leaves the group's alpha at 0, and only the restarted animation brings it back).
// Below it: the child "Container" (a RectTransform with an Image, the tinted backing) with the
// text label at "Container/Label", and a Button somewhere below the object, the tap area.
// Everything is taken in Start; a missing part is a misuse of the template.

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Velmora::Widgets {

class TutorialManager : public engine::Component {
 public:
  enum class TUTORIAL_TYPE { TAP = 0, MOVE = 1, SWIPE_UP = 2, SWIPE_DOWN = 3, SWIPE_LEFT = 4 };

  // The animator state and the default label of a type; false for a number outside the five.
  static bool Describe(TUTORIAL_TYPE type, const char*& state, const char*& text);

  TUTORIAL_TYPE type = TUTORIAL_TYPE::TAP;   // the prompt Show presents
  bool updateSize = false;                   // resize the container at start
  float offsetHeight = 0;                    // canvas units added to the container's y at start
  float panelHeight = 280;                   // inset of the container's top and bottom at start
  engine::Color background{0, 0, 0, 0.25f};  // tint of the container's image
  // Taken at start: whatever is set before is replaced.
  engine::Handle<engine::Button> tapArea;
  engine::Handle<engine::CanvasGroup> group;
  engine::Handle<engine::RectTransform> container;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::TweenAnimation> tween;

  void Start() override;
  void ChageType(TUTORIAL_TYPE newType) { type = newType; }
  // For a known type: its animator state and label text. For any type: the container and the tap
  // area shown, the appear animation restarted from its beginning (delay included).
  void Show();
  // Container and tap area hidden, the group's alpha 0, the animator stopped.
  void Hide();
  void SetLabelText(const std::string& text);
  // Whether the container is shown (what Show and Hide switch).
  bool IsShown() const;
};

}  // namespace Velmora::Widgets
