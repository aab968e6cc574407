#pragma once
// Keeps the player's level progress in the preference store and turns a
// requested level index into the index actually played: wrapped into the
// level set and, once the tutorial is over, moved past the tutorial levels.

#include <string>

#include "platform/core/component.h"
#include "platform/shared/shared.h"

namespace Velmora {

class LevelSaveManager : public engine::Component {
 public:
  static constexpr const char* kTutorialAvailableKey = "TutorialAvailable";

  // Only its count is used. Set here or handed over at start by a LevelManagerDebugger on this
  // object or above it.
  engine::ObjectList* levelSet = nullptr;
  engine::IntList* tutorialLevels = nullptr;  // may be absent: nothing is skipped
  engine::IntChannel* dataLoaded = nullptr;   // raised with the index to play
  engine::SharedInt* currentLevel = nullptr;  // the level index in use
  engine::SharedInt* levelsPlayed = nullptr;  // levels played over all runs
  std::string saveKey = "LevelIndex";         // the played count is saveKey + "Played"
  bool initialized = false;

  // Reads the stored index and played count into the shared variables.
  void LoadPlayerPref();
  // Normalises currentLevel into the index to play, stores it and raises dataLoaded.
  void UpdatePlayerPref();
  // Counts one more level played and stores the count.
  void UpdatePlayerTotalLevel();

  // levelSet (see above), dataLoaded, currentLevel and levelsPlayed.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  int SkipTutorialLevels(int index, int levelCount) const;
  std::string PlayedKey() const { return saveKey + "Played"; }
};

}  // namespace Velmora
