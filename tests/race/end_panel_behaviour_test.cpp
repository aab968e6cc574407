/*
 * Checks that ShowPanel reads the win flag once, at the call, and activates the matching panel
 * after showDelay seconds of scaled game time. The fixture binds one EndPanelBehaviour to two
 * hidden panels and a shared flag; the tests step the engine in fixed frames and read activeSelf
 * just before and just after the expected frame. A shown panel stays shown, so tests that loop
 * over cases hide both panels themselves. The last test reaches ShowPanel through a signal channel
 * that a GameManager raises, which puts the director's delay in front of the panel's.
 */
#include "race/end_panel_behaviour.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "race/game_manager.h"
#include "runners/player_controller.h"

namespace {

using Velmora::Managers::EndPanelBehaviour;

// An end-panel object with its two panels, both hidden, and the win flag.
// Frames are 0.05 s, so the default delay of 1 s is 20 frames.
class EndPanelTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.05f;

  EndPanelTest() {
    engine::GameObject& root = engine.GetScene().CreateObject("endPanel");
    panel = &root.AddComponent<EndPanelBehaviour>();
    win = &root.CreateChild("win");
    lose = &root.CreateChild("lose");
    win->SetActive(false);
    lose->SetActive(false);
    panel->winPanel = win;
    panel->losePanel = lose;
    panel->gameState = &isGameWin;
  }

  void Frames(int count) { engine.StepFrames(count, kFrame); }

  // Declared before the engine and so destroyed after it: the component in the scene holds a
  // pointer to this flag.
  engine::SharedBool isGameWin;
  engine::Engine engine;
  EndPanelBehaviour* panel = nullptr;
  engine::GameObject* win = nullptr;
  engine::GameObject* lose = nullptr;
};

TEST_F(EndPanelTest, ShowsThePanelTheFlagChoosesAfterTheDelay) {
  struct Case {
    bool won;
    float delay;
    int frames;  // delay / 0.05 s; a delay of 0 still waits for the next frame
  };
  const Case cases[] = {{true, 1.0f, 20}, {false, 1.0f, 20}, {true, 0.5f, 10}, {false, 0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.won ? "won" : "lost") << ", delay " << c.delay);
    win->SetActive(false);
    lose->SetActive(false);
    isGameWin.SetValue(c.won);
    panel->showDelay = c.delay;
    panel->ShowPanel();
    // With a delay of 0 this steps no frames, so the check below runs straight after ShowPanel and
    // proves that the call itself shows nothing.
    Frames(c.frames - 1);
    EXPECT_FALSE(win->activeSelf() || lose->activeSelf()) << "shown early";
    Frames(1);
    EXPECT_EQ(win->activeSelf(), c.won);
    EXPECT_EQ(lose->activeSelf(), !c.won);
    // Another 2 s, twice the longest delay used here, so a late activation of the other panel
    // would be noticed.
    Frames(40);
    EXPECT_EQ(win->activeSelf(), c.won) << "the other panel never follows";
    EXPECT_EQ(lose->activeSelf(), !c.won);
  }
}

TEST_F(EndPanelTest, TheDelayDefaultsToOneSecond) {
  EXPECT_FLOAT_EQ(engine.GetScene().CreateObject("fresh").AddComponent<EndPanelBehaviour>().showDelay, 1.0f);
}

TEST_F(EndPanelTest, TheChoiceIsFrozenWhenShowPanelIsCalled) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won, then the flag cleared" : "lost, then the flag set");
    win->SetActive(false);
    lose->SetActive(false);
    isGameWin.SetValue(won);
    panel->ShowPanel();
    // Half of the delay: the flag flips ten frames before the panel is due, so reading it at the
    // end of the wait would pick the wrong panel.
    Frames(10);
    isGameWin.SetValue(!won);
    Frames(10);
    EXPECT_EQ(win->activeSelf(), won);
    EXPECT_EQ(lose->activeSelf(), !won);
  }
}

// The first call falls due at frame 20, the second, made at frame 5, at frame 25. After 5 + 15
// frames only the win panel may be up.
TEST_F(EndPanelTest, EachCallShowsItsOwnPanelAndNoneIsHiddenAgain) {
  isGameWin.SetValue(true);
  panel->ShowPanel();
  Frames(5);
  isGameWin.SetValue(false);
  panel->ShowPanel();
  Frames(15);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_FALSE(lose->activeSelf()) << "the second call has its own full delay";
  Frames(5);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_TRUE(lose->activeSelf());
}

TEST_F(EndPanelTest, TheDelayStandsStillWhileTheTimeScaleIsZero) {
  isGameWin.SetValue(true);
  panel->ShowPanel();
  Frames(10);
  engine.SetTimeScale(0);
  // Ten frames counted before the pause, these 100 add nothing, and 9 + 1 after it complete the
  // 20.
  Frames(100);
  EXPECT_FALSE(win->activeSelf());
  engine.SetTimeScale(1);
  Frames(9);
  EXPECT_FALSE(win->activeSelf());
  Frames(1);
  EXPECT_TRUE(win->activeSelf());
}

TEST_F(EndPanelTest, APanelDestroyedDuringTheDelayIsSkipped) {
  isGameWin.SetValue(false);
  panel->ShowPanel();
  engine.GetScene().Destroy(*lose);
  // Runs past the 20 frames of the delay. From here only win is read, because lose points to a
  // destroyed object.
  Frames(30);
  EXPECT_FALSE(win->activeSelf()) << "the other panel is not shown in its place";
}

// The road from the player's finish to the panel, with the bindings a scene
// makes: the director decides at 0, asks for the end panel at 1 s, and the
// panel appears at 2 s.
TEST_F(EndPanelTest, ThePanelAppearsTwoSecondsAfterTheDirectorDecides) {
  struct Case {
    int runners;
    int playerPlace;  // 0-based
    bool wins;
  };
  // Index 1 of three is second and wins; index 1 of two is last and loses. Runners behind the
  // player never finish.
  for (const Case& c : {Case{3, 1, true}, Case{2, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "place " << c.playerPlace + 1 << " of " << c.runners);
    engine::SignalChannel raceEnd, showEndGamePanel, firstFinished;
    engine::ObjectList finished, all;
    GameManager& director = engine.GetScene().CreateObject("director").AddComponent<GameManager>();
    director.raceEnd = &raceEnd;
    director.showEndGamePanel = &showEndGamePanel;
    director.onFirstRunnerFinished = &firstFinished;
    director.isGameWin = &isGameWin;
    director.finishedRunnerList = &finished;
    director.allRunnersList = &all;
    showEndGamePanel.AddListener(panel, &EndPanelBehaviour::ShowPanel);
    win->SetActive(false);
    lose->SetActive(false);

    engine::GameObject* player = nullptr;
    for (int i = 0; i < c.runners; ++i) {
      engine::GameObject& runner = engine.GetScene().CreateObject("runner");
      all.Add(&runner);
      if (i == c.playerPlace) {
        runner.AddComponent<PlayerController>();
        player = &runner;
      } else if (i < c.playerPlace) {
        finished.Add(&runner);
        director.OnRunnerFinished(&runner);
      }
    }
    isGameWin.SetValue(!c.wins);  // the director must overwrite it
    finished.Add(player);
    director.OnRunnerFinished(player);
    // 1.95 s in; the next frame completes the director's 1 s plus the panel's default 1 s.
    Frames(39);
    EXPECT_FALSE(win->activeSelf() || lose->activeSelf()) << "shown before 2 s";
    Frames(1);
    EXPECT_EQ(win->activeSelf(), c.wins);
    EXPECT_EQ(lose->activeSelf(), !c.wins);

    showEndGamePanel.RemoveListener(panel, &EndPanelBehaviour::ShowPanel);
    engine.GetScene().Destroy(director);
    // Lets the director's removal complete while the channels and lists it points to, local to
    // this turn of the loop, still exist.
    Frames(1);
  }
}

}  // namespace
