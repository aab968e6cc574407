/*
 * Toggles the crown model by comparing object identity; root is looked up only in Awake, so moving
 * the crown under another runner later does not change it.
 */
#include "race/runner_crown_behaviour.h"

#include "runners/runner_behaviour.h"

void RunnerCrownBehaviour::Awake() {
  if (root) return;
  if (auto* runner = gameObject().GetComponentInParent<RunnerBehaviour>()) root = &runner->gameObject();
}

void RunnerCrownBehaviour::SetCrownState(engine::Object* frontRunner) {
  engine::GameObject* model = crown.Get();
  if (!model) return;
  model->SetActive(frontRunner != nullptr && frontRunner == root.Get());
}
