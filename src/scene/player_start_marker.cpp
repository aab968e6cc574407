/*
 * Builds a text label under the placement canvas in Start, then switches it together with the ring
 * in Show and Hide. A call that comes before Start reaches only the ring, whose state Start then
 * copies to the new label.
 */
#include "scene/player_start_marker.h"

#include "camera/ui_screen_from_world_target.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void PlayerStartMarker::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("ring", ring);
  check.Required("placementCanvas", placementCanvas);
}

void PlayerStartMarker::Start() {
  // The canvas is read only here; if it holds no object yet, label stays empty and Show and Hide
  // act on the ring alone.
  auto* canvas = placementCanvas ? engine::ObjectAs<engine::GameObject>(placementCanvas->Value()) : nullptr;
  if (!canvas) return;
  engine::RectTransform& rect = engine::CreateUiObject(*canvas, "You Label");
  rect.SetSizeDelta({200, 90});
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.text = "YOU";
  text.fontSize = 64;
  text.color = {1, 0.8f, 0.2f, 1};
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& anchor = rect.gameObject().AddComponent<UIScreenFromWorldTarget>();
  anchor.worldOffset = {0, 1.9f, 0};
  anchor.SetTargetTransform(&transform());
  label = &rect.gameObject();
  // Made while the start framing shows: visible only if the marker is.
  if (engine::GameObject* r = ring.Get()) rect.gameObject().SetActive(r->activeSelf());
}

void PlayerStartMarker::Show() {
  if (engine::GameObject* r = ring.Get()) r->SetActive(true);
  if (engine::GameObject* l = label.Get()) l->SetActive(true);
}

void PlayerStartMarker::Hide() {
  if (engine::GameObject* r = ring.Get()) r->SetActive(false);
  if (engine::GameObject* l = label.Get()) l->SetActive(false);
}

void PlayerStartMarker::OnDestroy() {
  // The label is the canvas's child, not the runner's, so it would outlive the runner without
  // this.
  if (engine::GameObject* l = label.Get()) scene().Destroy(*l);
}
