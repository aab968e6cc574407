#pragma once
// An on/off button bound to a shared bool, showing onSprite while the value is true and offSprite
// while it is false, and pressedSprite while it is held.
//
// Toggle writes the inverse value (its listeners are told); it does not redraw: the scene binds
// UpdateSprite to the variable's change, so the picture follows the value however it changed.
// Sprites are asset names (see engine::Image).

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared_variable.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Velmora::Widgets {

class ToggleButtonBehaviour : public engine::Component {
 public:
  std::string onSprite;
  std::string offSprite;
  std::string pressedSprite;
  engine::SharedBool* toggleVariable = nullptr;  // required
  engine::Handle<engine::Image> image;           // the image on this object, found at start
  engine::Handle<engine::Button> button;         // the button on this object, found at start

  void Toggle();
  void UpdateSprite();

  void Start() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

}  // namespace Velmora::Widgets
