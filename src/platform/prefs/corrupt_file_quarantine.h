#pragma once
// Internal to platform/prefs; not part of the public API.

#include <ctime>
#include <filesystem>

#include "platform/core/result.h"

namespace engine::prefs_internal {

// Renames an unusable file to "<file>.corrupt-YYYYmmdd-HHMMSS" (local time of
// `now`) so the player's data is kept for inspection instead of being
// overwritten by the next save. If that name is taken, tries "-2", "-3", ...;
// an existing file is never replaced. Gives the name the file now has, or why
// it could not be moved (the system's reason, such as a missing file).
Result<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file, std::time_t now);

}  // namespace engine::prefs_internal
