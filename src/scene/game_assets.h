#pragma once
// The game's shared assets: every variable, channel and list the road of one
// level uses, created once per run and named as the components name them.
// They outlive the scene, so components may keep plain pointers to them.

#include <memory>
#include <vector>

#include "platform/core/template.h"
#include "platform/shared/shared.h"

struct GameAssets {
  // Level progress and loading.
  engine::SharedInt currentLevel{"currentLevel"};
  engine::SharedInt levelsPlayed{"levelsPlayed"};
  engine::SharedObject currentLevelObject{"currentLevelObject"};
  engine::IntChannel requestLevel{"requestLevel"};
  engine::IntChannel dataLoaded{"dataLoaded"};
  engine::SignalChannel onLevelLoaded{"onLevelLoaded"};
  engine::SignalChannel unlockedNewLevel{"unlockedNewLevel"};
  engine::ObjectList levelSet{"levelSet"};
  engine::IntList tutorialLevels{"tutorialLevels"};

  // Race flow.
  engine::SignalChannel raceEnd{"raceEnd"};
  engine::SignalChannel requestNextLevel{"requestNextLevel"};

  // The level templates the level set refers to.
  std::vector<std::unique_ptr<engine::Template>> levelTemplates;
};
