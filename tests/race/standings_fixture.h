#pragma once
// A tiny race for the standings tests: runners built from a template as a
// level builds them (a rival's RunnerBehaviour, a crown on a child object,
// a placement icon and the finish glide), bound in the scene's way to the
// shared front-runner variable and the finished list, an interface canvas
// with a scale factor of 2, a main camera behind the start, and an engine
// stepped frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "camera/ui_screen_from_world_target.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/render/camera.h"
#include "platform/shared/shared.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/finish_line.h"
#include "race/placement_icon_behaviour.h"
#include "race/race_manager.h"
#include "race/runner_crown_behaviour.h"
#include "race/ui_world_runner_placement.h"
#include "runners/runner_behaviour.h"

namespace standings_test {

// Reading a runner built by StandingsTest::Runner.
inline RunnerCrownBehaviour* Crown(const engine::GameObject& runner) {
  return runner.GetComponentInChildren<RunnerCrownBehaviour>(true);
}
inline bool CrownShown(const engine::GameObject& runner) {
  return Crown(runner)->crown->activeSelf();
}
inline PlacementIconBehaviour* Icon(const engine::GameObject& runner) {
  return runner.GetComponent<PlacementIconBehaviour>();
}
inline engine::GameObject* Label(const engine::GameObject& runner) {
  return Icon(runner)->instantiatedNumber.Get();
}
inline std::string LabelText(const engine::GameObject& runner) {
  return Label(runner)->GetComponent<engine::Text>()->text;
}

class StandingsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.05f;
  static constexpr engine::Vector2 kScreen{1000, 500};
  static constexpr engine::Vector3 kTemplateLabelScale{1.5f, 1.5f, 1};

  StandingsTest() {
    finished.onAdded = &finishedAdded;
    finished.onCleared = &finishedCleared;

    engine::AnimatorControllerBuilder builder("runner");
    builder.AddTrigger("win").AddTrigger("lose");
    builder.AddState("Run", nullptr);
    animatorController = builder.Build();

    // Scale factor 2: keeping the world pose alone would halve a label's scale.
    canvas.SetScreenSize(kScreen);
    canvas.referenceResolution = kScreen / 2.0f;
    canvasObject.SetValue(&canvas.gameObject());

    // 10 units behind the start line, looking down the track: with a 90
    // degree view of a 1000 x 500 screen, a point x to the side at depth d is
    // 250 * x / d pixels right of the centre.
    engine::GameObject& cameraObject = scene().CreateObject("main camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 90;
    camera.SetPixelSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
  }

  engine::Scene& scene() { return engine.GetScene(); }

  // The race's single RaceManager, reading the fixture's shared assets.
  RaceManager& Manager() {
    if (!manager) {
      manager = &scene().CreateObject("race manager").AddComponent<RaceManager>();
      manager->runnersList = &runners;
      manager->finishedRunnersList = &finished;
      manager->currentFrontRunner = &frontRunner;
    }
    return *manager;
  }

  // A runner at `position`, joined to the runners list and bound like every
  // runner of a level: its crown to the front-runner variable, its icon to
  // the finished list's added notification.
  engine::GameObject& Runner(std::string_view name, engine::Vector3 position,
                             engine::GameObject* parent = nullptr) {
    engine::Template source(name, [&](engine::GameObject& root) {
      root.transform().SetPosition(position);
      root.AddComponent<EnemyRunnerBehaviour>();
      root.AddComponent<engine::Animator>(animatorController.get());
      auto& ending = root.AddComponent<RunnerEndingBehaviour>();
      ending.finishLineSlotsList = &slots;
      ending.finishedRunnersList = &finished;
      ending.allRunnersList = &runners;
      auto& icon = root.AddComponent<PlacementIconBehaviour>();
      icon.uiNumberTemplate = &labelTemplate;
      icon.placementCanvasObject = &canvasObject;
      icon.finishRunnerList = &finished;
      // The crown sits on a part of the model and finds its runner itself.
      engine::GameObject& head = root.CreateChild("head");
      engine::GameObject& model = head.CreateChild("crown");
      model.SetActive(false);
      head.AddComponent<RunnerCrownBehaviour>().crown = &model;
    });
    engine::GameObject& runner = scene().Instantiate(source, parent ? &parent->transform() : nullptr);
    if (parent) runner.transform().SetPosition(position);
    runners.Add(&runner);
    frontRunner.AddListener(Crown(runner), &RunnerCrownBehaviour::SetCrownState);
    finishedAdded.AddListener(Icon(runner), static_cast<void (PlacementIconBehaviour::*)(engine::Object*)>(
                                                &PlacementIconBehaviour::Show));
    return runner;
  }

  // Every label widget in the scene, active or not.
  int LabelCount() {
    int count = 0;
    for (engine::GameObject* root : scene().Roots())
      count += static_cast<int>(root->GetComponentsInChildren<UIWorldRunnerPlacement>(true).size());
    return count;
  }

  void Frames(int count, float seconds = kFrame) { engine.StepFrames(count, seconds); }

  // Shared assets first: they outlive the engine, as the game's assets do.
  engine::ObjectList runners{"runners"};
  engine::ObjectList finished{"finished runners"};
  engine::ObjectList slots{"finish slots"};
  engine::ObjectChannel finishedAdded{"finished runner added"};
  engine::SignalChannel finishedCleared{"finished runners cleared"};
  engine::SharedObject frontRunner{"front runner"};
  engine::SharedObject canvasObject{"placement canvas"};
  std::unique_ptr<const engine::AnimatorController> animatorController;
  engine::Template labelTemplate{
      "placement label", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        root.transform().SetLocalScale(kTemplateLabelScale);
        root.AddComponent<engine::Text>().text = "-";
        root.AddComponent<UIWorldRunnerPlacement>().placementLabels = {"1st", "2nd", "3rd", "4th", "5th"};
        root.AddComponent<UIScreenFromWorldTarget>();
      }};

  engine::Engine engine;
  engine::Canvas& canvas = engine::CreateCanvas(engine.GetScene(), "placement canvas");
  RaceManager* manager = nullptr;
};

}  // namespace standings_test
