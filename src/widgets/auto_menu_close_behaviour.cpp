/*
 * Closes the menu on a press outside it; CloseMenu clears the menu's open flag, so a held button
 * does not close it again every frame.
 */
#include "widgets/auto_menu_close_behaviour.h"

#include "platform/input/pointer.h"
#include "platform/ui/rect_transform.h"
#include "widgets/collapsable_menu_behaviour.h"

namespace Velmora::Widgets {

void AutoMenuCloseBehaviour::Action(CollapsableMenuBehaviour& menu, engine::RectTransform& rect) {
  const engine::Pointer& pointer = engine::Pointer::Of(engine());
  if (pointer.GetButton() && !rect.ContainsScreenPoint(pointer.Position())) menu.CloseMenu();
}

}  // namespace Velmora::Widgets
