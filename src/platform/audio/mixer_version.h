#pragma once
// The SDL2_mixer release the audio backend was compiled against and the one loaded at run time
// (they differ after a system upgrade, which is worth seeing in a bug report).

#include <string>

namespace engine {

struct MixerVersions {
  std::string compiled;  // from the headers (SDL_MIXER_VERSION)
  std::string linked;    // from the loaded library (Mix_Linked_Version); needs no Mix_Init
};

MixerVersions MixerVersion();

}  // namespace engine
