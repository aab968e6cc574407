#pragma once
// LaunchTutorial: teaches the spring launch on the first level. It points the arrow at the level's
// tutorial spring; when the player's runner steps onto that spring it freezes the game and asks
// the player to "SLIDE" (drag to aim); after a slide it unfreezes and, if the finger is still down,
// asks "RELEASE TO JUMP". The aiming and the launch themselves are the player's spring handler's;
// this only prompts, pauses and resumes.
//
// Bound in the scene: Init first (it makes the state machine, and removes the tutorial on any level
// above index 0), ShowTutorial to show-tutorial, PlayerSteppedOnString to the player-entered-spring
// channel of the tutorial spring (raised on every physics step of the player's stay: only the
// first has an effect). The frame update drives the machine. The delayed calls (0.1 s to the
// prompt, 0.5 s from a slide to the release state) run on unscaled time, so they fire while the
// game is frozen, and die with the tutorial's object.
//
// Pointer positions are screen pixels of the primary pointer. A keyboard or gamepad player aims
// and launches without the pointer (PlayerSpringHandler): on the frozen prompt a turn of the game
// controller's aim axis counts as a slide and its launch button as a release, so such a player is
// taught and unfrozen too.
//
// A release in the first 0.1 s of the slide state, before the prompt has found the panel, is kept:
// the prompt then freezes the game and shows "SLIDE" as always, and at once applies the release
// (panel hidden, type MOVE), so the panel ends hidden as after any release before a slide.

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/fsm/state_machine.h"
#include "platform/math/math.h"
#include "platform/shared/shared.h"
#include "platform/tween/tween.h"
#include "tutorial/tutorial_manager.h"

class LaunchTutorial : public engine::Component {
 public:
  class ArrowState : public engine::State<LaunchTutorial> {
   public:
    void Enter() override;
  };

  class SlideTutorialState : public engine::State<LaunchTutorial> {
   public:
    void Enter() override;
    void Act(float deltaTime) override;
    void Exit() override;

    std::optional<engine::Vector3> initialTouchPos;  // the pointer position of the previous frame
    bool hasSlided = false;
    engine::Tween delayedCallToRelease;  // empty by default

   private:
    void ShowSlide();
    void OnSlide();
    void OnRelease();
    bool releasedBeforeShown_ = false;
  };

  class ReleaseTutorialState : public engine::State<LaunchTutorial> {
   public:
    void Enter() override;
    void Reason() override;
  };

  // Index of the level being played; above 0 the tutorial removes itself. Required.
  engine::SharedInt* currentLevel = nullptr;
  // Made by Init; empty before.
  std::unique_ptr<engine::StateMachine<LaunchTutorial>> tutorialFSM;
  // The prompt panel, looked up in the scene when a prompt is first shown.
  engine::Handle<Velmora::Widgets::TutorialManager> tutManager;
  bool slide = false;  // the slide state has been entered (it is entered at most once)

  // The tutorial's moments, for whoever reports them: the arrow is shown, the game froze for the
  // slide prompt, the player slid, the release prompt is up, the game runs again.
  engine::CallbackList onArrowShown;
  engine::CallbackList onFrozenForSlide;
  engine::CallbackList onSlid;
  engine::CallbackList onReleasePrompt;
  engine::CallbackList onResumed;

  void Init();
  void ShowTutorial();
  void PlayerSteppedOnString();

  void Update() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  // The first active panel in the scene, stored in tutManager.
  Velmora::Widgets::TutorialManager* FindPanel();
};
