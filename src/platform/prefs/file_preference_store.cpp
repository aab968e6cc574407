#include <fcntl.h>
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

struct ReadResult {
  enum class Status { kOk, kMissing, kFailed };
  Status status = Status::kOk;
  std::string text;
  std::string error;
};

ReadResult ReadWholeFile(const std::filesystem::path& file) {
  ReadResult result;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR: a parent is not a directory, so the file was never saved there.
    // Saving will report that path problem; loading just starts empty.
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = ReadResult::Status::kMissing;
    } else {
      result.status = ReadResult::Status::kFailed;
      result.error = "cannot open it: " + std::system_category().message(errno);
    }
    return result;
  }
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadResult::Status::kFailed;
      result.error = "cannot read it: " + std::system_category().message(errno);
      break;
    }
    result.text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return result;
}

std::string Quoted(const std::filesystem::path& file) {
  return "'" + file.string() + "'";
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : path_(std::move(file)) {
  Load();
}

int FilePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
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

void FilePreferenceStore::Load() {
  std::string problem;
  try {
    ReadResult read = ReadWholeFile(path_);
    if (read.status == ReadResult::Status::kMissing) return;
    if (read.status == ReadResult::Status::kFailed) {
      problem = read.error;
    } else if (auto parseError = prefs_internal::ParsePreferences(read.text, values_)) {
      problem = *parseError;
    } else {
      return;
    }
  } catch (const std::exception& e) {
    problem = e.what();
  }
  values_.clear();

  // Keeping the bad file under its own name would let the next save overwrite
  // whatever the player might still recover from it.
  const Result<std::filesystem::path> moved = prefs_internal::MoveCorruptFileAside(path_, std::time(nullptr));
  if (moved) {
    Log::Warning("Preferences: " + Quoted(path_) + " is unusable (" + problem + "); moved it to " +
                 Quoted(*moved) + " and started from defaults");
  } else {
    Log::Warning("Preferences: " + Quoted(path_) + " is unusable (" + problem +
                 ") and could not be moved aside (" + moved.error() +
                 "); started from defaults, the next save replaces it");
  }
}

void FilePreferenceStore::Save() const {
  std::optional<std::string> error;
  try {
    error = prefs_internal::WriteFileAtomically(path_, prefs_internal::SerializePreferences(values_));
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error) Log::Error("Preferences: could not save " + Quoted(path_) + ": " + *error);
}

}  // namespace engine
