#pragma once
// TutorialTapPoint: a pointer image on the screen canvas placed over a point of the world, faded
// in and out, stepping through a list of animator states and label texts one step per call.
//
// The pointer is placed once per ShowHand (it does not follow the point afterwards): the main
// camera projects the point and the pointer's world position (screen pixels below an overlay
// canvas) becomes that point plus `offset`. Fades take 0.25 seconds of game time.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Velmora {

class TutorialTapPoint : public engine::Component {
 public:
  engine::Handle<engine::GameObject> tutorial_position;  // its transform is the world point; required
  engine::Handle<engine::RectTransform> pointer;         // carries the Image that fades; required
  engine::Handle<engine::Text> label;                    // the step's text; required
  engine::Vector3 offset{0, 0, 0};                       // pixels added to the projected point
  std::vector<std::string> animations;                   // animator states, one per step
  std::vector<std::string> labels;                       // label texts, one per step
  int32_t index = 0;                                     // the next step; only grows

  void ShowHand();
  void HideHand();
  // Plays animations[index] on this object's animator and moves on; nothing once they are used up.
  void ContinueTutorial();
  // The label's text := labels[index]. Past the end of labels the text is left as it is (the
  // panel has no text for a step it was not given).
  void SetLabel();

  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

}  // namespace Velmora
