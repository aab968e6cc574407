/*
 * Derives the preferences file's default location from the user's data directory.
 */
#include "platform/core/user_dirs.h"
#include "platform/prefs/preference_store.h"

namespace engine {

std::filesystem::path DefaultPreferencePath() {
  const std::filesystem::path dir = SprungUserDir("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
  // Appending to an empty path would give "prefs.json", relative to the working directory.
  return dir.empty() ? dir : dir / "prefs.json";
}

}  // namespace engine
