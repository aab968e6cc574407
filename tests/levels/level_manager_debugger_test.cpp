/*
 * Plays through small sets of probe levels and checks which indices come up as levels advance,
 * wrap, are forced or are skipped. Most tests seed preferences and levels before Build, step until
 * the first load, then compare the events the fixture recorded. The last one does without Build
 * and wires its own manager by hand.
 */
#include <gtest/gtest.h>

#include "level_loop_fixture.h"

namespace {

TEST_F(LevelLoopTest, WorkedSequenceSkipsTheTutorialAfterOneRound) {
  AddLevels(5, {0, 1});
  Build();
  StepUntilLoaded();
  for (int i = 0; i < 8; ++i) {
    NextLevel();
  }
  // Nine plays: the first load plus eight advances. After 4 the wrap goes to 2, since 0 and 1 are
  // tutorial levels.
  EXPECT_EQ(PlayedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2}));
  EXPECT_EQ(prefs().GetInt("TutorialAvailable", 1), 0);
  EXPECT_EQ(prefs().GetInt("LevelIndex"), 2);
}

TEST_F(LevelLoopTest, NextLevelAtTheEndRaisesTheSetSizeAfterUnlocking) {
  AddLevels(3);
  Build();
  StepUntilLoaded();
  NextLevel();
  NextLevel();
  events.clear();
  assets.unlockedNewLevel.AddListener([this] { Record("unlocked"); });
  // Called outside a frame with no step after it, so all three events must arrive within this
  // call. The request carries 3, one past the last index, and is played as 0.
  scene.levelManager->NextLevelRaise();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].substr(events[0].find(':')), ": unlocked");
  EXPECT_EQ(events[1].substr(events[1].find(':')), ": request 3");
  EXPECT_EQ(events[2].substr(events[2].find(':')), ": play 0");
}

TEST_F(LevelLoopTest, ForcedLevelIsLostWhenTheStoreHasNotReadItsPrefsYet) {
  prefs().SetInt("LevelIndex", 1);
  AddLevels(5);
  Build(MainSceneSettings{.forceLevel = true, .forceLevelIndex = 3});
  StepUntilLoaded();
  // The request for 3 does go out, yet the saved index 1 is what gets played.
  EXPECT_EQ(events.front(), "frame 1: request 3");
  EXPECT_EQ(PlayedIndices(), std::vector<int>{1});
}

TEST_F(LevelLoopTest, ForcedLevelHoldsOnceTheStoreHasReadItsPrefs) {
  prefs().SetInt("LevelIndex", 1);
  AddLevels(5, {3});
  Build(MainSceneSettings{.forceLevel = true, .forceLevelIndex = 3});
  // Must run before the first step, or the saved 1 would win as in the test above.
  scene.saveManager->LoadPlayerPref();
  StepUntilLoaded();
  EXPECT_EQ(PlayedIndices(), std::vector<int>{3});  // a tutorial level, played while the flag is set
}

TEST_F(LevelLoopTest, TurningSkippingOffStopsSkippingAfterTheTutorial) {
  prefs().SetInt("TutorialAvailable", 0);
  prefs().SetInt("LevelIndex", 4);
  AddLevels(5, {0, 1});
  Build();
  StepUntilLoaded();
  scene.levelManager->SetSkipLevels(false);
  EXPECT_FALSE(scene.levelManager->SkipLevels());
  NextLevel();
  scene.levelManager->SetSkipLevels(true);
  NextLevel();
  // With skipping off, 4 wraps to 0 although that is a tutorial level; with it on again, the
  // advance from 0 passes over 1 to 2.
  EXPECT_EQ(PlayedIndices(), (std::vector<int>{4, 0, 2}));
}

// The store and the loader are found below the manager even on objects switched off, as the
// springs find their animators.
TEST_F(LevelLoopTest, StartHandsTheLevelSetToAStoreAndALoaderOnInactiveChildren) {
  engine::GameObject& root = engine.GetScene().CreateObject("levels");
  auto& manager = root.AddComponent<Velmora::LevelManagerDebugger>();
  manager.levelSet = &assets.levelSet;
  manager.currentLevel = engine::IntRef::Bound(assets.currentLevel);
  manager.requestLevel = &assets.requestLevel;
  manager.unlockedNewLevel = &assets.unlockedNewLevel;
  engine::GameObject& store = engine.GetScene().CreateObject("store", &root.transform());
  auto& save = store.AddComponent<Velmora::LevelSaveManager>();
  engine::GameObject& loader = engine.GetScene().CreateObject("loader", &root.transform());
  auto& load = loader.AddComponent<Velmora::LevelLoaderAsync>();
  // Both are switched off before the first step, so they are already inactive when the manager's
  // Start looks for them.
  store.SetActive(false);
  loader.SetActive(false);
  engine.Step(kFrame);  // the manager's Start

  EXPECT_EQ(manager.saveManager.Get(), &save);
  EXPECT_EQ(save.levelSet, &assets.levelSet);
  EXPECT_EQ(load.levelSet, &assets.levelSet);
}

}  // namespace
