#include "levels/level_save_manager.h"

#include <limits>

#include "levels/level_manager_debugger.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reference_check.h"
#include "platform/prefs/preferences.h"

namespace Velmora {

void LevelSaveManager::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("levelSet", levelSet || gameObject().GetComponentInParent<LevelManagerDebugger>());
  check.Required("dataLoaded", dataLoaded);
  check.Required("currentLevel", currentLevel);
  check.Required("levelsPlayed", levelsPlayed);
}

void LevelSaveManager::LoadPlayerPref() {
  engine::PreferenceStore& prefs = engine::Preferences::Of(engine());
  currentLevel->SetValue(prefs.GetInt(saveKey, 0));
  const int played = prefs.GetInt(PlayedKey(), 0);
  if (played != 0) {
    levelsPlayed->SetValue(played);
  } else if (currentLevel->Value() >= 1) {
    // A store from before the played count existed: start the count at the index.
    levelsPlayed->SetValue(currentLevel->Value());
  } else {
    levelsPlayed->SetValue(0);
  }
  initialized = true;
}

void LevelSaveManager::UpdatePlayerPref() {
  if (!initialized) LoadPlayerPref();
  const int levelCount = levelSet->Count();
  if (levelCount <= 0) {
    engine::Log::Error("the level set is empty: there is no level to play");
    return;
  }
  engine::PreferenceStore& prefs = engine::Preferences::Of(engine());

  bool skip = true;
  if (prefs.GetInt(kTutorialAvailableKey, 1) != 0) {
    // The player has been through every level once: the tutorial is over.
    if (currentLevel->Value() >= levelCount) {
      prefs.SetInt(kTutorialAvailableKey, 0);
    } else {
      skip = false;
    }
  }

  // A true modulo, so that an index edited below zero in the store still
  // lands inside the set.
  int index = ((currentLevel->Value() % levelCount) + levelCount) % levelCount;
  if (skip && tutorialLevels) index = SkipTutorialLevels(index, levelCount);

  prefs.SetInt(saveKey, index);
  currentLevel->SetValue(index);
  dataLoaded->Raise(currentLevel->Value());
}

// Skipping past the last level wraps to the first and goes on; a set made
// only of tutorial levels plays the index unskipped rather than loop forever
// or hand the loader an index it cannot load.
int LevelSaveManager::SkipTutorialLevels(int index, int levelCount) const {
  const int unskipped = index;
  for (int steps = 0; tutorialLevels->Contains(index); ++steps) {
    if (steps >= levelCount) return unskipped;
    index = (index + 1) % levelCount;
  }
  return index;
}

void LevelSaveManager::UpdatePlayerTotalLevel() {
  // Saturates: a count edited up to the limit in the store must not wrap to a negative one.
  const int played = levelsPlayed->Value();
  levelsPlayed->SetValue(played < std::numeric_limits<int>::max() ? played + 1 : played);
  engine::Preferences::Of(engine()).SetInt(PlayedKey(), levelsPlayed->Value());
}

}  // namespace Velmora
