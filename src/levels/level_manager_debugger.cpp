/*
 * Turns start, advance and reload into level requests raised on requestLevel. Start first hands
 * the level set and the tutorial list to the store and the loader, and only then raises, so
 * whoever answers the request finds both filled in. The index lives in currentLevel, which advance
 * and reload read afresh at each call.
 */
#include "levels/level_manager_debugger.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

namespace Velmora {

// With no store in saveManager only the flag changes, and Start does not apply that flag later.
void LevelManagerDebugger::SetSkipLevels(bool value) {
  if (LevelSaveManager* store = saveManager.Get())
    store->tutorialLevels = value ? skippableLevelsIndex : nullptr;
  skipLevels = value;
}

void LevelManagerDebugger::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("levelSet", levelSet);
  check.Required("currentLevel", currentLevel);
  check.Required("requestLevel", requestLevel);
  check.Required("unlockedNewLevel", unlockedNewLevel);
  check.Required("LevelSaveManager", gameObject().GetComponentInChildren<LevelSaveManager>(true));
  check.Required("LevelLoaderAsync", gameObject().GetComponentInChildren<LevelLoaderAsync>(true));
}

void LevelManagerDebugger::Start() {
  if (forceLevel) currentLevel.SetValue(forceLevelIndex);

  // Skipping is on at start, whatever skipLevels holds. The store and the
  // loader count wherever they are below, even on an object switched off.
  LevelSaveManager* store = gameObject().GetComponentInChildren<LevelSaveManager>(true);
  saveManager = store;
  store->levelSet = levelSet;
  store->tutorialLevels = skippableLevelsIndex;

  gameObject().GetComponentInChildren<LevelLoaderAsync>(true)->levelSet = levelSet;

  requestLevel->Raise(currentLevel.Value());
}

void LevelManagerDebugger::NextLevelRaise() {
  // May step past the last level: with 10 levels, 9 becomes 10, which the store takes as the
  // tutorial being over before it wraps the index to 0.
  currentLevel.SetValue(currentLevel.Value() + 1);
  unlockedNewLevel->Raise();
  requestLevel->Raise(currentLevel.Value());
}

void LevelManagerDebugger::ReloadLevelRaise() {
  requestLevel->Raise(currentLevel.Value());
}

}  // namespace Velmora
