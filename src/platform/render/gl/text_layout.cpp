/*
 * Turns UTF-8 text into coloured, textured triangles in two passes. BreakLines first measures the
 * text and records the byte range and width of each line; LayOutText then places the block by its
 * anchor and walks each range again, one quad per visible glyph. Both passes decode with
 * NextCodepoint and scale the atlas advances alike, so the measured widths match what is drawn.
 */
#include "platform/render/gl/text_layout.h"

#include "platform/render/gl/font_atlas.h"

namespace engine::gl {
namespace {

constexpr uint32_t kReplacement = '?';

// The codepoint starting at text[i]; moves i past it. Malformed sequences give one '?' per byte.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return kReplacement;
  }
  // Only the lead byte is consumed here, so the bytes left over are decoded on their own: E2 82 at
  // the end of the text gives two '?'.
  if (i + static_cast<size_t>(extra) > text.size()) return kReplacement;
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    // Each continuation byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233.
    code = (code << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(extra);
  return code;
}

// Splits into lines (see the header) with their widths in local units.
void BreakLines(const FontAtlas& atlas, std::string_view text, float scale, float maxWidth,
                std::vector<TextLine>& lines) {
  lines.clear();
  TextLine line;
  size_t breakAt = 0;  // the last space of the current line, or 0 for none yet
  bool hasBreak = false;
  float widthAtBreak = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const uint32_t code = NextCodepoint(text, i);
    if (code == '\n') {
      line.end = start;
      lines.push_back(line);
      line = {i, i, 0};
      hasBreak = false;
      continue;
    }
    const float advance = atlas.Find(code)->advance * scale;
    // A space never wraps itself, so it may hang past the right edge. The width is kept from
    // before the space, which leaves it out when the line is aligned.
    if (code == ' ') {
      hasBreak = true;
      breakAt = start;
      widthAtBreak = line.width;
    } else if (hasBreak && line.width + advance > maxWidth) {
      // Wrap at the last space: it ends this line and starts no other.
      const float spaceWidth = atlas.Find(' ')->advance * scale;
      // The width of the word part already measured after the space: 80 so far, 50 at the break
      // and a space of 5 carry 25 over. The current glyph is added below.
      const float carried = line.width - widthAtBreak - spaceWidth;
      lines.push_back({line.begin, breakAt, widthAtBreak});
      line = {breakAt + 1, start, carried};
      hasBreak = false;
    }
    line.width += advance;
    line.end = i;
  }
  line.end = text.size();
  // Runs even after a final '\n', so that adds an empty line which counts towards the block
  // height.
  lines.push_back(line);
}

}  // namespace

void LayOutText(const FontAtlas& atlas, std::string_view text, float lineHeight, TextAnchor alignment,
                const UiRect& rect, const Matrix4& toScreen, Color color, std::vector<BatchVertex>& out,
                std::vector<TextLine>& lines) {
  // Written as a negation so that a NaN line height is turned away too.
  if (!atlas.HasGlyphs() || text.empty() || !(lineHeight > 0)) return;
  const float scale = lineHeight / FontAtlas::kBakedPixelHeight;
  BreakLines(atlas, text, scale, rect.width, lines);

  // Relies on the enum running row by row, three to a row: 5 is right (5 % 3 = 2) and middle (5 /
  // 3 = 1).
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const float top = row == 0   ? rect.YMax()
                    : row == 1 ? rect.Center().y + blockHeight * 0.5f
                               : rect.YMin() + blockHeight;

  for (size_t n = 0; n < lines.size(); ++n) {
    const TextLine& line = lines[n];
    // With top 100, line height 20 and a scaled ascent of 15, the second line's baseline is 100 -
    // 20 - 15 = 65.
    const float baseline = top - lineHeight * static_cast<float>(n) - atlas.Ascent() * scale;
    float pen = column == 0   ? rect.XMin()
                : column == 1 ? rect.Center().x - line.width * 0.5f
                              : rect.XMax() - line.width;
    for (size_t i = line.begin; i < line.end;) {
      const FontAtlas::Glyph& g = *atlas.Find(NextCodepoint(text, i));
      // A glyph with no width, such as a blank, adds no quad but still moves the pen.
      if (g.x1 > g.x0) {
        // Glyph boxes are y down from the baseline; local space is y up.
        const float x0 = pen + g.x0 * scale;
        const float x1 = pen + g.x1 * scale;
        const float y0 = baseline - g.y1 * scale;  // bottom
        const float y1 = baseline - g.y0 * scale;  // top
        const BatchVertex lowerLeft{TransformPoint(toScreen, {x0, y0, 0}), {g.u0, g.v1}, color};
        const BatchVertex upperLeft{TransformPoint(toScreen, {x0, y1, 0}), {g.u0, g.v0}, color};
        const BatchVertex upperRight{TransformPoint(toScreen, {x1, y1, 0}), {g.u1, g.v0}, color};
        const BatchVertex lowerRight{TransformPoint(toScreen, {x1, y0, 0}), {g.u1, g.v1}, color};
        out.insert(out.end(), {lowerLeft, upperLeft, upperRight, lowerLeft, upperRight, lowerRight});
      }
      pen += g.advance * scale;
    }
  }
}

}  // namespace engine::gl
