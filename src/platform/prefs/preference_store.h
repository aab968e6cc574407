#pragma once
// Persistent player preferences: a small key -> 32-bit integer store.
//
// The game keeps progress and settings here (which level is unlocked, how often
// one was played, ...). Code depends on the PreferenceStore interface so tests and
// headless runs can use MemoryPreferenceStore while the app uses a
// FilePreferenceStore at DefaultPreferencePath().
//
// All stores are main thread only and never throw; failures are logged.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace engine {

// Key -> value map, ordered so saved files come out the same for the same values.
// The transparent comparator lets std::string_view keys look up without copying.
using PreferenceMap = std::map<std::string, int, std::less<>>;

// Persistent key -> 32-bit integer store. Main thread only.
//
// Keys are case-sensitive byte strings compared exactly (no trimming, embedded
// NULs are part of the key). Keys meant to be saved to a file must be valid UTF-8.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The stored value, or `defaultValue` if the key has none.
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Removing a key that is not present does nothing.
  virtual void DeleteKey(std::string_view key) = 0;

  // Whether the latest save failed, and why (empty when everything set so far is saved; a
  // store that saves nowhere is always saved). The values stay in memory either way.
  virtual bool Unsaved() const { return false; }
  virtual std::string UnsavedReason() const { return {}; }
  // Tries once more to save what an earlier save could not; true when everything is saved.
  virtual bool RetrySave() { return true; }
};

// Keeps values in memory only; everything is gone when it is destroyed.
// For tests and headless runs that must not touch the player's saved data.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

 private:
  PreferenceMap values_;
};

// Keeps values in a JSON file: an object mapping each key to an integer, e.g.
// {"LevelIndex": 2, "LevelIndexPlayed": 7}.
//
// - Open() reads the whole file. A missing file is an empty store. A regular file that
//   was read and is not an object of int32 values is corrupt: it is renamed to
//   "<name>.corrupt-YYYYmmdd-HHMMSS" (with "-2", "-3", ... appended if taken), one
//   warning is logged, and the store starts empty.
// - Anything else that stops the file being read is an error, and Open() fails naming the
//   path and the reason, so a caller never starts over progress it merely could not
//   read: a file it may not read, a directory, a device or a FIFO at the path (opening
//   never blocks on one). Nothing is moved or replaced then.
// - A symbolic link at the path is followed: the store reads and writes its target, and
//   the link stays (a dangling link's target is created on the first save).
// - One store per file: Open() takes an advisory lock (flock on "<file>.lock" beside it)
//   held while the store lives, and fails when another process holds it, so two games on
//   one file cannot silently drop each other's progress.
// - Temporary files a killed writer left beside the file ("<name>.XXXXXX") are removed
//   once the lock is held.
// - Writes through: every SetInt that changes a value and every DeleteKey of a
//   present key rewrites the whole file before returning. The file is replaced
//   atomically (temporary file in the same directory, fsync, rename, directory
//   fsync), so a crash leaves either the previous or the new content. Missing
//   parent directories are created on the first write.
// - A failed write logs one error naming the path and the reason and keeps the
//   value in memory; UnsavedReason() says why until a later change (or RetrySave)
//   saves all values.
// - SetInt with a key that is not valid UTF-8 cannot be saved: it logs an error
//   and changes nothing.
class FilePreferenceStore final : public PreferenceStore {
 public:
  static Result<std::unique_ptr<FilePreferenceStore>> Open(std::filesystem::path file);
  ~FilePreferenceStore() override;
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  // The path given to Open().
  const std::filesystem::path& Path() const { return path_; }

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  bool Unsaved() const override { return !unsaved_.empty(); }
  std::string UnsavedReason() const override { return unsaved_; }
  bool RetrySave() override;

 private:
  FilePreferenceStore(std::filesystem::path file, std::filesystem::path target, int lockFd);
  Status Load();
  void Save();

  std::filesystem::path path_;
  std::filesystem::path target_;  // where the bytes live: path_ with symbolic links followed
  int lockFd_ = -1;
  PreferenceMap values_;
  std::string unsaved_;
};

// Where the app keeps its preferences: $XDG_DATA_HOME/sprung/prefs.json, else
// $HOME/.local/share/sprung/prefs.json. An empty or relative XDG_DATA_HOME is
// ignored, as the XDG base-directory rules say; an empty or relative HOME is not
// usable either. Returns an empty path if neither is usable; callers should then
// fall back to a MemoryPreferenceStore.
std::filesystem::path DefaultPreferencePath();

}  // namespace engine
