/*
 * Flattens the active interface trees into draw entries with a recursive walk that lists a parent
 * before its children, so later entries lie on top. Entries point at live components, and their
 * sprite views into the images' strings, so use the list before any of those change.
 */
#include "platform/ui/canvas_draw_list.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

void Walk(const GameObject& object, std::vector<CanvasDraw>& out) {
  // Cuts off the whole branch; an active object without a RectTransform draws nothing itself, yet
  // its children are still visited.
  if (!object.ActiveInHierarchy()) return;
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
    for (const auto& component : object.Components()) {
      if (!component->enabled() || component->IsDestroyed()) continue;
      CanvasDraw draw;
      if (const auto* image = dynamic_cast<const Image*>(component.get())) {
        const float alpha = image->EffectiveAlpha();
        // Written as a negation so that a NaN alpha is dropped too; values above 1 pass through
        // unclamped.
        if (!(alpha > 0)) continue;
        draw.image = image;
        draw.color = {image->color.r, image->color.g, image->color.b, alpha};
        draw.sprite = image->ActiveSprite();
      } else if (const auto* label = dynamic_cast<const Text*>(component.get())) {
        const float alpha = label->EffectiveAlpha();
        if (!(alpha > 0) || label->text.empty()) continue;
        draw.text = label;
        draw.color = {label->color.r, label->color.g, label->color.b, alpha};
      } else {
        continue;
      }
      draw.rect = rect;
      draw.corners = rect->WorldCorners();
      out.push_back(draw);
    }
  }
  for (const Transform* child : object.transform().Children())
    Walk(child->gameObject(), out);
}

}  // namespace

void CollectCanvasDraws(const UiSystem& ui, std::vector<CanvasDraw>& out) {
  out.clear();
  for (const Canvas* canvas : ui.RootCanvases())
    Walk(canvas->gameObject(), out);
}

}  // namespace engine
