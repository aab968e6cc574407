#include "app/level_loop_runner.h"

#include "platform/core/engine.h"

void LevelLoopRunner::OnLevelLoaded() {
  ++loaded_;
  raceEnd->Raise();
  *out << "request " << requested_ << " -> level " << currentLevel->Value() << ", levels played "
       << levelsPlayed->Value() << "\n";
  if (loaded_ >= levelsToPlay) {
    engine().RequestQuit();
    return;
  }
  StartRoutine(RequestNextLevel());
}

// A frame apart, as a player's button press would be: the next load does not
// start inside the raise of the one that just finished.
engine::Routine LevelLoopRunner::RequestNextLevel() {
  co_await engine::NextFrame();
  requestNextLevel->Raise();
}
