#pragma once
// Issues level requests: the current level at start, then the next one or the
// same one again on demand. At start it hands its level set to the progress
// store and the loader found on its own object or below it, inactive objects
// included; both must be there.

#include "levels/level_loader_async.h"
#include "levels/level_save_manager.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"

namespace Velmora {

class LevelManagerDebugger : public engine::Component {
 public:
  engine::ObjectList* levelSet = nullptr;
  engine::IntRef currentLevel;  // bound to the same SharedInt as the store's currentLevel
  engine::IntChannel* requestLevel = nullptr;
  engine::SignalChannel* unlockedNewLevel = nullptr;
  bool skipLevels = false;
  engine::IntList* skippableLevelsIndex = nullptr;  // the tutorial levels
  bool forceLevel = false;                          // development: start at forceLevelIndex
  int forceLevelIndex = 0;
  engine::Handle<LevelSaveManager> saveManager;  // found at start

  bool SkipLevels() const { return skipLevels; }
  // Gives the store the tutorial list (true) or no list (false). Meant for use
  // after start, when the store has been found.
  void SetSkipLevels(bool value);

  // levelSet, currentLevel, both channels, and a store and a loader on this
  // object or below it (named by their types).
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Start() override;
  // Advances the index by one, raises unlockedNewLevel, then requests the level.
  void NextLevelRaise();
  // Requests the current index again.
  void ReloadLevelRaise();
};

}  // namespace Velmora
