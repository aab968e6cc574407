#include "platform/data/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/data/data_error.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string CannotRead(int error) {
  return "cannot be read: " + std::generic_category().message(error);
}

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The reason the file cannot be read, or nothing. The checks are made on the
// opened file, not on its name, so a file swapped for a pipe between a check
// and the read cannot block it; opening without blocking keeps even the open
// of a pipe from waiting for a writer.
std::string Read(const fs::path& path, std::uintmax_t maxBytes, std::string& text) {
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return errno == ENOENT ? "does not exist" : CannotRead(errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return CannotRead(errno);
  if (S_ISDIR(info.st_mode)) return "is a directory, not a file";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge;

  text.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return CannotRead(errno);
    }
    text.append(buffer, static_cast<std::size_t>(count));
    // The file may have grown since its size was taken.
    if (text.size() > maxBytes) return tooLarge;
  }
  return {};
}

}  // namespace

Result<std::string> ReadDataFile(const fs::path& path, std::uintmax_t maxBytes) {
  std::string text;
  if (std::string reason = Read(path, maxBytes, text); !reason.empty())
    return Result<std::string>::Fail(DataErrorLine(path, kWholeFileField, reason));
  return Result<std::string>::Ok(std::move(text));
}

}  // namespace engine
