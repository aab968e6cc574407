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
#include <string>
#include <string_view>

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
// - Loads the whole file in the constructor. A missing file is an empty store.
//   A file that cannot be read or is not an object of int32 values is renamed to
//   "<name>.corrupt-YYYYmmdd-HHMMSS" (with "-2", "-3", ... appended if taken), one
//   warning is logged, and the store starts empty.
// - Writes through: every SetInt that changes a value and every DeleteKey of a
//   present key rewrites the whole file before returning. The file is replaced
//   atomically (temporary file in the same directory, fsync, rename, directory
//   fsync), so a crash leaves either the previous or the new content. Missing
//   parent directories are created on the first write.
// - A failed write logs one error naming the path and the reason and keeps the
//   value in memory; the next change tries again with all values.
// - SetInt with a key that is not valid UTF-8 cannot be saved: it logs an error
//   and changes nothing.
//
// Only one store per file at a time: two stores on the same path overwrite each
// other's changes. An empty path saves nothing and logs an error on every write.
class FilePreferenceStore final : public PreferenceStore {
 public:
  explicit FilePreferenceStore(std::filesystem::path file);
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

 private:
  void Load();
  void Save() const;

  std::filesystem::path path_;
  PreferenceMap values_;
};

// Where the app keeps its preferences: $XDG_DATA_HOME/sprung/prefs.json, else
// $HOME/.local/share/sprung/prefs.json. An empty or relative XDG_DATA_HOME is
// ignored, as the XDG base-directory rules say; an empty or relative HOME is not
// usable either. Returns an empty path if neither is usable; callers should then
// fall back to a MemoryPreferenceStore.
std::filesystem::path DefaultPreferencePath();

}  // namespace engine
