#include "race/placement_icon_behaviour.h"

#include "camera/ui_screen_from_world_target.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "race/ui_world_runner_placement.h"

void PlacementIconBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("uiNumberTemplate", uiNumberTemplate);
}

void PlacementIconBehaviour::Show(int placement) {
  if (!placementCanvasObject) return;
  engine::GameObject* label = instantiatedNumber.Get();
  if (label && label->IsDestroyed()) label = nullptr;
  if (!label) {
    auto* canvasObject = engine::ObjectAs<engine::GameObject>(placementCanvasObject->Value());
    if (!canvasObject) return;
    label = &scene().Instantiate(*uiNumberTemplate);
    // A plain copy at the scene root carries the template's own scale; the
    // reparenting below keeps the world pose and so divides it by the
    // canvas's scale, which is undone here.
    const engine::Vector3 templateScale = label->transform().LocalScale();
    label->transform().SetParent(&canvasObject->transform(), true);
    label->transform().SetLocalScale(templateScale);
    instantiatedNumber = label;
  } else {
    label->SetActive(true);
  }
  if (auto* text = label->GetComponent<UIWorldRunnerPlacement>()) text->SetPlacementSprite(placement);
  if (auto* anchor = label->GetComponent<UIScreenFromWorldTarget>()) anchor->SetTargetTransform(&transform());
}

void PlacementIconBehaviour::Show(engine::Object* runner) {
  if (runner != &gameObject() || !finishRunnerList) return;
  if (finishRunnerList->Contains(runner)) Show(finishRunnerList->IndexOf(runner));
}

void PlacementIconBehaviour::Hide() {
  if (engine::GameObject* label = instantiatedNumber.Get()) label->SetActive(false);
}

void PlacementIconBehaviour::OnDestroy() {
  // The label sits under the canvas, so the runner's own destruction would
  // leave it behind.
  if (engine::GameObject* label = instantiatedNumber.Get()) scene().Destroy(*label);
}
