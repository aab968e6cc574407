#include "scene/game_assets.h"

#include "scene/layers.h"

GameAssets::GameAssets() {
  // The finish flow hears of each arrival through the finished list itself.
  finishedRunners.onAdded = &runnerFinished;
  playerSettings.groundCheckLayer = engine::LayerMask::Of({layers::kGround});
}
