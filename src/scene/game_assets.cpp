#include "scene/game_assets.h"

GameAssets::GameAssets() {
  // The finish flow hears of each arrival through the finished list itself.
  finishedRunners.onAdded = &runnerFinished;
}
