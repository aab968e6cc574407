#pragma once
// PlacementIconBehaviour: on every runner, shows the runner's finishing place
// in a label that floats over it on the screen.
//
// The label widget is made from `uiNumberTemplate` the first time it is
// shown and reused after that; it lives under the interface canvas named by
// `placementCanvasObject`, not under the runner, and is destroyed together
// with the runner. Its UIScreenFromWorldTarget keeps it over the runner.
//
// Bindings: Show(int) fits the runner's RunnerEndingBehaviour::onFinishedMove;
// Show(runner) fits the finished list's added notification, which every
// runner hears and only the arriving one answers. Show is overloaded, so
// binding it to a channel whose listener type is deduced takes a cast:
//     static_cast<void (PlacementIconBehaviour::*)(engine::Object*)>(&PlacementIconBehaviour::Show)

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/shared/shared.h"

class PlacementIconBehaviour : public engine::Component {
 public:
  // The label widget; required. It carries UIWorldRunnerPlacement and
  // UIScreenFromWorldTarget (a step whose component is missing is skipped).
  const engine::Template* uiNumberTemplate = nullptr;
  // Names the canvas object the labels are placed under. While it is not set
  // nothing is shown; while it holds no scene object no label is created (a
  // label made earlier is still shown again).
  engine::SharedObject* placementCanvasObject = nullptr;
  // Finishing order, read by Show(runner); while it is not set that does nothing.
  engine::ObjectList* finishRunnerList = nullptr;
  // This runner's label, made on first use. A label that is gone (destroyed
  // with its canvas) counts as none: the next Show makes a new one.
  engine::Handle<engine::GameObject> instantiatedNumber;

  // Shows the label with the text for the 0-based `placement` and points it at
  // this runner.
  void Show(int placement);
  // When `runner` is this component's own object and is in the finished list,
  // Show(its index there). Anything else is ignored.
  void Show(engine::Object* runner);
  // Deactivates the label, if there is one.
  void Hide();

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void OnDestroy() override;
};
