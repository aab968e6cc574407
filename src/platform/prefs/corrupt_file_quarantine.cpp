#include "platform/prefs/corrupt_file_quarantine.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace engine::prefs_internal {
namespace {

// Past this many kept files for the same second something is looping; give up
// rather than spin.
constexpr int kMaxSuffix = 1000;

// Returns 0 or an errno value; EEXIST means `to` is taken.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The filesystem cannot refuse to replace atomically. Check first: the store is
  // used by one process, so nothing else should create the name in between.
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string(text, n);
}

}  // namespace

Result<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file, std::time_t now) {
  using Moved = Result<std::filesystem::path>;
  const std::string base = file.string() + ".corrupt-" + Timestamp(now);
  for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
    std::filesystem::path target = suffix == 1 ? base : base + "-" + std::to_string(suffix);
    const int err = RenameNoReplace(file, target);
    if (err == 0) return Moved::Ok(std::move(target));
    if (err != EEXIST) return Moved::Fail(std::system_category().message(err));
  }
  return Moved::Fail("every name up to " + base + "-" + std::to_string(kMaxSuffix) + " is taken");
}

}  // namespace engine::prefs_internal
