/*
 * Drives the tutorial panel through hiding and showing, in the scene MakePanel builds and has
 * already stepped one frame. A test picks a type with ChageType, calls Show to turn it into an
 * animator state and label text, then steps frames so the appear fade raises the canvas group's
 * alpha. Hide clears the alpha and stops the animator but keeps the type, so a later Show on the
 * same panel depends on what the earlier one left.
 */
#include "tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include "tutorial_fixture.h"

namespace {

class TutorialManagerTest : public TutorialTest {};

TEST_F(TutorialManagerTest, StartsHiddenWithItsPartsTakenAndTheBackingTinted) {
  TutorialManager& panel = MakePanel();
  ASSERT_TRUE(panel.container && panel.label && panel.tapArea && panel.group && panel.animator &&
              panel.tween);
  EXPECT_FALSE(panel.IsShown());
  EXPECT_FALSE(panel.tapArea->gameObject().activeSelf());
  EXPECT_EQ(panel.group->alpha, 0);
  EXPECT_FALSE(panel.animator->IsPlaying());
  // MakePanel adds this image without setting a colour, so the quarter-opaque black is checked
  // against what the started panel shows.
  const engine::Color tint = panel.container->gameObject().GetComponent<engine::Image>()->color;
  EXPECT_EQ(tint, (engine::Color{0, 0, 0, 0.25f}));
}

TEST_F(TutorialManagerTest, ShowPlaysEachTypesGestureWithItsTextAndTheAppearFadeBringsItIn) {
  const struct {
    TutorialType type;
    const char* state;
    const char* text;
  } cases[] = {
      {TutorialType::TAP, "TapTutorial", "TAP TO PLAY"},
      {TutorialType::MOVE, "MoveTutorial", "HOLD AND DRAG"},
      {TutorialType::SWIPE_UP, "SwipeUpTutorial", "SWIPE UP"},
      {TutorialType::SWIPE_DOWN, "SwipeDownTutorial", "SWIPE DOWN"},
      {TutorialType::SWIPE_LEFT, "SwipeLeftTutorial", "SWIPE LEFT"},
  };
  TutorialManager& panel = MakePanel();
  // One panel serves all the cases, so from the second pass on, the zero alpha seen after Show
  // also relies on the preceding Hide having cleared a finished fade.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    panel.ChageType(c.type);
    panel.Show();
    EXPECT_EQ(State(panel), c.state);
    EXPECT_EQ(panel.label->text, c.text);
    EXPECT_TRUE(panel.IsShown());
    EXPECT_TRUE(panel.tapArea->gameObject().activeSelf());
    // Show itself leaves the group clear; the fade, on unscaled time, brings it in even while
    // the game is frozen.
    EXPECT_EQ(panel.group->alpha, 0);
    engine.SetTimeScale(0);
    // 0.3 s rounds to 18 frames, a little past the 0.25 s fade.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel.group->alpha, 1);
    engine.SetTimeScale(1);
    panel.Hide();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(panel.group->alpha, 0);
    EXPECT_FALSE(panel.animator->IsPlaying());
    EXPECT_EQ(panel.type, c.type) << "the type persists after hiding";
  }
}

TEST_F(TutorialManagerTest, ShowWithAnUnknownTypeShowsThePanelButKeepsStateAndText) {
  TutorialManager& panel = MakePanel();
  panel.ChageType(TutorialType::MOVE);
  panel.Show();
  panel.SetLabelText("mine");
  Frames(3);
  panel.Hide();
  // The cast gives Show a type it has no gesture for, so the custom text and the MOVE state must
  // both outlive the hide and the second show.
  panel.ChageType(static_cast<TutorialType>(7));
  panel.Show();
  EXPECT_TRUE(panel.IsShown());
  EXPECT_EQ(panel.label->text, "mine");
  EXPECT_EQ(State(panel), "MoveTutorial");
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1) << "the appear animation was restarted";
}

TEST_F(TutorialManagerTest, TwoShowsRestartTheAppearAnimationFromItsBeginningEachTime) {
  TutorialManager& panel = MakePanel();
  panel.Show();
  Frames(9);  // 0.15 s of the 0.25 s fade
  // Nine frames of a linear 0.25 s fade give about 0.6. After the restart one frame gives about
  // 0.067, and eight more bring it back to nine; the 0.07 tolerance is just over one frame's
  // change.
  const float midway = panel.group->alpha;
  EXPECT_GT(midway, 0.4f);
  panel.Show();
  Frames(1);
  EXPECT_LT(panel.group->alpha, 0.1f) << "the second Show starts the fade over";
  Frames(8);
  EXPECT_NEAR(panel.group->alpha, midway, 0.07f);
}

TEST_F(TutorialManagerTest, SetLabelTextAfterShowReplacesTheDefaultText) {
  TutorialManager& panel = MakePanel();
  panel.ChageType(TutorialType::SWIPE_LEFT);
  panel.Show();
  panel.SetLabelText("SLIDE");
  EXPECT_EQ(panel.label->text, "SLIDE");
  // Each Show with a known type writes that type's own text again, so a custom label has to be set
  // after it.
  panel.Show();
  EXPECT_EQ(panel.label->text, "SWIPE LEFT");
}

TEST_F(TutorialManagerTest, UpdateSizeInsetsTheContainersTopAndBottom) {
  TutorialManager& panel = MakePanel(/*updateSize=*/true);
  // The container is stretched with zero offsets, so these are the whole inset; the top one is
  // negative because it is measured up from the upper anchor.
  EXPECT_EQ(panel.container->OffsetMax(), engine::Vector2(0, -280));
  EXPECT_EQ(panel.container->OffsetMin(), engine::Vector2(0, 280));
}

}  // namespace
