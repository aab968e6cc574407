#pragma once
// Internal to platform/prefs; not part of the public API.
//
// Turns the preference file's JSON text into values and back. Kept apart from the
// file handling so the rules for what counts as a valid file live in one place.

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/preference_store.h"

namespace engine::prefs_internal {

// Parses a JSON object whose values are all integers in the int32 range. On
// success replaces `values` and returns nullopt; otherwise leaves `values` alone
// and returns a short human-readable reason.
std::optional<std::string> ParsePreferences(std::string_view text, PreferenceMap& values);

// Pretty-printed JSON object with keys in map order, ending in a newline.
// Throws nlohmann::json::type_error if a key is not valid UTF-8; check keys with
// IsSavableKey first.
std::string SerializePreferences(const PreferenceMap& values);

// Whether `key` can be written to the file and read back unchanged.
bool IsSavableKey(std::string_view key);

}  // namespace engine::prefs_internal
