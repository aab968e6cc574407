#pragma once
// Lays a label out in its rectangle and turns it into glyph quads for the canvas batch.
//
// Units: the rectangle and the line height are in the element's own local space (canvas units);
// `toScreen` takes that space to screen pixels (the element's LocalToWorldMatrix below an overlay
// canvas), so the canvas scale, the element's own scale and any rotation apply to the glyphs as
// to the rectangle. A line is lineHeight tall (ascent to descent), lines follow each other with
// no extra gap.
//
// Lines break at '\n', and wrap at the last space before a word that would cross the rectangle's
// right edge; a single word wider than the rectangle stays whole and overflows. Each line is
// aligned on its own (left, centre, right) and the block of lines as a whole (upper, middle,
// lower); text taller than the rectangle overflows at the side away from its anchor. Text is
// UTF-8; a malformed byte is drawn as '?'.
//
// The quads are appended to `out` as two triangles each; `lines` is scratch space kept by the
// caller so laying out does not allocate once it has grown.

#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/gl/batch_vertex.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace engine::gl {

class FontAtlas;

struct TextLine {
  size_t begin = 0;  // byte offsets into the text
  size_t end = 0;
  float width = 0;  // local units
};

void LayOutText(const FontAtlas& atlas, std::string_view text, float lineHeight, TextAnchor alignment,
                const UiRect& rect, const Matrix4& toScreen, Color color, std::vector<BatchVertex>& out,
                std::vector<TextLine>& lines);

}  // namespace engine::gl
