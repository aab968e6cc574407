#pragma once
// Shifts a button's caption while the button is held, so the button looks pressed. Down and Up
// are bound to the button's pointer down and up; both do nothing while the button is not
// interactable, so a caption whose button turns non-interactable while held stays shifted until
// the next Up on an interactable button.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace Velmora {

class ButtonPressedDisplacement : public engine::Component {
 public:
  int offsetX = 0;                                 // to the right while pressed, local units
  int offsetY = 4;                                 // downwards while pressed, local units
  engine::Handle<engine::RectTransform> textRect;  // the caption (required)
  engine::Vector3 pos{0, 0, 0};                    // the caption's resting local position
  engine::Handle<engine::Button> button;           // the button on this object, found at start

  void Down();
  void Up();

  void Start() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  bool Interactable() const;
};

}  // namespace Velmora
