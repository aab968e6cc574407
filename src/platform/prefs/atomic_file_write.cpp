#include "platform/prefs/atomic_file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine::prefs_internal {
namespace {

std::string ErrnoText(int err) {
  return std::system_category().message(err);
}

std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return "cannot write temporary file: " + ErrnoText(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return std::nullopt;
}

// Writes and closes `fd`. Kept separate so every early return below still ends
// with the descriptor closed exactly once.
std::optional<std::string> WriteSyncClose(int fd, std::string_view bytes) {
  std::optional<std::string> error = WriteAll(fd, bytes);
  // Without fsync before rename, a power cut can leave the new name pointing at
  // an empty or partial file on many filesystems.
  if (!error && ::fsync(fd) != 0) error = "cannot sync temporary file: " + ErrnoText(errno);
  // Close errors can report delayed write failures (e.g. quota on network mounts).
  if (::close(fd) != 0 && !error) error = "cannot close temporary file: " + ErrnoText(errno);
  return error;
}

// Makes the rename itself durable; until then a crash may bring back the old name.
std::optional<std::string> SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "file replaced, but cannot open its directory to sync it: " + ErrnoText(errno);
  std::optional<std::string> error;
  // Some filesystems cannot sync directories and say so with EINVAL; there is
  // nothing more to do on those.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    error = "file replaced, but cannot sync its directory: " + ErrnoText(errno);
  }
  ::close(fd);
  return error;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  if (file.filename().empty()) return "the path has no file name";
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create directory " + dir.string() + ": " + ec.message();

  // The temporary must live in the same directory: rename is only atomic within
  // one filesystem.
  const std::string pattern = file.string() + ".XXXXXX";
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create temporary file: " + ErrnoText(errno);

  std::optional<std::string> error = WriteSyncClose(fd, bytes);
  if (!error && std::rename(tempName.data(), file.c_str()) != 0) {
    error = "cannot replace the file: " + ErrnoText(errno);
  }
  if (error) {
    ::unlink(tempName.data());
    return error;
  }
  return SyncDirectory(dir);
}

int RemoveLeftoverTemporaries(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string prefix = file.filename().string() + ".";
  constexpr std::size_t kSuffix = 6;  // mkostemp's XXXXXX
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + kSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    const bool random = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (!random || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    if (fs::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

}  // namespace engine::prefs_internal
