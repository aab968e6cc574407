/*
 * Slides a panel in and out with tweens and runs the actions found on its object while it is open.
 * OpenMenu and CloseMenu start a slide and set `animating`, which the slide's completion clears.
 * Update hands the menu itself to each action, so an action can close it.
 */
#include "widgets/collapsable_menu_behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "widgets/menu_action_behaviour.h"

namespace Velmora::Widgets {

void CollapsableMenuBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("menu", menu);
  check.Required("mask", mask);
}

void CollapsableMenuBehaviour::Start() {
  StartRoutine(Initialise());
  // Emptied first, so that running Start again would not list an action twice.
  actions.clear();
  for (MenuActionBehaviour* action : gameObject().GetComponents<MenuActionBehaviour>())
    actions.emplace_back(action);
}

engine::Routine CollapsableMenuBehaviour::Initialise() {
  // The panel's rect is only final once the canvas has laid it out, a frame in.
  co_await engine::WaitForSeconds{0};
  engine::RectTransform* panel = menu.Get();
  if (!panel) co_return;
  const float height = panel->Rect().height;
  engine::Transform& t = panel->transform();
  const engine::Vector3 local = t.LocalPosition();
  // A panel 300 high goes to local y 300, the same place CloseMenu slides it back to.
  t.SetLocalPosition({local.x, height, local.z});
  if (engine::RectTransform* clip = mask.Get()) clip->SetSizeDelta({clip->Rect().width, height});
}

void CollapsableMenuBehaviour::FadeInGroup() {
  engine::RectTransform* panel = menu.Get();
  if (!panel) return;
  if (auto* group = panel->gameObject().GetComponent<engine::CanvasGroup>())
    engine::Tweens::Of(engine()).Fade(*group, 1, openTime).SetTarget(panel->gameObject());
}

void CollapsableMenuBehaviour::OpenMenu() {
  engine::RectTransform* panel = menu.Get();
  if (!panel) return;
  animating = true;
  engine::Tweens::Of(engine())
      .MoveLocalY(panel->transform(), 0, openTime)
      .SetEase(engine::Ease::OutQuint)
      .SetTarget(*this)
      .OnComplete([this] {
        // Both flags are set before onOpen is invoked, so a listener that calls ToggleMenu is not
        // turned away by `animating`.
        opened = true;
        animating = false;
        SetEnabled(true);
        onOpen.Invoke();
      });
  FadeInGroup();
}

void CollapsableMenuBehaviour::CloseMenu() {
  engine::RectTransform* panel = menu.Get();
  if (!panel) return;
  animating = true;
  engine::Tweens::Of(engine())
      .MoveLocalY(panel->transform(), panel->Rect().height, openTime)
      .SetEase(engine::Ease::InQuint)
      .SetTarget(*this)
      .OnComplete([this] { animating = false; });
  FadeInGroup();
  // `animating` is already true here, so a listener that calls ToggleMenu is ignored.
  onClose.Invoke();
  opened = false;
  SetEnabled(false);
}

void CollapsableMenuBehaviour::ToggleMenu() {
  // A toggle during a slide is dropped, not queued.
  if (animating) return;
  const bool wasOpen = opened;
  opened = !opened;
  if (wasOpen)
    CloseMenu();
  else
    OpenMenu();
}

void CollapsableMenuBehaviour::Update() {
  // Needed because the component may be enabled while the menu is closed, for instance before its
  // first opening.
  if (!opened) return;
  engine::RectTransform* panel = menu.Get();
  if (!panel) return;
  // If an action closes the menu, the ones after it still get their call this frame, since
  // `opened` is not tested again inside the loop.
  for (const auto& handle : actions) {
    if (MenuActionBehaviour* action = handle.Get()) action->Action(*this, *panel);
  }
}

}  // namespace Velmora::Widgets
