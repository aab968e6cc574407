/*
 * Shows or hides a warning label to match the preference store's unsaved state, checked on every
 * late update.
 */
#include "app/unsaved_progress_notice.h"

#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/rect_transform.h"

void UnsavedProgressNotice::LateUpdate() {
  engine::Text* text = label.Get();
  if (!text) return;
  const bool unsaved = engine::Preferences::Of(engine()).Unsaved();
  // SetActive is called only when the state changes, not every frame.
  if (text->gameObject().activeSelf() != unsaved) text->gameObject().SetActive(unsaved);
}

UnsavedProgressNotice& AddUnsavedProgressNotice(engine::GameObject& canvas) {
  engine::RectTransform& rect = engine::CreateUiObject(canvas, "UnsavedProgress");
  // A band along the top edge, clear of the countdown and the end panels' buttons.
  rect.SetAnchors({0, 1}, {1, 1});
  // Hung from its top centre, the band covers 10 to 70 units below the canvas's top edge.
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, 60});
  rect.SetAnchoredPosition({0, -10});
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.text = "Progress not saved";
  text.fontSize = 40;
  text.color = {1, 0.35f, 0.3f, 1};
  text.alignment = engine::TextAnchor::UpperCenter;
  text.raycastTarget = false;
  rect.gameObject().SetActive(false);
  // Sits on the canvas, not on the label's object, which it switches on and off.
  auto& notice = canvas.AddComponent<UnsavedProgressNotice>();
  notice.label = &text;
  return notice;
}
