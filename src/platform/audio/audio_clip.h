#pragma once
// A sound file the game plays: an asset, made once per run and kept by the game's assets, so
// components may hold plain pointers to it. The file is loaded by the engine's audio backend the
// first time a source plays it or it is preloaded (Audio::Load), once per backend.

#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
  std::string name;            // for logs and tests ("tick_1")
  std::filesystem::path file;  // WAV or OGG
};

}  // namespace engine
