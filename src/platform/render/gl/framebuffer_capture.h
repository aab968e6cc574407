#pragma once
// Screenshots: what was drawn into the bound framebuffer, read back as an image.
//
// Both read the framebuffer bound for reading (GL_READ_FRAMEBUFFER) from its lower-left corner,
// width x height pixels, and need its context current. For a window's default framebuffer, read
// after drawing and before the buffer swap: after it, the back buffer's contents are undefined.
// Rows come out top-down, RGBA bytes, as WritePng takes them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace engine {

// `rgba` is resized to width * height * 4; a kept vector reads without allocating again.
void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba);

// Reads the framebuffer and writes it as a PNG file; fails with the reason when the file cannot be
// written (see WritePng).
Status SaveFramebufferPng(int width, int height, const std::string& path);

}  // namespace engine
