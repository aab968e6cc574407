#pragma once
// The game's application icon, drawn from shapes at any size so every size the desktop asks
// for is sharp: a coiled spring under a launch pad on a sky-blue rounded square, with a
// runner flying off along a dotted arc. Edges are anti-aliased by supersampling.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace icon_maker {

// Straight (not premultiplied) RGBA, rows top to bottom, `size` x `size` pixels.
struct IconImage {
  int size = 0;
  std::vector<uint8_t> rgba;
};

// The icon at `size` pixels a side, 16 to 1024. Outside the rounded square it is fully
// transparent, as desktops expect of a hicolor icon.
IconImage DrawIcon(int size);

// Writes the image as a PNG; fails with the reason (a missing folder, a full disk).
engine::Status WritePng(const std::string& path, const IconImage& image);

}  // namespace icon_maker
