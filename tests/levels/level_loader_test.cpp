/*
 * Pins down the frame in which each stage of a level load happens, and which request wins.
 * Requests enter through the level manager or directly through the loader, and the fixture's event
 * list shows the order that results. An old level is removed one frame before its successor is
 * built, and completion is announced one frame after the build. The remaining tests cover
 * reloading, held loads and refused indices.
 */
#include <gtest/gtest.h>

#include "level_loop_fixture.h"
#include "platform/core/log.h"

namespace {

using Strings = std::vector<std::string>;

// With no old level to remove, the build needs no extra frame of waiting.
TEST_F(LevelLoopTest, FirstLoadBuildsInTheRequestFrameAndAnnouncesOneFrameLater) {
  AddLevels(3);
  Build();
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(events,
            (Strings{"frame 1: request 0", "frame 1: play 0", "frame 1: built Level 0", "frame 2: loaded"}));
}

TEST_F(LevelLoopTest, NextLoadRemovesTheOldLevelAFrameBeforeBuildingTheNew) {
  AddLevels(3);
  Build();
  StepUntilLoaded();
  events.clear();
  NextLevel();  // requested in frame 3
  // The start-up load finished in frame 2, so this request runs in frame 3.
  EXPECT_EQ(events, (Strings{"frame 3: request 1", "frame 3: play 1", "frame 3: removed Level 0",
                             "frame 4: built Level 1", "frame 5: loaded"}));
  EXPECT_EQ(CurrentLevel()->Name(), "Level 1");
  EXPECT_EQ(engine.GetScene().FindObjectsByType<LevelProbe>().size(), 1u);
}

TEST_F(LevelLoopTest, RequestBetweenFramesStillNeverSharesAFrameBetweenLevels) {
  AddLevels(2);
  Build();
  StepUntilLoaded();
  events.clear();
  // The frame counter still reads 2 here, which is why the request is stamped frame 2 while the
  // build stays in frame 4.
  scene.levelManager->NextLevelRaise();  // outside any frame: removal waits for the end of frame 3
  StepUntilLoaded();
  EXPECT_EQ(events, (Strings{"frame 2: request 1", "frame 2: play 1", "frame 3: removed Level 0",
                             "frame 4: built Level 1", "frame 5: loaded"}));
}

TEST_F(LevelLoopTest, ReloadBuildsAFreshInstanceOfTheSameTemplate) {
  AddLevels(2);
  Build();
  StepUntilLoaded();
  engine::Handle<engine::GameObject> first = CurrentLevel();
  // A reused instance would carry this 42 into the check below.
  first->GetComponent<LevelProbe>()->mark = 42;
  InFrame([this] { scene.levelManager->ReloadLevelRaise(); });
  StepUntilLoaded();
  EXPECT_TRUE(first.IsMissing());
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_EQ(CurrentLevel()->Name(), "Level 0");
  EXPECT_EQ(CurrentLevel()->GetComponent<LevelProbe>()->mark, 0);
  // The events were not cleared, so the first 0 is the start-up load and the second the reload.
  EXPECT_EQ(PlayedIndices(), (std::vector<int>{0, 0}));
}

TEST_F(LevelLoopTest, HeldLoadTakesTheLastRequestOnce) {
  AddLevels(8);
  Build(MainSceneSettings{.waitSignalBeforeLoad = true});
  engine.Step(kFrame);  // the start-up request is held
  InFrame([this] {
    scene.levelLoader->StartLoadingLevel(5);
    scene.levelLoader->StartLoadingLevel(7);
  });
  // An unheld first load completes within two frames, so three are enough to show that nothing
  // slips through.
  engine.StepFrames(3, kFrame);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(CurrentLevel(), nullptr);

  InFrame([this] { scene.levelLoader->LoadAfterSignal(); });
  engine.StepFrames(3, kFrame);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(CurrentLevel()->Name(), "Level 7");
}

TEST_F(LevelLoopTest, LoadAfterSignalWithoutARequestLoadsLevelZeroEvenWhenNotHolding) {
  AddLevels(3);
  Build();
  StepUntilLoaded();
  NextLevel();
  ASSERT_EQ(CurrentLevel()->Name(), "Level 1");
  InFrame([this] { scene.levelLoader->LoadAfterSignal(); });
  StepUntilLoaded();
  EXPECT_EQ(CurrentLevel()->Name(), "Level 0");
}

TEST_F(LevelLoopTest, IndexOutsideTheSetIsRefusedAndTheLevelStays) {
  AddLevels(3);
  Build();
  StepUntilLoaded();
  engine::Handle<engine::GameObject> current = CurrentLevel();
  engine::LogCapture log;
  InFrame([this] {
    // Three levels have indices 0 to 2, so these are the nearest values outside either end.
    for (int bad : {3, -1})
      scene.levelLoader->StartLoadingLevel(bad);
  });
  // Steps a fixed count, since StepUntilLoaded would fail when no load completes.
  engine.StepFrames(3, kFrame);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "not in the level set"), 2);
  EXPECT_FALSE(current.IsMissing());
  // Comparing the object itself also catches a rebuild of the same level.
  EXPECT_EQ(CurrentLevel(), current.Get());
  EXPECT_EQ(loads, 1);
}

}  // namespace
