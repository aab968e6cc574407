/*
 * Drives the launch lesson as a small state machine: show the arrow at the tutorial spring, freeze
 * the game and ask for a slide, then let time run again and ask for the release. Init must build
 * the machine first, since the other entry points do nothing without it. ShowTutorial and
 * PlayerSteppedOnString choose the first two states, and a detected slide leads to the third by a
 * delayed call. The states share the prompt panel through tutManager, which FindPanel fills.
 */
#include "tutorial/launch_tutorial.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/input/game_controller.h"
#include "platform/input/pointer.h"
#include "springs/spring_behaviour.h"

using Velmora::Widgets::TutorialManager;
using Type = TutorialManager::TUTORIAL_TYPE;

namespace {

constexpr float kShowSlideDelay = 0.1f;     // unscaled seconds from stepping on to the prompt
constexpr float kReleaseStateDelay = 0.5f;  // unscaled seconds from a slide to the release state
constexpr float kSlideThreshold = 0.1f;     // pixels between two frames that count as a slide

engine::Vector3 PointerPosition(engine::Engine& engine) {
  const engine::Vector2 p = engine::Pointer::Of(engine).Position();
  return {p.x, p.y, 0};
}

}  // namespace

void LaunchTutorial::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("currentLevel", currentLevel);
}

void LaunchTutorial::Init() {
  if (currentLevel->Value() > 0) engine().GetScene().Destroy(gameObject());
  // The delayed calls of an earlier machine reach into its states, which go with it.
  engine::Tweens::Of(engine()).KillTweensOf(gameObject());
  tutorialFSM = std::make_unique<engine::StateMachine<LaunchTutorial>>(*this);
}

// Act ignores the delta it is handed, so input is judged the same way while the time scale is 0.
void LaunchTutorial::Update() {
  if (tutorialFSM) tutorialFSM->Update(time().deltaTime);
}

void LaunchTutorial::ShowTutorial() {
  if (tutorialFSM) tutorialFSM->ChangeState<ArrowState>();
}

// A tutorial spring raises its signal on every physics step of the player's stay, so `slide` lets
// one call through. It is set only once a machine exists, so a call before Init does not use it
// up.
void LaunchTutorial::PlayerSteppedOnString() {
  if (slide || !tutorialFSM) return;
  tutorialFSM->ChangeState<SlideTutorialState>();
  slide = true;
}

TutorialManager* LaunchTutorial::FindPanel() {
  tutManager = engine().GetScene().FindFirstObjectByType<TutorialManager>();
  return tutManager.Get();
}

void LaunchTutorial::ArrowState::Enter() {
  LaunchTutorial& t = context();
  auto* spring = t.engine().GetScene().FindFirstObjectByType<TutorialSpringBehaviour>();
  // Without a tutorial spring there is nothing to teach: the tutorial removes its own object and
  // onArrowShown is not invoked.
  if (!spring) {
    t.engine().GetScene().Destroy(t.gameObject());
    return;
  }
  if (engine::GameObject* arrow = spring->TutorialArrow.Get()) arrow->SetActive(true);
  t.onArrowShown.Invoke();
}

void LaunchTutorial::SlideTutorialState::Enter() {
  LaunchTutorial& t = context();
  engine::Tweens::Of(t.engine())
      .DelayedCall(
          kShowSlideDelay, [this] { ShowSlide(); }, true)
      .SetTarget(t.gameObject());
  initialTouchPos = PointerPosition(t.engine());
}

void LaunchTutorial::SlideTutorialState::ShowSlide() {
  LaunchTutorial& t = context();
  t.engine().SetTimeScale(0);
  if (TutorialManager* panel = t.FindPanel()) {
    panel->ChageType(Type::SWIPE_LEFT);
    panel->Show();
    panel->SetLabelText("SLIDE");
  }
  t.onFrozenForSlide.Invoke();
  // Applied last, because OnRelease needs the panel that FindPanel has just stored.
  if (releasedBeforeShown_) {
    releasedBeforeShown_ = false;
    OnRelease();
  }
}

void LaunchTutorial::SlideTutorialState::Act(float /*deltaTime*/) {
  if (hasSlided) return;
  LaunchTutorial& t = context();
  const engine::Pointer& pointer = engine::Pointer::Of(t.engine());
  const engine::GameController& controller = engine::GameController::Of(t.engine());
  if (pointer.GetButtonDown()) {
    initialTouchPos = PointerPosition(t.engine());
  } else if (pointer.GetButton()) {
    // The start point moves along every frame, so this measures speed, not total drag: steps of
    // 0.05 pixels never count however many follow, while one step of 0.2 does.
    const engine::Vector3 position = PointerPosition(t.engine());
    if (!initialTouchPos || engine::Distance(position, *initialTouchPos) > kSlideThreshold) OnSlide();
    initialTouchPos = position;
  } else if (pointer.GetButtonUp()) {
    OnRelease();
  } else if (controller.AimAxis() != 0) {
    OnSlide();
  } else if (controller.GetLaunchDown()) {
    OnRelease();
  }
}

void LaunchTutorial::SlideTutorialState::OnSlide() {
  LaunchTutorial& t = context();
  hasSlided = true;
  // Must run on unscaled time, since ShowSlide stops scaled time. The delay also exceeds the
  // prompt's: a slide right on entry gives the freeze at 0.1 s and the state change at 0.5 s, so
  // Exit comes after the freeze and can undo it.
  delayedCallToRelease =
      engine::Tweens::Of(t.engine())
          .DelayedCall(
              kReleaseStateDelay, [&t] { t.tutorialFSM->ChangeState<ReleaseTutorialState>(); }, true)
          .SetTarget(t.gameObject());
  t.onSlid.Invoke();
}

void LaunchTutorial::SlideTutorialState::OnRelease() {
  LaunchTutorial& t = context();
  TutorialManager* panel = t.tutManager.Get();
  if (!panel) {
    // The prompt is still to come (its 0.1 s have not passed): it applies the release when it does.
    releasedBeforeShown_ = true;
    return;
  }
  panel->Hide();
  panel->ChageType(Type::MOVE);
  if (delayedCallToRelease.IsAlive()) delayedCallToRelease.Kill(false);
}

void LaunchTutorial::SlideTutorialState::Exit() {
  LaunchTutorial& t = context();
  t.engine().SetTimeScale(1);
  if (TutorialManager* panel = t.tutManager.Get()) panel->Hide();
  t.onResumed.Invoke();
}

void LaunchTutorial::ReleaseTutorialState::Enter() {
  LaunchTutorial& t = context();
  // The prompt appears only if the pointer is still down. A finger lifted during the 0.5 s, or a
  // slide made with the controller's aim axis alone, gets none.
  if (engine::Pointer::Of(t.engine()).GetButton()) {
    if (TutorialManager* panel = t.FindPanel()) {
      panel->ChageType(Type::TAP);
      panel->Show();
      panel->SetLabelText("RELEASE TO JUMP");
      t.onReleasePrompt.Invoke();
    }
  } else if (TutorialManager* panel = t.tutManager.Get()) {
    panel->Hide();
    panel->ChageType(Type::MOVE);
  }
}

// Lifting the pointer hides the prompt but changes no state, so the machine stays here.
void LaunchTutorial::ReleaseTutorialState::Reason() {
  LaunchTutorial& t = context();
  if (!engine::Pointer::Of(t.engine()).GetButtonUp()) return;
  if (TutorialManager* panel = t.tutManager.Get()) {
    panel->Hide();
    panel->ChageType(Type::MOVE);
  }
}
