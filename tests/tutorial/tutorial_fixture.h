#pragma once
// A tiny tutorial scene stepped at 60 frames a second: a screen canvas with the prompt panel (its
// container, label, tap area, an animator with the five gesture states and an appear fade of its
// canvas group over 0.25 s of unscaled time), and the pointer fed as a finger would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/motion.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/pointer.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tutorial/tutorial_manager.h"

using Velmora::Widgets::TutorialManager;
using TutorialType = TutorialManager::TUTORIAL_TYPE;

// The controller asset outlives the animators: a base listed before the engine.
struct PanelController {
  PanelController() {
    engine::AnimatorControllerBuilder b("test panel");
    for (const char* state : {"Idle", "TapTutorial", "MoveTutorial", "SwipeUpTutorial", "SwipeDownTutorial",
                              "SwipeLeftTutorial"}) {
      auto clip = std::make_shared<engine::AnimationClip>(1.0f, state);
      clip->PositionKey("Container", 0, {0, 0, 0});
      b.AddState(state, clip).Loop();
    }
    controller = b.Build();
  }
  std::unique_ptr<const engine::AnimatorController> controller;
};

class TutorialTest : public ::testing::Test, protected PanelController {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TutorialTest() { engine::Screen::Of(engine).SetSize(1080, 1920); }

  // The panel as the game lays it out, started (hidden) after one frame.
  TutorialManager& MakePanel(bool updateSize = false) {
    engine::Canvas& canvas = engine::CreateCanvas(engine.GetScene(), "canvas");
    engine::RectTransform& root = engine::CreateUiObject(canvas.gameObject(), "panel");
    root.SetAnchors({0, 0}, {1, 1});
    root.SetSizeDelta({0, 0});
    engine::GameObject& panel = root.gameObject();
    // Built inactive, as a template is: the appear animation is made from its fields when enabled.
    panel.SetActive(false);
    panel.AddComponent<engine::CanvasGroup>();
    panel.AddComponent<engine::Animator>(controller.get())
        .SetUpdateMode(engine::AnimatorUpdateMode::Unscaled);
    auto& appear = panel.AddComponent<engine::TweenAnimation>();
    appear.playOnEnable = false;
    appear.unscaled = true;
    engine::TweenAnimation::Step fade;
    fade.kind = engine::TweenAnimation::StepKind::Fade;
    fade.value = 1;
    fade.duration = 0.25f;
    fade.ease = engine::Ease::Linear;
    appear.steps = {fade};
    engine::RectTransform& box = engine::CreateUiObject(panel, "Container");
    box.SetAnchors({0, 0}, {1, 1});
    box.SetSizeDelta({0, 0});
    box.gameObject().AddComponent<engine::Image>();
    engine::CreateUiObject(box.gameObject(), "Label").gameObject().AddComponent<engine::Text>().text =
        "authored";
    engine::CreateUiObject(panel, "Tap Area").gameObject().AddComponent<engine::Button>();
    auto& manager = panel.AddComponent<TutorialManager>();
    manager.updateSize = updateSize;
    panel.SetActive(true);
    Frames(1);
    return manager;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static std::string State(const TutorialManager& panel) {
    return std::string(panel.animator->GetCurrentAnimatorStateInfo().name);
  }

  engine::Engine engine;
  engine::Pointer& pointer = engine::Pointer::Of(engine);
};
