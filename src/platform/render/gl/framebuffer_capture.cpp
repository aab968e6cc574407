/*
 * Reads the bound framebuffer into a byte vector, flips its rows in place and can pass the result
 * on to the PNG writer.
 */
#include "platform/render/gl/framebuffer_capture.h"

#include <algorithm>

#include "platform/render/gl/gl_api.h"
#include "platform/render/png_writer.h"

namespace engine {

void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
  // A zero or negative size becomes 1, so the casts to size_t below cannot wrap.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  // An alignment of 8 left by the host would pad rows of odd width past the buffer's width * 4
  // bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL hands rows bottom-up; swap them in place to top-down.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = rgba.data() + row * static_cast<size_t>(top);
    uint8_t* b = rgba.data() + row * static_cast<size_t>(bottom);
    std::swap_ranges(a, a + row, b);
  }
}

Status SaveFramebufferPng(int width, int height, const std::string& path) {
  std::vector<uint8_t> rgba;
  ReadFramebuffer(width, height, rgba);
  // The same clamp as in ReadFramebuffer, so the size matches the buffer.
  return WritePng(path, std::max(width, 1), std::max(height, 1), rgba);
}

}  // namespace engine
