#pragma once
// Turns the interface into batch triangles in screen pixels (origin lower-left, y up), bottom to
// top: root canvases in UiSystem::RootCanvases() order, and within each every active object in
// hierarchy order (depth first, children in sibling order), its components in the order added.
//
// An enabled Image draws its RectTransform's rectangle (world corners, so rotation and scale
// count) in its colour; an enabled Text draws its glyphs laid out in its rectangle (see
// text_layout.h) with fontSize canvas units per line. Both take their alpha from EffectiveAlpha
// (their colour's alpha times every canvas group above them); what comes out fully transparent
// is left out. An element without a RectTransform draws nothing. Sprites and materials are not
// resolved yet: an image is its plain colour.

#include <vector>

#include "platform/render/gl/batch_vertex.h"
#include "platform/render/gl/text_layout.h"

namespace engine {
class UiSystem;
}

namespace engine::gl {

class FontAtlas;

class CanvasBatch {
 public:
  void Append(const UiSystem& ui, const FontAtlas& atlas, std::vector<BatchVertex>& out);

 private:
  std::vector<TextLine> lines_;  // layout scratch, kept between frames
};

}  // namespace engine::gl
