/*
 * Runs a GameManager inside a real engine, in frames of 0.1 s, and checks which channels it
 * raises, in which frame, and what state it leaves behind. The fixture hands the manager its
 * channels, shared flag and runner lists, and listeners write each raise into one ordered text log
 * that the tests search or compare whole. Finishing places and pointer gestures run as tables of
 * cases, while delays, pausing and a button held across a level load have tests of their own.
 */
#include "race/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/pointer.h"
#include "runners/player_controller.h"

namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  // Ten frames make one second of game time, so the tests can stop at nine frames to show that a
  // delay is still running.
  static constexpr float kFrame = 0.1f;

  GameManagerTest() {
    gm = &engine.GetScene().CreateObject("game").AddComponent<GameManager>();
    // The listeners go on before any test raises a channel, so the log misses nothing. The label
    // is captured through an initialiser, which gives each listener its own string; a structured
    // binding can't be captured by its plain name before C++20.
    for (auto [channel, name] :
         std::vector<std::pair<engine::SignalChannel*, const char*>>{{&raceSetup, "raceSetup"},
                                                                     {&raceStart, "raceStart"},
                                                                     {&raceEnd, "raceEnd"},
                                                                     {&showTutorial, "showTutorial"},
                                                                     {&hideTutorial, "hideTutorial"},
                                                                     {&showCountdown, "showCountdown"},
                                                                     {&showEndGamePanel, "showEndGamePanel"},
                                                                     {&win, "win"},
                                                                     {&fail, "fail"},
                                                                     {&firstFinished, "firstFinished"},
                                                                     {&requestNext, "requestNext"}}) {
      channel->AddListener([this, label = std::string(name)] {
        // The frame count is read when the channel is raised, not when the listener is added:
        // "raceSetup@2" means raised during frame 2, and "@0" means before the first step.
        events.push_back(label + "@" + std::to_string(engine.GetTime().frameCount));
      });
    }
    gm->raceSetup = &raceSetup;
    gm->raceStart = &raceStart;
    gm->raceEnd = &raceEnd;
    gm->showTutorial = &showTutorial;
    gm->hideTutorial = &hideTutorial;
    gm->showCountdownEvent = &showCountdown;
    gm->showEndGamePanel = &showEndGamePanel;
    gm->winLevel = &win;
    gm->failLevel = &fail;
    gm->onFirstRunnerFinished = &firstFinished;
    gm->requestNextLevel = &requestNext;
    gm->isGameWin = &isGameWin;
    gm->finishedRunnerList = &finished;
    gm->allRunnersList = &all;
  }

  // Add the whole field before the first Finish, since the outcome depends on its size: second of
  // two loses, second of three wins.
  engine::GameObject& AddRunner(bool player) {
    engine::GameObject& runner = engine.GetScene().CreateObject(player ? "player" : "rival");
    if (player) runner.AddComponent<PlayerController>();
    all.Add(&runner);
    return runner;
  }

  // The list is extended before the manager is told, so the runner is already counted in its own
  // place: for the second to finish, the list holds two.
  void Finish(engine::GameObject& runner) {
    finished.Add(&runner);
    gm->OnRunnerFinished(&runner);
  }

  bool Has(const std::string& prefix) const {
    for (const auto& e : events) {
      // Searching backwards from position 0 can match only at the start of the entry, and the "@"
      // makes the whole label match rather than just its beginning.
      if (e.rfind(prefix + "@", 0) == 0) return true;
    }
    return false;
  }

  std::vector<std::string> events;
  // The channels, flag and lists are declared before the engine and so destroyed after it: the
  // manager's raw pointers to them stay valid while the scene is torn down.
  engine::SignalChannel raceSetup, raceStart, raceEnd, showTutorial, hideTutorial, showCountdown,
      showEndGamePanel, win, fail, firstFinished, requestNext;
  engine::SharedBool isGameWin;
  engine::ObjectList finished, all;
  engine::Engine engine;
  GameManager* gm = nullptr;
};

struct PlaceCase {
  int runners;
  int playerPlace;  // 0-based finishing position
  bool wins;
  // Found by GoogleTest when it names a case in its output. The place is printed from 1, so {3, 1,
  // true} reads "2 of 3".
  friend void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.playerPlace + 1 << " of " << c.runners;
  }
};

class WinByPlace : public GameManagerTest, public ::testing::WithParamInterface<PlaceCase> {};

// The player wins unless it finishes last of all runners.
TEST_P(WinByPlace, DecidedWhenThePlayerFinishes) {
  const PlaceCase& c = GetParam();
  std::vector<engine::GameObject*> runners;
  // Runners finish in the order they are created, so the index of creation is also the finishing
  // place.
  for (int i = 0; i < c.runners; ++i)
    runners.push_back(&AddRunner(i == c.playerPlace));
  // Rivals placed behind the player finish after the result is decided, so the checks below also
  // show that they don't overturn it.
  for (engine::GameObject* r : runners)
    Finish(*r);
  EXPECT_EQ(isGameWin.Value(), c.wins);
  EXPECT_EQ(Has("win"), c.wins);
  EXPECT_EQ(Has("fail"), !c.wins);
  EXPECT_TRUE(Has("raceEnd"));
  EXPECT_EQ(
      std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("firstFinished", 0) == 0; }),
      1);
}

// The larger fields test both sides of the boundary: of six runners, index 4 still wins and index
// 5, the last, loses.
INSTANTIATE_TEST_SUITE_P(Places, WinByPlace,
                         ::testing::Values(PlaceCase{2, 0, true}, PlaceCase{2, 1, false},
                                           PlaceCase{3, 1, true}, PlaceCase{3, 2, false},
                                           PlaceCase{6, 4, true}, PlaceCase{6, 5, false}));

TEST_F(GameManagerTest, RivalFinishingDecidesNothingButTheFirstFinisherIsAnnounced) {
  AddRunner(true);
  engine::GameObject& rival = AddRunner(false);
  Finish(rival);
  EXPECT_TRUE(Has("firstFinished"));
  EXPECT_FALSE(Has("raceEnd"));
  EXPECT_FALSE(Has("win") || Has("fail"));
}

TEST_F(GameManagerTest, EndPanelFollowsRaceEndOneSecondOfGameTimeLater) {
  engine::GameObject& player = AddRunner(true);
  AddRunner(false);
  engine.Step(kFrame);  // frame 1
  Finish(player);
  engine.SetTimeScale(0);
  // Two seconds' worth of frames at time scale 0 must not use up any of the delay.
  engine.StepFrames(20, kFrame);
  EXPECT_FALSE(Has("showEndGamePanel"));
  engine.SetTimeScale(1);
  engine.StepFrames(9, kFrame);
  EXPECT_FALSE(Has("showEndGamePanel"));
  engine.Step(kFrame);
  EXPECT_TRUE(Has("showEndGamePanel"));
}

TEST_F(GameManagerTest, SetUpOneFrameAfterLoadingThenTheTutorialASecondLater) {
  // Starts as true so that the false expected below can only come from the set-up.
  isGameWin.SetValue(true);
  engine.Step(kFrame);  // frame 1
  gm->OnLevelLoaded();
  engine.Step(kFrame);  // frame 2: set-up
  // Comparing the whole log also shows that nothing was raised by OnLevelLoaded itself, which
  // would have been logged as frame 1.
  EXPECT_EQ(events, std::vector<std::string>{"raceSetup@2"});
  EXPECT_FALSE(isGameWin.Value());
  engine.SetTimeScale(0);
  engine.StepFrames(30, kFrame);  // paused: the second stands still
  EXPECT_FALSE(Has("showTutorial"));
  engine.SetTimeScale(1);
  engine.StepFrames(10, kFrame);
  EXPECT_TRUE(Has("showTutorial"));
  EXPECT_TRUE(gm->isStartTutorialActive);
}

TEST_F(GameManagerTest, ThinOperationsRaiseTheirChannels) {
  gm->ShowCountdown();
  gm->StartRace();
  gm->LoadNextLevel();
  // No frame is stepped here, so "@0" shows that each channel is raised within the call itself.
  EXPECT_EQ(events, (std::vector<std::string>{"showCountdown@0", "raceStart@0", "requestNext@0"}));
  gm->PauseGame();
  EXPECT_EQ(engine.TimeScale(), 0);
  gm->UnpauseGame();
  EXPECT_EQ(engine.TimeScale(), 1);
}

// One frame of the touch watch: what the pointer does before the frame.
struct PointerStep {
  enum Kind { None, Press, Move, Release, Tap } kind;  // Tap: press and release before one frame
  float x = 0, y = 0;
};

struct TouchCase {
  const char* name;
  std::vector<PointerStep> steps;
  int hidesAtStep;  // index of the step whose frame hides the prompt, -1 for never
  friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
};

class TouchWatch : public GameManagerTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchWatch, HidesThePromptOnReleaseOrAFastEnoughDrag) {
  const TouchCase& c = GetParam();
  engine::Pointer& pointer = engine::Pointer::Of(engine);
  // Set by hand to watch the pointer from the first step, without going through level loading and
  // its delay.
  gm->isStartTutorialActive = true;
  int hidden = -1;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const PointerStep& s = c.steps[i];
    if (s.kind == PointerStep::Press) pointer.PressAt(s.x, s.y);
    if (s.kind == PointerStep::Move) pointer.MoveTo(s.x, s.y);
    if (s.kind == PointerStep::Release) pointer.Release();
    if (s.kind == PointerStep::Tap) {
      pointer.PressAt(s.x, s.y);
      pointer.Release();
    }
    engine.Step(kFrame);
    // The log is never cleared, so Has stays true after the prompt is hidden; the check on
    // `hidden` keeps the first step's index.
    if (hidden < 0 && Has("hideTutorial")) hidden = static_cast<int>(i);
  }
  EXPECT_EQ(hidden, c.hidesAtStep);
  EXPECT_EQ(gm->isTutorialDone, c.hidesAtStep >= 0);
}

using P = PointerStep;
// The drag cases show that movement is measured from frame to frame: three single-pixel moves add
// up to 3 pixels and hide nothing, while going from 11 to 13 in one frame does.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchWatch,
    ::testing::Values(
        TouchCase{"PressAndReleaseWithoutMoving", {{P::Press, 10, 10}, {P::None}, {P::Release}}, 2},
        // A quick tap, or any tap at a low frame rate: the release is seen in the next frame.
        TouchCase{"PressAndReleaseBetweenTwoFrames", {{P::Tap, 10, 10}, {P::None}, {P::None}}, 1},
        TouchCase{"PressAndHoldStill", {{P::Press, 10, 10}, {P::None}, {P::None}, {P::None}}, -1},
        TouchCase{"SlowDragOfOnePixelPerFrame",
                  {{P::Press, 10, 10}, {P::Move, 11, 10}, {P::Move, 12, 10}, {P::Move, 13, 10}},
                  -1},
        TouchCase{"DragOfTwoPixelsInOneFrame", {{P::Press, 10, 10}, {P::Move, 11, 10}, {P::Move, 13, 10}}, 2},
        TouchCase{"NothingWithoutTheButton", {{P::Move, 100, 100}, {P::Move, 300, 100}}, -1}));

TEST_F(GameManagerTest, LevelStartingWithTheButtonHeldComparesWithThePositionRememberedLast) {
  engine::Pointer& pointer = engine::Pointer::Of(engine);
  // Far from the press at (10, 10), by 490 pixels on each axis, so a pointer that is merely held
  // counts as a fast drag once the watch begins.
  gm->initialTouchPos = engine::Vector3(500, 500, 0);  // from an earlier level
  pointer.PressAt(10, 10);
  engine.Step(kFrame);  // the press lands before the prompt is up
  gm->OnLevelLoaded();
  EXPECT_FALSE(gm->isStartTutorialActive);
  gm->isStartTutorialActive = true;
  engine.Step(kFrame);  // held, 490 pixels from the remembered position
  EXPECT_TRUE(Has("hideTutorial"));
}

}  // namespace
