#pragma once
// Stands in for the race while the game has none: each loaded level counts as
// played at once, one line is printed, and the next level is requested a
// frame later, until the wanted number of levels has been played.

#include <ostream>

#include "platform/core/component.h"
#include "platform/shared/shared.h"

class LevelLoopRunner : public engine::Component {
 public:
  engine::SharedInt* currentLevel = nullptr;
  engine::SharedInt* levelsPlayed = nullptr;
  engine::SignalChannel* raceEnd = nullptr;
  engine::SignalChannel* requestNextLevel = nullptr;
  int levelsToPlay = 1;
  std::ostream* out = nullptr;

  // Bound to the level-request channel: remembers the index asked for.
  void OnLevelRequested(int index) { requested_ = index; }
  // Bound to the loader's level-loaded channel.
  void OnLevelLoaded();

  int LevelsLoaded() const { return loaded_; }

 private:
  engine::Routine RequestNextLevel();

  int requested_ = 0;
  int loaded_ = 0;
};
