/*
 * Formats the SDL version from the header macro and the one the loaded library reports as dotted
 * strings, compiled first.
 */
#include "platform/app/sdl_version.h"

#include <SDL_version.h>

namespace engine {

namespace {

std::string Text(const SDL_version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

SdlVersions SdlVersion() {
  SDL_version compiled;
  SDL_VERSION(&compiled);
  SDL_version linked;
  SDL_GetVersion(&linked);
  return {Text(compiled), Text(linked)};
}

}  // namespace engine
