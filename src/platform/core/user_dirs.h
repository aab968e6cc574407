#pragma once
// Where the game keeps its files for this user, by the XDG base-directory rules: the directory
// named by `variable` (XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME) when it is set and
// absolute, else `fallback` below HOME (".local/share", ".local/state", ".cache"), then the
// game's own folder "sprung" in it. A relative setting is ignored, as the rules say: it would
// move the player's files with the working directory. Empty when neither gives an absolute
// directory (no HOME).

#include <filesystem>

namespace engine {

std::filesystem::path SprungUserDir(const char* variable, const std::filesystem::path& fallback);

}  // namespace engine
