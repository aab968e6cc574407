#pragma once
// Internal to platform/prefs; not part of the public API.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs_internal {

// Replaces `file` with `bytes` so that a crash or power loss at any moment leaves
// either the previous content or the new one, never a mix. Writes a temporary
// "<name>.XXXXXX" beside the file, syncs it, renames it over the file and syncs
// the directory. Creates missing parent directories. The new file is readable by
// its owner only.
//
// Returns nullopt on success, else a short reason; on failure no temporary file
// is left behind and the previous file is untouched.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine::prefs_internal
