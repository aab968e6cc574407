#pragma once
// Turns the interface into batch triangles in screen pixels (origin lower-left, y up), bottom to
// top, in the order CollectCanvasDraws lists it (platform/ui/canvas_draw_list.h).
//
// An Image draws its sprite over its RectTransform's rectangle (world corners, so rotation and
// scale count), tinted by its colour: stretched whole, sliced when the sprite has a border (the
// corners at their own size in canvas units, shrunk to fit a small rectangle), or kept to its own
// shape and centred with preserveAspect. A sprite the sheet cannot give draws as the plain
// colour. A Text draws its glyphs laid out in its rectangle (see text_layout.h) with fontSize
// canvas units per line.
//
// An Image whose material names a batch shader (BatchShaderFor: the fade) starts a run of its own
// drawn with that shader and the image's materialProperties; the draws after it start a plain run
// again, so the drawing order stays the hierarchy's.

#include <vector>

#include "platform/render/gl/batch_renderer.h"
#include "platform/render/gl/batch_vertex.h"
#include "platform/render/gl/text_layout.h"
#include "platform/ui/canvas_draw_list.h"

namespace engine {
class SpriteLibrary;
class UiSystem;
}  // namespace engine

namespace engine::gl {

class FontAtlas;
class SpriteSheet;

class CanvasBatch {
 public:
  // Appends the frame's interface to `out`; `runs` (cleared first) then covers every vertex
  // appended, in order.
  void Append(const UiSystem& ui, const FontAtlas& atlas, SpriteSheet& sheet, const SpriteLibrary* sprites,
              std::vector<BatchVertex>& out, std::vector<BatchRun>& runs);

 private:
  std::vector<CanvasDraw> draws_;  // kept between frames
  std::vector<TextLine> lines_;    // layout scratch, kept between frames
};

}  // namespace engine::gl
