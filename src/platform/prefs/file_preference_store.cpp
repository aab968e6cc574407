#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <exception>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/atomic_file_write.h"
#include "platform/prefs/corrupt_file_quarantine.h"
#include "platform/prefs/preference_codec.h"
#include "platform/prefs/preference_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) {
  return std::system_category().message(err);
}

std::string Quoted(const fs::path& file) {
  return "'" + file.string() + "'";
}

// What stands at a path, in words a player can act on.
std::string KindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a regular file";
}

// The path with every symbolic link along it followed, the last one too even when its
// target does not exist yet (the first save creates it). A loop of links is an error.
Result<fs::path> FollowLinks(fs::path file) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec && status.type() != fs::file_type::not_found) return Result<fs::path>::Fail(ec.message());
    if (status.type() != fs::file_type::symlink) return Result<fs::path>::Ok(std::move(file));
    fs::path target = fs::read_symlink(file, ec);
    if (ec) return Result<fs::path>::Fail("cannot read the link: " + ec.message());
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return Result<fs::path>::Fail("too many levels of symbolic links");
}

// The file's bytes; no file at all is an empty optional. O_NONBLOCK keeps a FIFO that
// appears at the path from blocking the open, and the fstat refuses it before any read.
Result<std::optional<std::string>> ReadRegularFile(const fs::path& file) {
  using R = Result<std::optional<std::string>>;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR: a parent is not a directory, so the file was never saved there. Saving
    // will report that path problem; loading just starts empty.
    if (errno == ENOENT || errno == ENOTDIR) return R::Ok(std::nullopt);
    return R::Fail("cannot open it: " + ErrnoText(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return R::Fail("cannot inspect it: " + ErrnoText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return R::Fail("it is " + KindOf(st) + ", not a preferences file");
  }
  std::string text;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      const int err = errno;
      ::close(fd);
      return R::Fail("cannot read it: " + ErrnoText(err));
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return R::Ok(std::move(text));
}

// The lock file lives beside the preferences file, not on it: every save renames a new
// file over the old one, and a lock on the old inode would guard nothing.
Result<int> Lock(const fs::path& target) {
  const fs::path lockPath = target.string() + ".lock";
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // A missing or unusable folder is reported by the first save, as before; without a
  // place for the lock there is also no file another game could share.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return Result<int>::Ok(-1);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result<int>::Fail("another game is running on this progress file");
    return Result<int>::Fail("cannot lock it: " + ErrnoText(err));
  }
  return Result<int>::Ok(fd);
}

}  // namespace

Result<std::unique_ptr<FilePreferenceStore>> FilePreferenceStore::Open(fs::path file) {
  using R = Result<std::unique_ptr<FilePreferenceStore>>;
  const auto fail = [&file](const std::string& why) {
    return R::Fail("Preferences: " + Quoted(file) + ": " + why);
  };
  if (file.filename().empty()) return fail("the path has no file name");
  Result<fs::path> target = FollowLinks(file);
  if (!target) return fail(target.error());
  Result<int> lock = Lock(*target);
  if (!lock) return fail(lock.error());
  std::unique_ptr<FilePreferenceStore> store(new FilePreferenceStore(file, *target, *lock));
  if (Status loaded = store->Load(); !loaded) return fail(loaded.error());
  prefs_internal::RemoveLeftoverTemporaries(store->target_);
  return R::Ok(std::move(store));
}

FilePreferenceStore::FilePreferenceStore(fs::path file, fs::path target, int lockFd)
    : path_(std::move(file)), target_(std::move(target)), lockFd_(lockFd) {}

FilePreferenceStore::~FilePreferenceStore() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the flock
}

int FilePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Setting an equal value skips the full rewrite and its syncs. It also means that repeating a
    // value does not retry a save that failed.
    if (it->second == value) return;
    it->second = value;
  } else {
    // Checked before storing so the file and memory never disagree about which
    // keys exist.
    if (!prefs_internal::IsSavableKey(key)) {
      Log::Error("Preferences: a key of " + std::to_string(key.size()) +
                 " bytes is not valid UTF-8 and cannot be saved to " + Quoted(path_) + "; ignored");
      return;
    }
    values_.emplace(std::string(key), value);
  }
  Save();
}

bool FilePreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

bool FilePreferenceStore::RetrySave() {
  if (!unsaved_.empty()) Save();
  return unsaved_.empty();
}

Status FilePreferenceStore::Load() {
  Result<std::optional<std::string>> read = ReadRegularFile(target_);
  if (!read) return Status::Fail(read.error());
  if (!read->has_value()) return Status::Ok();
  std::string problem;
  try {
    if (auto parseError = prefs_internal::ParsePreferences(**read, values_)) {
      problem = *parseError;
    } else {
      return Status::Ok();
    }
  } catch (const std::exception& e) {
    problem = e.what();
  }
  values_.clear();

  // Keeping the bad file under its own name would let the next save overwrite
  // whatever the player might still recover from it.
  const Result<std::filesystem::path> moved = prefs_internal::MoveCorruptFileAside(target_, std::time(nullptr));
  if (moved) {
    Log::Warning("Preferences: " + Quoted(path_) + " is unusable (" + problem + "); moved it to " +
                 Quoted(*moved) + " and started from defaults");
  } else {
    Log::Warning("Preferences: " + Quoted(path_) + " is unusable (" + problem +
                 ") and could not be moved aside (" + moved.error() +
                 "); started from defaults, the next save replaces it");
  }
  return Status::Ok();
}

void FilePreferenceStore::Save() {
  std::optional<std::string> error;
  try {
    error = prefs_internal::WriteFileAtomically(target_, prefs_internal::SerializePreferences(values_));
  } catch (const std::exception& e) {
    error = e.what();
  }
  unsaved_ = error.value_or("");
  if (error) Log::Error("Preferences: could not save " + Quoted(path_) + ": " + *error);
}

}  // namespace engine
