#include "race/race_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

void RaceManager::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("finishedRunnersList", finishedRunnersList);
  check.Required("currentFrontRunner", currentFrontRunner);
}

void RaceManager::Reset() {
  finishedRunnersList->Clear();
  canSetFrontRunner = false;
}

void RaceManager::Update() {
  if (canSetFrontRunner) SetFrontRunner();
}

void RaceManager::SetFrontRunner() {
  if (!runnersList) return;
  engine::Object* front = nullptr;
  if (finishedRunnersList->Count() > 0) {
    // The winner keeps the crown: runners still racing may pass its z.
    front = finishedRunnersList->Get(0);
  } else {
    float frontZ = 0;
    for (int i = 0; i < runnersList->Count(); ++i) {
      auto* runner = runnersList->GetAs<engine::GameObject>(i);
      if (!runner) continue;
      const float z = runner->transform().Position().z;
      // Strictly greater: of runners level with each other the earlier one stays.
      if (!front || z > frontZ) {
        front = runner;
        frontZ = z;
      }
    }
    if (!front) return;
  }
  currentFrontRunner->SetValue(front);
}
