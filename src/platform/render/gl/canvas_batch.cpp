/*
 * Walks the object tree under each root canvas and appends triangles for its images and texts to
 * the caller's vertex list. Nothing is drawn here: the order of the vertices becomes the painting
 * order once they are drawn without a depth test. CanvasBatch lends its line list to the walk as
 * scratch space for text layout.
 */
#include "platform/render/gl/canvas_batch.h"

#include "platform/core/game_object.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine::gl {
namespace {

struct Walk {
  const FontAtlas& atlas;
  std::vector<BatchVertex>& out;
  std::vector<TextLine>& lines;

  void DrawImage(const engine::Image& image, const RectTransform& rect) {
    const float alpha = image.EffectiveAlpha();
    // The negated comparison also skips a NaN alpha, which `alpha <= 0` would let through.
    if (!(alpha > 0)) return;
    const Color colour{image.color.r, image.color.g, image.color.b, alpha};
    const auto corners = rect.WorldCorners();  // lower-left, upper-left, upper-right, lower-right
    const Vector2 uv = atlas.WhiteUv();
    const BatchVertex ll{corners[0], uv, colour};
    const BatchVertex ul{corners[1], uv, colour};
    const BatchVertex ur{corners[2], uv, colour};
    const BatchVertex lr{corners[3], uv, colour};
    // Two triangles share the diagonal from lower-left to upper-right, six vertices in all,
    // because the batch has no index buffer.
    out.insert(out.end(), {ll, ul, ur, ll, ur, lr});
  }

  void DrawText(const engine::Text& text, const RectTransform& rect) {
    const float alpha = text.EffectiveAlpha();
    if (!(alpha > 0) || text.text.empty()) return;
    const Color colour{text.color.r, text.color.g, text.color.b, alpha};
    LayOutText(atlas, text.text, static_cast<float>(text.fontSize), text.alignment, rect.Rect(),
               rect.transform().LocalToWorldMatrix(), colour, out, lines);
  }

  void Object(const GameObject& object) {
    // Returning here skips the children too, so an inactive object hides its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
      for (const auto& component : object.Components()) {
        if (!component->enabled() || component->IsDestroyed()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
          DrawImage(*image, *rect);
        } else if (const auto* label = dynamic_cast<const engine::Text*>(component.get())) {
          DrawText(*label, *rect);
        }
      }
    }
    // Children follow their parent's components and so paint over them; they are visited even when
    // the parent has no RectTransform.
    for (const Transform* child : object.transform().Children())
      Object(child->gameObject());
  }
};

}  // namespace

void CanvasBatch::Append(const UiSystem& ui, const FontAtlas& atlas, std::vector<BatchVertex>& out) {
  Walk walk{atlas, out, lines_};
  for (const Canvas* canvas : ui.RootCanvases())
    walk.Object(canvas->gameObject());
}

}  // namespace engine::gl
