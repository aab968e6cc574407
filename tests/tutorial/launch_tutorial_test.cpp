#include "tutorial/launch_tutorial.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/input/game_controller.h"
#include "springs/spring_behaviour.h"
#include "tutorial_fixture.h"

namespace {

constexpr engine::Vector2 kFinger{540, 700};

class LaunchTutorialTest : public TutorialTest {
 protected:
  // The tutorial, the panel and (unless told otherwise) a level's tutorial spring with its hidden
  // arrow; the tutorial's moments are counted.
  LaunchTutorial& Make(int levelIndex, bool withSpring = true) {
    panel = &MakePanel();
    if (withSpring) {
      // Wired while inactive: the spring reaches its animation callback when enabled.
      engine::GameObject& pad = engine.GetScene().CreateObject("Tutorial Spring");
      pad.SetActive(false);
      auto& callback = pad.AddComponent<SpringAnimationCallback>();
      auto& spring = pad.AddComponent<TutorialSpringBehaviour>();
      spring.springAnimationCallback = &callback;
      arrow = &pad.CreateChild("TutorialArrow");
      arrow->SetActive(false);
      spring.TutorialArrow = arrow;
      pad.SetActive(true);
    }
    level.SetValue(levelIndex);
    tutorialObject = &engine.GetScene().CreateObject("Launch Tutorial");
    auto& t = tutorialObject->AddComponent<LaunchTutorial>();
    t.currentLevel = &level;
    t.onFrozenForSlide.Add([this] { ++frozen; });
    t.onSlid.Add([this] { ++slid; });
    t.onReleasePrompt.Add([this] { ++releasePrompts; });
    t.onResumed.Add([this] { ++resumed; });
    Frames(1);
    return t;
  }

  // Init, the arrow, then the player on the spring with a finger down; ends with the prompt up.
  LaunchTutorial& OnFrozenPrompt() {
    LaunchTutorial& t = Make(0);
    t.Init();
    t.ShowTutorial();
    pointer.PressAt(kFinger);
    t.PlayerSteppedOnString();
    Seconds(0.15f);
    return t;
  }

  std::string Shown() const { return panel->IsShown() ? panel->label->text : std::string(); }
  bool Frozen() const { return engine.TimeScale() == 0; }

  engine::SharedInt level{"currentLevel"};
  TutorialManager* panel = nullptr;
  engine::GameObject* arrow = nullptr;
  engine::Handle<engine::GameObject> tutorialObject;
  int frozen = 0, slid = 0, releasePrompts = 0, resumed = 0;
};

TEST_F(LaunchTutorialTest, AboveTheFirstLevelInitRemovesTheTutorialByTheEndOfItsFrame) {
  for (int index : {1, 3}) {
    SCOPED_TRACE(index);
    LaunchTutorial& t = Make(index);
    t.Init();
    EXPECT_TRUE(tutorialObject) << "removed at the end of the frame, not at once";
    EXPECT_NE(t.tutorialFSM, nullptr);
    Frames(1);
    EXPECT_FALSE(tutorialObject);
    engine.GetScene().Destroy(panel->gameObject());
    Frames(1);
  }
}

TEST_F(LaunchTutorialTest, TheArrowShowsOverTheSpringAndALevelWithoutOneRemovesTheTutorial) {
  LaunchTutorial& t = Make(0);
  t.ShowTutorial();  // before Init: no machine yet
  EXPECT_FALSE(arrow->activeSelf());
  t.Init();
  t.ShowTutorial();
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(t.tutorialFSM->IsInState<LaunchTutorial::ArrowState>());

  engine::GameObject* spring = &arrow->transform().Parent()->gameObject();
  engine.GetScene().Destroy(*spring);
  Frames(1);
  t.ShowTutorial();
  Frames(1);
  EXPECT_FALSE(tutorialObject);
}

TEST_F(LaunchTutorialTest, SteppingOnFreezesTheGameAndPromptsTheSlideAfterAFifthOfASecondOnce) {
  LaunchTutorial& t = Make(0);
  t.Init();
  t.ShowTutorial();
  pointer.PressAt(kFinger);
  for (int i = 0; i < 5; ++i)
    t.PlayerSteppedOnString();  // the spring raises on every step of the stay
  EXPECT_TRUE(t.slide);
  Frames(3);  // 0.05 s
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(Shown(), "");
  Seconds(0.1f);
  EXPECT_TRUE(Frozen());
  EXPECT_EQ(Shown(), "SLIDE");
  EXPECT_EQ(State(*panel), "SwipeLeftTutorial");
  EXPECT_EQ(panel->type, TutorialType::SWIPE_LEFT);
  for (int i = 0; i < 5; ++i)
    t.PlayerSteppedOnString();
  Seconds(0.5f);
  EXPECT_EQ(frozen, 1);
  EXPECT_TRUE(t.tutorialFSM->IsInState<LaunchTutorial::SlideTutorialState>());
  EXPECT_TRUE(Frozen());
}

TEST_F(LaunchTutorialTest, ASlideWithTheFingerDownResumesAndPromptsTheReleaseHalfASecondLater) {
  LaunchTutorial& t = OnFrozenPrompt();
  pointer.MoveTo(kFinger + engine::Vector2(0, 3));  // vertical movement counts too
  Frames(1);
  EXPECT_EQ(slid, 1);
  Seconds(0.45f);
  EXPECT_TRUE(Frozen());
  Seconds(0.1f);
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(t.tutorialFSM->IsInState<LaunchTutorial::ReleaseTutorialState>());
  EXPECT_EQ(Shown(), "RELEASE TO JUMP");
  EXPECT_EQ(State(*panel), "TapTutorial");
  EXPECT_EQ(releasePrompts, 1);

  pointer.Release();
  Frames(1);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(panel->type, TutorialType::MOVE);
  EXPECT_TRUE(t.tutorialFSM->IsInState<LaunchTutorial::ReleaseTutorialState>()) << "it never leaves";
}

TEST_F(LaunchTutorialTest, AReleaseWithoutASlideHidesThePromptAndKeepsTheGameFrozenUntilALaterSlide) {
  LaunchTutorial& t = OnFrozenPrompt();
  pointer.Release();
  Frames(1);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(panel->type, TutorialType::MOVE);
  Seconds(2);
  EXPECT_TRUE(Frozen());
  EXPECT_TRUE(t.tutorialFSM->IsInState<LaunchTutorial::SlideTutorialState>());

  // A new press is only a reference point; the slide after it starts the half second.
  pointer.PressAt(kFinger + engine::Vector2(200, 0));
  Frames(1);
  EXPECT_EQ(slid, 0);
  pointer.MoveTo(kFinger + engine::Vector2(205, 0));
  Frames(1);
  EXPECT_EQ(slid, 1);
  Seconds(0.55f);
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(Shown(), "RELEASE TO JUMP");
}

TEST_F(LaunchTutorialTest, ASlideAndALiftWithinHalfASecondStillEnterTheReleaseStateWithThePanelHidden) {
  LaunchTutorial& t = OnFrozenPrompt();
  pointer.MoveTo(kFinger + engine::Vector2(-6, 0));
  Frames(1);
  pointer.Release();
  Frames(2);
  EXPECT_TRUE(Frozen()) << "the lift after the slide is not seen by the slide state";
  Seconds(0.5f);
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(t.tutorialFSM->IsInState<LaunchTutorial::ReleaseTutorialState>());
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(panel->type, TutorialType::MOVE);
  EXPECT_EQ(releasePrompts, 0);
}

TEST_F(LaunchTutorialTest, ADragOfAtMostATenthOfAPixelPerFrameNeverCounts) {
  LaunchTutorial& t = OnFrozenPrompt();
  engine::Vector2 at = kFinger;
  for (int i = 0; i < 240; ++i) {
    at.x += 0.1f;
    pointer.MoveTo(at);
    Frames(1);
  }
  EXPECT_EQ(slid, 0);
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(t.tutorialFSM->GetState<LaunchTutorial::SlideTutorialState>().hasSlided);
  at.x += 0.2f;
  pointer.MoveTo(at);
  Frames(1);
  EXPECT_EQ(slid, 1);
}

// The prompt is 0.1 s away when the finger lifts: no panel has been found yet. The release is kept
// and applied when the prompt comes, so the game freezes with the panel hidden.
TEST_F(LaunchTutorialTest, AReleaseBeforeThePromptHasFoundThePanelLeavesItHidden) {
  LaunchTutorial& t = Make(0);
  t.Init();
  t.ShowTutorial();
  pointer.PressAt(kFinger);
  Frames(1);
  t.PlayerSteppedOnString();
  pointer.Release();
  Frames(1);
  EXPECT_FALSE(t.tutManager);
  Seconds(0.2f);
  EXPECT_TRUE(Frozen());
  EXPECT_EQ(frozen, 1);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(panel->type, TutorialType::MOVE);
  // Taught as after any release before a slide: a press and a slide go on.
  pointer.PressAt(kFinger);
  Frames(1);
  pointer.MoveTo(kFinger + engine::Vector2(4, 0));
  Seconds(0.6f);
  EXPECT_FALSE(Frozen());
}

TEST_F(LaunchTutorialTest, AKeyboardTurnCountsAsTheSlideAndItsLaunchAsTheRelease) {
  engine::KeyboardStick& keys = engine::GameController::Of(engine).AddDevice<engine::KeyboardStick>();
  LaunchTutorial& t = Make(0);
  t.Init();
  t.ShowTutorial();
  t.PlayerSteppedOnString();
  Seconds(0.15f);
  ASSERT_EQ(Shown(), "SLIDE");
  keys.SetKey(engine::Key::Space, true);
  Frames(1);
  EXPECT_EQ(Shown(), "") << "the launch key hid the prompt as a release does";
  keys.SetKey(engine::Key::Space, false);
  keys.SetKey(engine::Key::Left, true);
  Frames(1);
  EXPECT_EQ(slid, 1);
  keys.SetKey(engine::Key::Left, false);
  Seconds(0.55f);
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(resumed, 1);
}

}  // namespace

namespace {

// A level set up again while the prompt is still 0.1 s away: the old machine's delayed call goes
// with it instead of reaching into a state that is gone.
TEST_F(LaunchTutorialTest, InitAgainDropsTheEarlierMachinesPendingPrompt) {
  LaunchTutorial& t = Make(0);
  t.Init();
  t.ShowTutorial();
  t.PlayerSteppedOnString();
  t.Init();
  Seconds(0.3f);
  EXPECT_EQ(frozen, 0);
  EXPECT_FALSE(Frozen());
  EXPECT_FALSE(t.tutorialFSM->HasState());
}

}  // namespace
