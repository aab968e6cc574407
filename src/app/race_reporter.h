#pragma once
// Prints one line per phase of each level as the race goes, and a summary at
// the end. Race lines go to the output stream; logs go elsewhere.

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "scene/game_assets.h"

class RaceReporter : public engine::Component {
 public:
  GameAssets* assets = nullptr;
  std::ostream* out = nullptr;

  void OnLevelLoaded();
  void OnRaceSetup() { Line("set-up"); }
  void OnPromptShown() { Line("prompt shown"); }
  void OnPromptHidden() { Line("prompt hidden"); }
  void OnCountdown() { Line("countdown"); }
  void OnRaceStart();
  void OnRunnerFinished(engine::Object* runner);
  void OnWin();
  void OnFail();
  void OnEndPanel();
  void OnNextLevel() { Line("next level"); }
  // Once the player is done with a level: whether every runner finished.
  void OnRaceOver();
  // The player's launches: which spring and at what yaw, then where it landed.
  void OnPlayerReleasedSpring();
  void OnPlayerLanded();
  // The launch tutorial's moments.
  void OnTutorialArrowShown() { Line("tutorial: arrow shown"); }
  void OnTutorialFrozen() { Line("tutorial: frozen for the slide"); }
  void OnTutorialSlid() { Line("tutorial: slid"); }
  void OnTutorialReleasePrompt() { Line("tutorial: release prompt"); }
  void OnTutorialResumed() { Line("tutorial: resumed"); }

  int LevelsEnded() const { return levelsEnded_; }
  std::vector<int> PlayerPlaces() const { return playerPlaces_; }
  // Runners, over every level so far, that had not finished when the race was over.
  int UnfinishedRunners() const { return unfinished_; }
  void PrintSummary();

 private:
  void Line(const std::string& text);
  std::string RunnerName(engine::Object* runner) const;

  int levelNumber_ = 0;
  int levelsEnded_ = 0;
  int wins_ = 0;
  int unfinished_ = 0;
  std::vector<int> playerPlaces_;
};
