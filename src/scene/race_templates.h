#pragma once
// The templates a race spawns: the player's runner, a rival runner, a finish
// slot and the placement label shown over a finished runner. They bind
// themselves to the game's assets as they are built, one binding per line.

#include <memory>

#include "platform/core/template.h"
#include "scene/game_assets.h"
#include "scene/level_file.h"

struct RaceTemplates {
  explicit RaceTemplates(GameAssets& assets);

  // A rival runner with one level's pacing and spring-choice settings; each
  // rival it spawns has a CharacterSettings of its own.
  std::shared_ptr<engine::Template> MakeRival(const LevelRivals& settings) const;

  GameAssets& assets;

  std::unique_ptr<engine::Template> placementLabel;
  std::unique_ptr<engine::Template> trajectoryDot;
  std::unique_ptr<engine::Template> playerRunner;
  std::unique_ptr<engine::Template> finishSlot;

 private:
  std::shared_ptr<int> rivalsMade_ = std::make_shared<int>(0);  // colours handed out so far
};
