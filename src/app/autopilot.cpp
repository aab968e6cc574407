#include "app/autopilot.h"

#include "platform/core/game_object.h"
#include "platform/input/pointer.h"
#include "platform/ui/rect_transform.h"

engine::Vector2 Autopilot::ScreenCentre() const {
  return engine::Pointer::Of(engine()).ScreenSize() * 0.5f;
}

// A press in one frame and the release in the next, as a finger's tap lands.
engine::Routine Autopilot::TapAt(engine::Vector2 position) {
  tapping_ = true;
  engine::Pointer& pointer = engine::Pointer::Of(engine());
  pointer.PressAt(position);
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  pointer.Release();
  co_await engine::NextFrame();
  tapping_ = false;
}

void Autopilot::Update() {
  if (tapping_) return;
  for (auto& handle : nextLevelButtons) {
    engine::Button* button = handle.Get();
    if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable()) continue;
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (rect) StartRoutine(TapAt(rect->ScreenRect().Center()));
    return;
  }
}
