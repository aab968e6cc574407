#pragma once
// Closes its menu when the player presses anywhere outside the open panel: a press held down in
// a frame with the pointer outside the panel's screen rectangle (as on an overlay canvas).

#include "widgets/menu_action_behaviour.h"

namespace Velmora::Widgets {

class AutoMenuCloseBehaviour : public MenuActionBehaviour {
 public:
  void Action(CollapsableMenuBehaviour& menu, engine::RectTransform& rect) override;
};

}  // namespace Velmora::Widgets
