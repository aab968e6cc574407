#pragma once
// Runs the phases of one race: set-up after the level has loaded, the start
// prompt with its touch watch, the countdown request and the start, the
// player's finish that decides win or lose, the end panel and the request for
// the next level. It owns no race objects: each phase is a channel it raises.

#include <optional>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/shared/shared.h"

class GameManager : public engine::Component {
 public:
  engine::SignalChannel* raceSetup = nullptr;  // one frame after the level loaded
  engine::SignalChannel* raceStart = nullptr;
  engine::SignalChannel* raceEnd = nullptr;       // the player's runner has finished
  engine::SignalChannel* showTutorial = nullptr;  // 1 s after raceSetup
  engine::SignalChannel* hideTutorial = nullptr;  // the start prompt's first touch
  engine::SignalChannel* showCountdownEvent = nullptr;
  engine::SignalChannel* showEndGamePanel = nullptr;  // 1 s after raceEnd
  engine::SignalRef winLevel;                         // optional
  engine::SignalRef failLevel;                        // optional
  engine::SignalChannel* onFirstRunnerFinished = nullptr;
  engine::SignalChannel* requestNextLevel = nullptr;
  engine::SharedBool* isGameWin = nullptr;           // the outcome; cleared at set-up
  engine::ObjectList* finishedRunnerList = nullptr;  // finishing order
  engine::ObjectList* allRunnersList = nullptr;      // every runner, the player's included
  bool isStartTutorialActive = false;
  bool isTutorialDone = false;
  std::optional<engine::Vector3> initialTouchPos;  // pointer pixels, z = 0; never cleared

  GameManager();

  // Every channel but winLevel and failLevel, the outcome and both lists are required.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

  void OnLevelLoaded();
  void ShowCountdown() { showCountdownEvent->Raise(); }
  void StartRace() { raceStart->Raise(); }
  // `runner` has just been appended to finishedRunnerList.
  void OnRunnerFinished(engine::Object* runner);
  void TriggerEndGamePanel() { showEndGamePanel->Raise(); }
  void LoadNextLevel() { requestNextLevel->Raise(); }
  void PauseGame();
  void UnpauseGame();

  // The touch watch.
  void Update() override;

 private:
  engine::Routine RaceSetup();
  void HideStartTutorial();
  void RaceEnded();
};
