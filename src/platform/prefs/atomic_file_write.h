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

// Removes the temporaries that writers killed between their write and their rename left
// beside `file`: regular files named "<name>.XXXXXX" with six letters or digits. Only a
// caller that holds the file's lock may call it, or it could remove a live writer's file.
// Returns how many it removed; failures to remove are ignored (the next start tries again).
int RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace engine::prefs_internal
