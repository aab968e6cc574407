/*
 * Projects the followed object to pixels in each late update and converts that to canvas units
 * from the centre; the setters only swap the target, while Start looks up what the update needs.
 */
#include "camera/ui_screen_from_world_target.h"

#include "platform/core/transform.h"

void UIScreenFromWorldTarget::SetTargetObject(engine::Object* targetObject) {
  target = engine::ObjectAs<engine::GameObject>(targetObject);
}

void UIScreenFromWorldTarget::SetTargetTransform(engine::Transform* targetTransform) {
  target = targetTransform ? &targetTransform->gameObject() : nullptr;
}

void UIScreenFromWorldTarget::Start() {
  // Not looked up again, so a main camera created later is never picked up.
  cam = engine::Camera::Main(engine());
  rect = gameObject().GetComponent<engine::RectTransform>();
  canvas = gameObject().GetComponentInParent<engine::Canvas>();
}

void UIScreenFromWorldTarget::LateUpdate() {
  engine::GameObject* followed = target.Get();
  // The camera is checked too: one destroyed with a level would otherwise be
  // read through an empty handle.
  if (!followed || !canvas || !rect || !cam) return;
  const engine::Vector3 s = cam->WorldToScreenPoint(followed->transform().Position() + worldOffset);
  const float scale = canvas->ScaleFactor();
  // With 1080 pixels across and scale 2, s.x = 810 gives (810 - 540) / 2 = 135 before the offset.
  const float halfWidth = static_cast<float>(cam->PixelWidth()) * 0.5f;
  const float halfHeight = static_cast<float>(cam->PixelHeight()) * 0.5f;
  rect->SetAnchoredPosition(
      {(s.x - halfWidth) / scale + screenOffset.x, (s.y - halfHeight) / scale + screenOffset.y});
}
