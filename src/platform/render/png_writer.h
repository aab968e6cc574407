#pragma once
// Writes an image as a PNG file: screenshots and captures of offscreen frames.
//
// `rgba` holds width * height pixels of four bytes (red, green, blue, alpha), rows top-down (the
// first row is the top of the image), as OffscreenContext::ReadPixels gives them. A file already
// at `path` is replaced. Fails with the reason when the size is not positive, the buffer is too
// small for it, or the file cannot be written whole (a missing folder, no permission, a full
// disk: every write, the flush to the disk and the close are checked); nothing is thrown. A
// regular file that could not be written whole is removed rather than left truncated.

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/result.h"

namespace engine {

Status WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace engine
