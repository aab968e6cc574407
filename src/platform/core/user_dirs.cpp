/*
 * Builds a path from environment variables alone: nothing here touches the disk, so the folder
 * returned may not exist.
 */
#include "platform/core/user_dirs.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path AbsoluteDirFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path dir(value);
  return dir.is_absolute() ? dir : std::filesystem::path();
}

}  // namespace

std::filesystem::path SprungUserDir(const char* variable, const std::filesystem::path& fallback) {
  std::filesystem::path base = AbsoluteDirFromEnv(variable);
  if (base.empty()) {
    // HOME passes the same test, so a relative or empty HOME counts as unset.
    const std::filesystem::path home = AbsoluteDirFromEnv("HOME");
    if (home.empty()) return {};
    base = home / fallback;
  }
  return base / "sprung";
}

}  // namespace engine
