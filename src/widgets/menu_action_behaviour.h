#pragma once
// Something a collapsable menu does every frame while it is open: a component on the menu's own
// object, found by the menu before its first frame. The base does nothing.

#include "platform/core/component.h"

namespace engine {
class RectTransform;
}

namespace Velmora::Widgets {

class CollapsableMenuBehaviour;

class MenuActionBehaviour : public engine::Component {
 public:
  // `rect` is the menu's sliding panel.
  virtual void Action(CollapsableMenuBehaviour& /*menu*/, engine::RectTransform& /*rect*/) {}
};

}  // namespace Velmora::Widgets
