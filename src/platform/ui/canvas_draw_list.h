#pragma once
// What the interface draws in one frame, in drawing order, for whichever renderer draws it: the
// GL backend turns each entry into triangles, the recording backend keeps them for tests.
//
// Order (bottom to top): root canvases in UiSystem::RootCanvases() order, and within each every
// active object in hierarchy order (depth first, children in sibling order), its components in
// the order added. An enabled Image or Text on an object with a RectTransform is listed unless it
// comes out fully transparent (its EffectiveAlpha, the colour's alpha times its canvas groups') or,
// for a Text, is empty.

#include <array>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace engine {

class Image;
class RectTransform;
class Text;
class UiSystem;

struct CanvasDraw {
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  const RectTransform* rect = nullptr;
  // The rectangle's corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> corners{};
  Color color{};            // the element's colour with its effective alpha
  std::string_view sprite;  // an Image's active sprite (overrideSprite, else sprite); may be empty
};

// Fills `out` (cleared first) with the frame's draws; lays out nothing, so call it after the UI
// system's layout.
void CollectCanvasDraws(const UiSystem& ui, std::vector<CanvasDraw>& out);

}  // namespace engine
