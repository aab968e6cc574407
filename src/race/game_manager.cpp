/*
 * Turns the level load, pointer input and finishing runners into channel signals. OnLevelLoaded
 * resets the prompt flags and starts a routine that later arms the touch watch in Update; the
 * first drag or release disarms it. The player's finish stores the outcome, then signals win or
 * fail, the race end and, by a delayed message, the end panel.
 */
#include "race/game_manager.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/input/pointer.h"
#include "runners/player_controller.h"

GameManager::GameManager() {
  // RaceEnded invokes this message by its text, so the two strings must stay identical.
  RegisterMessage("TriggerEndGamePanel", [this] { TriggerEndGamePanel(); });
}

void GameManager::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("raceSetup", raceSetup);
  check.Required("raceStart", raceStart);
  check.Required("raceEnd", raceEnd);
  check.Required("showTutorial", showTutorial);
  check.Required("hideTutorial", hideTutorial);
  check.Required("showCountdownEvent", showCountdownEvent);
  check.Required("showEndGamePanel", showEndGamePanel);
  check.Required("onFirstRunnerFinished", onFirstRunnerFinished);
  check.Required("requestNextLevel", requestNextLevel);
  check.Required("isGameWin", isGameWin);
  check.Required("finishedRunnerList", finishedRunnerList);
  check.Required("allRunnersList", allRunnersList);
}

void GameManager::OnLevelLoaded() {
  isStartTutorialActive = false;
  isTutorialDone = false;
  StartRoutine(RaceSetup());
}

engine::Routine GameManager::RaceSetup() {
  co_await engine::NextFrame();
  raceSetup->Raise();
  isGameWin->SetValue(false);
  co_await engine::WaitForSeconds{1.0f};  // game time: stands still while paused
  showTutorial->Raise();
  isStartTutorialActive = true;
}

void GameManager::HideStartTutorial() {
  hideTutorial->Raise();
  isStartTutorialActive = false;
  isTutorialDone = true;
}

// Compares the pointer with where it was in the previous frame, not where the
// touch began: a drag counts only when it moves over a pixel between frames.
void GameManager::Update() {
  if (!isStartTutorialActive || isTutorialDone) return;
  const engine::Pointer& pointer = engine::Pointer::Of(engine());
  const engine::Vector2 p = pointer.Position();
  const engine::Vector3 position(p.x, p.y, 0);
  if (pointer.GetButtonDown(0)) {
    initialTouchPos = position;
    return;
  }
  if (pointer.GetButton(0)) {
    // Covers a press that began before the watch was armed: the first frame then measures a
    // distance of 0.
    if (!initialTouchPos) initialTouchPos = position;
    // A jump of 3 pixels in one frame closes the prompt; a slow drag of 1 pixel per frame does
    // not, but its release does.
    if (engine::Distance(position, *initialTouchPos) > 1.0f) HideStartTutorial();
    initialTouchPos = position;
  } else if (pointer.GetButtonUp(0)) {
    HideStartTutorial();
  }
}

void GameManager::OnRunnerFinished(engine::Object* runner) {
  // The list already holds this runner, so a count of 1 means it is the first, whether player or
  // opponent.
  if (finishedRunnerList->Count() == 1) onFirstRunnerFinished->Raise();
  auto* go = engine::ObjectAs<engine::GameObject>(runner);
  if (!go || !go->GetComponent<PlayerController>()) return;

  // With 4 runners, indices 0 to 2 win and 3 loses. Stored before any signal goes out, so
  // listeners and the later end panel read the final outcome.
  isGameWin->SetValue(finishedRunnerList->IndexOf(runner) < allRunnersList->Count() - 1);
  if (isGameWin->Value()) {
    winLevel.Raise();
  } else {
    failLevel.Raise();
  }
  RaceEnded();
}

void GameManager::RaceEnded() {
  raceEnd->Raise();
  Invoke("TriggerEndGamePanel", 1.0f);
}

void GameManager::PauseGame() {
  engine().SetTimeScale(0);
}

void GameManager::UnpauseGame() {
  // Sets the scale to 1, whatever it was before the pause.
  engine().SetTimeScale(1);
}
