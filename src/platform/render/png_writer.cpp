#include "platform/render/png_writer.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<std::vector<uint8_t>*>(context);
  const auto* begin = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

std::string Reason(const std::string& path, const char* step, int error) {
  return "cannot write " + path + ": " + step + ": " + std::strerror(error);
}

// Writes `bytes` to `path` whole, or says why not. Every write and the close
// are checked, and a regular file is flushed to the disk before success is
// reported: a full disk may only refuse the data when it is flushed. A
// regular file left part-written is removed, so no truncated image remains.
std::string WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return Reason(path, "open", errno);
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::string failure;
  size_t done = 0;
  while (failure.empty() && done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      failure = Reason(path, "write", count < 0 ? errno : ENOSPC);
    } else {
      done += static_cast<size_t>(count);
    }
  }
  if (failure.empty() && regular && ::fsync(fd) != 0) failure = Reason(path, "flush", errno);
  if (::close(fd) != 0 && failure.empty()) failure = Reason(path, "close", errno);
  if (!failure.empty() && regular) ::unlink(path.c_str());
  return failure;
}

}  // namespace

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
  // Encoded in memory first: stb's own file writing checks neither its
  // writes nor the close, so a full disk would leave a truncated file that
  // it reports as written.
  std::vector<uint8_t> encoded;
  if (!stbi_write_png_to_func(Append, &encoded, width, height, 4, rgba.data(), width * 4))
    return Status::Fail("cannot encode a " + std::to_string(width) + " x " + std::to_string(height) + " PNG");
  if (std::string failure = WriteWhole(path, encoded); !failure.empty()) return Status::Fail(failure);
  return Status::Ok();
}

}  // namespace engine
