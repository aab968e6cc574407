#include "app/stick_overlay.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace {

// A screen point in pixels (y up, origin lower-left) as a position anchored
// at the canvas's lower-left corner, in canvas units.
engine::Vector2 ToCanvas(const engine::Canvas& canvas, engine::Vector2 pixels) {
  return {canvas.PixelsToUnits(pixels.x), canvas.PixelsToUnits(pixels.y)};
}

engine::RectTransform& Disc(engine::GameObject& parent, const char* name, const char* sprite,
                            engine::Color color) {
  engine::RectTransform& rect = engine::CreateUiObject(parent, name);
  rect.SetAnchors({0, 0}, {0, 0});
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.sprite = sprite;
  image.color = color;
  // The stick reads the pointer itself: the discs must not swallow presses
  // meant for the buttons below them.
  image.raycastTarget = false;
  return rect;
}

}  // namespace

void StickOverlay::Start() {
  canvas_ = gameObject().GetComponentInParent<engine::Canvas>();
}

void StickOverlay::LateUpdate() {
  const engine::Canvas* canvas = canvas_.Get();
  if (!stick || !canvas || !ring || !knob) return;
  const bool shown = stick->Visible();
  ring->gameObject().SetActive(shown);
  knob->gameObject().SetActive(shown);
  if (!shown) return;
  const float diameter = canvas->PixelsToUnits(2 * stick->Radius());
  ring->SetSizeDelta({diameter, diameter});
  ring->SetAnchoredPosition(ToCanvas(*canvas, stick->Centre()));
  knob->SetSizeDelta({diameter * 0.45f, diameter * 0.45f});
  knob->SetAnchoredPosition(ToCanvas(*canvas, stick->Knob()));
}

StickOverlay& AddStickOverlay(engine::GameObject& canvas, const engine::OnScreenStick& stick) {
  engine::RectTransform& root = engine::CreateUiObject(canvas, "Stick");
  root.SetAnchors({0, 0}, {1, 1});
  root.SetSizeDelta({0, 0});
  auto& overlay = root.gameObject().AddComponent<StickOverlay>();
  overlay.stick = &stick;
  overlay.ring = &Disc(root.gameObject(), "Ring", "stick_ring", {1, 1, 1, 0.6f});
  overlay.knob = &Disc(root.gameObject(), "Knob", "stick_knob", {1, 1, 1, 0.85f});
  overlay.ring->gameObject().SetActive(false);
  overlay.knob->gameObject().SetActive(false);
  return overlay;
}
