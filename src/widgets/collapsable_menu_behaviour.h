#pragma once
// A drop-down panel that slides into view from behind a mask and back up when closed.
//
// Layout (set up in the scene): the panel's local y 0 is its open place and local y = its own
// height hides it behind the mask. One frame after start the panel jumps to the hidden place and
// the mask takes the panel's height; until then it stays where it was authored.
//
// Opening slides the panel down over openTime (quintic ease-out) and only then counts as open,
// enables this component and calls onOpen; closing calls onClose at once, counts as closed and
// disables the component while the panel slides up (quintic ease-in). A canvas group on the panel
// is faded to alpha 1 either way, so a panel whose group the scene starts transparent shows on
// its first open and stays opaque. ToggleMenu is ignored while a slide runs; OpenMenu and
// CloseMenu called directly are not. While open, every MenuActionBehaviour on this object acts
// once a frame, in the order the object lists them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/shared/channel.h"
#include "platform/ui/rect_transform.h"

namespace Velmora::Widgets {

class MenuActionBehaviour;

class CollapsableMenuBehaviour : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> menu;  // the sliding panel (required)
  engine::Handle<engine::RectTransform> mask;  // what it slides behind (required)
  float openTime = 0.25f;                      // seconds per slide and fade
  bool opened = false;
  bool animating = false;
  std::vector<engine::Handle<MenuActionBehaviour>> actions;  // collected at start
  engine::CallbackList onOpen;                               // at the end of an open slide
  engine::CallbackList onClose;                              // at the start of a close slide

  void OpenMenu();
  void CloseMenu();
  void ToggleMenu();

  void Start() override;
  void Update() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  engine::Routine Initialise();
  void FadeInGroup();
};

}  // namespace Velmora::Widgets
