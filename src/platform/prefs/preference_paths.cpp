#include <cstdlib>

#include "platform/prefs/preference_store.h"

namespace engine {
namespace {

// A base directory is only trusted when absolute: a relative one would move the
// player's data around with the working directory.
std::filesystem::path AbsoluteDirFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path dir(value);
  return dir.is_absolute() ? dir : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultPreferencePath() {
  std::filesystem::path dataHome = AbsoluteDirFromEnv("XDG_DATA_HOME");
  if (dataHome.empty()) {
    std::filesystem::path home = AbsoluteDirFromEnv("HOME");
    if (home.empty()) return {};
    dataHome = home / ".local" / "share";
  }
  return dataHome / "sprung" / "prefs.json";
}

}  // namespace engine
