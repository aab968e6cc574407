#include "platform/render/png_writer.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

Status WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  if (width < 1 || height < 1) {
    return Status::Fail("cannot write a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels");
  }
  const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (rgba.size() < needed) {
    return Status::Fail("a " + std::to_string(width) + " x " + std::to_string(height) + " PNG needs " +
                        std::to_string(needed) + " bytes of RGBA, got " + std::to_string(rgba.size()));
  }
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    // stb opens the file with fopen, so errno tells why when opening was the problem.
    return Status::Fail("cannot write " + path +
                        (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  }
  return Status::Ok();
}

}  // namespace engine
