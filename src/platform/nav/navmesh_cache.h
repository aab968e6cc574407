#pragma once
// Navigation meshes built before, so a level's mesh is built once: kept in
// memory for as long as the cache lives (one engine, so one run of the game)
// and, when the cache has a directory, on disk between runs.
//
// An entry is the packed tiles Detour builds a mesh from, stored under a
// 64-bit key that names the walkable geometry and every build setting (see
// NavigationSystem::Scan), so a changed level or changed settings miss and
// rebuild instead of reusing a stale mesh.
//
// On disk an entry is one file, "<key as 16 hex digits>.navmesh", holding a
// short header (a format tag, the key, the data's size and a checksum of it)
// and the data. A file that is short, long, of another format, of another key
// or whose checksum does not match is damaged: Find ignores it (with one
// warning) and the caller builds the mesh again, whose Store replaces it.
// Writes go to a temporary file in the same directory, renamed over the entry
// when complete, so a reader never sees half a file, and two games filling
// the same cache do not corrupt each other. A cache that cannot be written
// (read-only, full disk) only costs the next run a rebuild: Store says so in
// one warning and keeps the entry in memory.
//
// Misuse: the data is opaque; the cache never interprets it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace engine {

class NavMeshCache {
 public:
  // Where an entry was found.
  enum class Source { Miss, Memory, Disk };

  // Meshes kept in memory at most: far more than a level set has levels, and a
  // bound for a run that rescans changing geometry (an editor, tests).
  static constexpr size_t kMemoryEntries = 32;

  // An empty directory keeps entries in memory only.
  explicit NavMeshCache(std::filesystem::path directory = {});

  const std::filesystem::path& Directory() const { return directory_; }
  // Later Find and Store calls use this directory; entries in memory stay.
  void SetDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }

  // The data stored under `key`: from memory, else from the directory (the
  // entry then joins memory). `from` tells which, or Miss with no data.
  // The returned pointer is valid until the next Store or Clear.
  const std::vector<uint8_t>* Find(uint64_t key, Source& from);
  // Keeps `data` under `key` in memory and writes it to the directory.
  void Store(uint64_t key, std::vector<uint8_t> data);
  // Forgets what is in memory; the directory is left alone.
  void ClearMemory() { memory_.clear(); }

  // The file an entry is kept in, in `directory`.
  static std::filesystem::path EntryPath(const std::filesystem::path& directory, uint64_t key);

 private:
  struct Entry {
    uint64_t key;
    std::vector<uint8_t> data;
  };

  const std::vector<uint8_t>& Remember(uint64_t key, std::vector<uint8_t> data);

  std::filesystem::path directory_;
  std::list<Entry> memory_;  // most recently stored or loaded first
};

// Where the game keeps its meshes: $XDG_CACHE_HOME/sprung/navmesh, else
// $HOME/.cache/sprung/navmesh. An empty or relative XDG_CACHE_HOME is ignored,
// as the XDG base-directory rules say; empty when HOME is not usable either
// (the cache then lives in memory only).
std::filesystem::path DefaultNavMeshCacheDirectory();

}  // namespace engine
