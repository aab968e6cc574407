/*
 * Links the finished list to its channel and sets the ground layer at construction; later, on
 * request, fills each sound set with a tag and clip paths built from a folder.
 */
#include "scene/game_assets.h"

#include <string>

#include "scene/layers.h"

GameAssets::GameAssets() {
  // The finish flow hears of each arrival through the finished list itself.
  finishedRunners.onAdded = &runnerFinished;
  playerSettings.groundCheckLayer = engine::LayerMask::Of({layers::kGround});
}

namespace {

// Variants count from 1: "tick" with 3 gives tick_1.wav to tick_3.wav, while a single variant
// keeps the bare name, as in go.wav.
void Fill(Velmora::Managers::SoundSet& set, const std::filesystem::path& folder, const std::string& name,
          int variants) {
  set.tag = name;
  set.soundsElements.clear();
  for (int i = 1; i <= variants; ++i) {
    const std::string clip = variants == 1 ? name : name + "_" + std::to_string(i);
    set.soundsElements.push_back({clip, folder / (clip + ".wav")});
  }
}

}  // namespace

void GameAssets::UseSoundFolder(const std::filesystem::path& folder) {
  Fill(countdownTick, folder, "tick", 3);
  Fill(raceGo, folder, "go", 1);
  Fill(springLock, folder, "lock", 3);
  Fill(launch, folder, "launch", 3);
  Fill(landing, folder, "landing", 3);
  Fill(finishCrossed, folder, "finish", 1);
  Fill(winJingle, folder, "win", 1);
  Fill(loseSting, folder, "lose", 1);
  Fill(buttonClick, folder, "click", 3);
}
