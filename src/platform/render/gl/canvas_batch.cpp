#include "platform/render/gl/canvas_batch.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/sprite_sheet.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine::gl {
namespace {

// A point of the rectangle at fractions (s, t) from its lower-left corner, following its corners
// (so a rotated or scaled element keeps its shape).
Vector3 At(const std::array<Vector3, 4>& c, float s, float t) {
  const Vector3 bottom = c[0] + (c[3] - c[0]) * s;
  const Vector3 top = c[1] + (c[2] - c[1]) * s;
  return bottom + (top - bottom) * t;
}

// One quad between fractions (s0, t0) and (s1, t1) of the rectangle, textured from u0..u1 and
// v0 (bottom) .. v1 (top).
void Quad(const std::array<Vector3, 4>& c, float s0, float t0, float s1, float t1, float u0, float v0,
          float u1, float v1, Color colour, std::vector<BatchVertex>& out) {
  const BatchVertex ll{At(c, s0, t0), {u0, v0}, colour};
  const BatchVertex ul{At(c, s0, t1), {u0, v1}, colour};
  const BatchVertex ur{At(c, s1, t1), {u1, v1}, colour};
  const BatchVertex lr{At(c, s1, t0), {u1, v0}, colour};
  out.insert(out.end(), {ll, ul, ur, ll, ur, lr});
}

void DrawImage(const CanvasDraw& d, const FontAtlas& atlas, SpriteSheet& sheet, const SpriteLibrary* sprites,
               std::vector<BatchVertex>& out) {
  const SpriteSheet::Region* region = sheet.Find(sprites, d.sprite);
  if (!region) {
    const Vector2 white = atlas.WhiteUv();
    Quad(d.corners, 0, 0, 1, 1, white.x, white.y, white.x, white.y, d.color, out);
    return;
  }
  // Texture rows run top down: the rectangle's bottom samples uvMax.y.
  const float u0 = region->uvMin.x, u1 = region->uvMax.x;
  const float vBottom = region->uvMax.y, vTop = region->uvMin.y;
  const UiRect rect = d.rect->Rect();
  const float width = rect.width;
  const float height = rect.height;
  if (!(width > 0) || !(height > 0)) return;

  if (region->border > 0 && !d.image->preserveAspect) {
    // Corners at one canvas unit per source pixel, shrunk alike when the rectangle is too small.
    const float b = region->border;
    const float fit = std::min({1.0f, width / (2 * b), height / (2 * b)});
    const float bs = b * fit / width;  // border as a fraction of the rectangle
    const float bt = b * fit / height;
    const float bu = b / region->pixels.x * (u1 - u0);  // border in texture units
    const float bv = b / region->pixels.y * (vBottom - vTop);
    const float s[4] = {0, bs, 1 - bs, 1};
    const float t[4] = {0, bt, 1 - bt, 1};
    const float u[4] = {u0, u0 + bu, u1 - bu, u1};
    const float v[4] = {vBottom, vBottom - bv, vTop + bv, vTop};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col)
        Quad(d.corners, s[col], t[row], s[col + 1], t[row + 1], u[col], v[row], u[col + 1], v[row + 1],
             d.color, out);
    }
    return;
  }
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  if (d.image->preserveAspect) {
    const float spriteAspect = region->pixels.x / region->pixels.y;
    const float rectAspect = width / height;
    if (rectAspect > spriteAspect) {
      const float w = spriteAspect / rectAspect;
      s0 = 0.5f - w / 2;
      s1 = 0.5f + w / 2;
    } else {
      const float h = rectAspect / spriteAspect;
      t0 = 0.5f - h / 2;
      t1 = 0.5f + h / 2;
    }
  }
  Quad(d.corners, s0, t0, s1, t1, u0, vBottom, u1, vTop, d.color, out);
}

}  // namespace

void CanvasBatch::Append(const UiSystem& ui, const FontAtlas& atlas, SpriteSheet& sheet,
                         const SpriteLibrary* sprites, std::vector<BatchVertex>& out,
                         std::vector<BatchRun>& runs) {
  CollectCanvasDraws(ui, draws_);
  runs.clear();
  runs.push_back({out.size(), 0, BatchShader::Plain, nullptr});
  for (const CanvasDraw& d : draws_) {
    const BatchShader shader = d.image ? BatchShaderFor(d.image->material) : BatchShader::Plain;
    const Material* properties = shader == BatchShader::Plain ? nullptr : &d.image->materialProperties;
    // Each shaded image is a run of its own (its properties are its own); plain draws share one.
    if (shader != BatchShader::Plain || runs.back().shader != BatchShader::Plain)
      runs.push_back({out.size(), 0, shader, properties});
    const size_t before = out.size();
    if (d.image) {
      DrawImage(d, atlas, sheet, sprites, out);
    } else {
      LayOutText(atlas, d.text->text, static_cast<float>(d.text->fontSize), d.text->alignment, d.rect->Rect(),
                 d.rect->transform().LocalToWorldMatrix(), d.color, out, lines_);
    }
    runs.back().count += out.size() - before;
  }
}

}  // namespace engine::gl
