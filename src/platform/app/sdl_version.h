#pragma once
// The SDL2 release the host was compiled against and the one loaded at run
// time. They differ when the system's libSDL2 was upgraded after the build,
// which is worth seeing in a bug report.

#include <string>

namespace engine {

struct SdlVersions {
  std::string compiled;  // "2.26.5", from the headers (SDL_VERSION)
  std::string linked;    // from the loaded library (SDL_GetVersion); needs no SDL_Init
};

SdlVersions SdlVersion();

}  // namespace engine
