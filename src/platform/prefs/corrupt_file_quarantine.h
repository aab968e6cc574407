#pragma once
// Internal to platform/prefs; not part of the public API.

#include <ctime>
#include <filesystem>
#include <string>

namespace engine::prefs_internal {

struct MoveAsideResult {
  std::filesystem::path movedTo;  // Empty if the file could not be moved.
  std::string error;              // Why not, when movedTo is empty.
};

// Renames an unusable file to "<file>.corrupt-YYYYmmdd-HHMMSS" (local time of
// `now`) so the player's data is kept for inspection instead of being
// overwritten by the next save. If that name is taken, tries "-2", "-3", ...;
// an existing file is never replaced.
MoveAsideResult MoveCorruptFileAside(const std::filesystem::path& file, std::time_t now);

}  // namespace engine::prefs_internal
