/*
 * Runs a LevelSaveManager inside an engine and checks what its updates leave in the preference
 * store, the shared integers and the channel that announces the index. The table-driven test fills
 * the store, wires up the component and calls UpdatePlayerPref once, so its rows describe how a
 * stored index becomes a playable one. The other tests follow a component through several calls
 * and through a level set with nothing in it. Preferences must be written before the first update,
 * which starts from them; later updates go by the shared current level.
 */
#include "levels/level_save_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/prefs/preferences.h"

namespace {

using Velmora::LevelSaveManager;

// One UpdatePlayerPref on a store prepared with the given values.
struct StoreCase {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
  // instead of the struct's raw bytes.
  friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
  int levels;
  std::vector<int> tutorial;
  // False passes a null list pointer, which is a different input from an empty list.
  bool tutorialListPresent;
  // An empty optional leaves its key out of the store.
  std::optional<int> storedIndex;
  std::optional<int> storedPlayed;
  std::optional<int> storedFlag;
  int expectedIndex;
  int expectedPlayed;
  int expectedFlag;
};

class LevelSaveManagerCase : public ::testing::TestWithParam<StoreCase> {};

TEST_P(LevelSaveManagerCase, AnnouncesAndStoresTheIndexToPlay) {
  const StoreCase& c = GetParam();
  engine::Engine engine;
  engine::PreferenceStore& prefs = engine::Preferences::Of(engine);
  if (c.storedIndex) prefs.SetInt("LevelIndex", *c.storedIndex);
  if (c.storedPlayed) prefs.SetInt("LevelIndexPlayed", *c.storedPlayed);
  if (c.storedFlag) prefs.SetInt("TutorialAvailable", *c.storedFlag);

  // These pointers own the levels while the set is given raw ones; growing the vector moves the
  // owners, not the levels, so the raw pointers stay valid.
  std::vector<std::unique_ptr<engine::Template>> templates;
  engine::ObjectList levelSet;
  for (int i = 0; i < c.levels; ++i) {
    templates.push_back(std::make_unique<engine::Template>("level", nullptr));
    levelSet.Add(templates.back().get());
  }
  engine::IntList tutorial;
  for (int t : c.tutorial)
    tutorial.Add(t);
  engine::SharedInt currentLevel, levelsPlayed;
  engine::IntChannel dataLoaded;
  std::vector<int> announced;
  dataLoaded.AddListener([&](int i) { announced.push_back(i); });

  auto& store = engine.GetScene().CreateObject("store").AddComponent<LevelSaveManager>();
  store.levelSet = &levelSet;
  store.tutorialLevels = c.tutorialListPresent ? &tutorial : nullptr;
  store.dataLoaded = &dataLoaded;
  store.currentLevel = &currentLevel;
  store.levelsPlayed = &levelsPlayed;
  currentLevel.SetValue(99);  // replaced: the first update starts from the stored index

  store.UpdatePlayerPref();

  // Comparing with a one-element list checks the number of announcements as well as the value.
  EXPECT_EQ(announced, std::vector<int>{c.expectedIndex});
  EXPECT_EQ(currentLevel.Value(), c.expectedIndex);
  EXPECT_EQ(prefs.GetInt("LevelIndex", -1), c.expectedIndex);
  EXPECT_EQ(levelsPlayed.Value(), c.expectedPlayed);
  // A missing flag reads as 1 here, so EmptyStore passes whether or not the update writes it.
  EXPECT_EQ(prefs.GetInt("TutorialAvailable", 1), c.expectedFlag);
  EXPECT_TRUE(store.initialized);
}

// With five levels, a stored 12 becomes 12 - 10 = 2 and -3 becomes -3 + 5 = 2, while a played
// count of 12 stays 12. Once the flag is 0, tutorial levels are passed over: 5 wraps to 0, then 0
// and 1 are skipped to reach 2. If the whole set is tutorials there is nothing to skip to, so
// index 1 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSaveManagerCase,
    ::testing::Values(
        StoreCase{"EmptyStore", 5, {0, 1}, true, {}, {}, {}, 0, 0, 1},
        StoreCase{"IndexWithoutPlayedCountStartsTheCountThere", 5, {0, 1}, true, 3, {}, {}, 3, 3, 1},
        StoreCase{"StoredPlayedCountWins", 5, {0, 1}, true, 3, 12, {}, 3, 12, 1},
        StoreCase{"TutorialLevelsPlayWhileTheFlagIsSet", 5, {0, 1}, true, 1, 1, 1, 1, 1, 1},
        StoreCase{"EndOfTheSetClearsTheFlagAndSkips", 5, {0, 1}, true, 5, 5, 1, 2, 5, 0},
        StoreCase{"TutorialIndexAfterTheFlagMovesOn", 5, {0, 1}, true, 1, 9, 0, 2, 9, 0},
        StoreCase{"NoTutorialListSkipsNothing", 5, {0, 1}, false, 5, 5, 1, 0, 5, 0},
        StoreCase{"IndexPastTheSetWraps", 5, {}, true, 12, 12, 0, 2, 12, 0},
        StoreCase{"SkippingPastTheLastLevelWrapsAndGoesOn", 5, {0, 4}, true, 4, 9, 0, 1, 9, 0},
        StoreCase{"AllTutorialLevelsPlayTheIndexUnskipped", 3, {0, 1, 2}, true, 1, 9, 0, 1, 9, 0},
        StoreCase{"NegativeStoredIndexLandsInsideTheSet", 5, {}, true, -3, 2, 0, 2, 2, 0}),
    [](const ::testing::TestParamInfo<StoreCase>& param) { return std::string(param.param.name); });

TEST(LevelSaveManager, PlayedCountAndIndexAreKeptApart) {
  engine::Engine engine;
  engine::ObjectList levelSet;
  engine::Template level("level", nullptr);
  levelSet.Add(&level);
  levelSet.Add(&level);
  engine::SharedInt currentLevel, levelsPlayed;
  engine::IntChannel dataLoaded;
  auto& store = engine.GetScene().CreateObject("store").AddComponent<LevelSaveManager>();
  store.levelSet = &levelSet;
  store.dataLoaded = &dataLoaded;
  store.currentLevel = &currentLevel;
  store.levelsPlayed = &levelsPlayed;
  // Set before the first update, so the index goes under Slot and the count under SlotPlayed.
  store.saveKey = "Slot";

  store.UpdatePlayerPref();
  store.UpdatePlayerTotalLevel();
  store.UpdatePlayerTotalLevel();
  const engine::PreferenceStore& prefs = engine::Preferences::Of(engine);
  EXPECT_EQ(levelsPlayed.Value(), 2);
  EXPECT_EQ(prefs.GetInt("SlotPlayed"), 2);
  EXPECT_EQ(prefs.GetInt("Slot", -1), 0);  // untouched by the count

  currentLevel.SetValue(1);
  store.UpdatePlayerPref();  // already initialised: the written index counts
  EXPECT_EQ(prefs.GetInt("Slot"), 1);
  EXPECT_EQ(levelsPlayed.Value(), 2);
  EXPECT_FALSE(prefs.HasKey("LevelIndex"));

  // A count edited up to the limit stays there instead of wrapping.
  levelsPlayed.SetValue(std::numeric_limits<int>::max());
  // Adding one to the largest int would be signed overflow, which is undefined in C++.
  store.UpdatePlayerTotalLevel();
  EXPECT_EQ(levelsPlayed.Value(), std::numeric_limits<int>::max());
  EXPECT_EQ(prefs.GetInt("SlotPlayed"), std::numeric_limits<int>::max());
}

TEST(LevelSaveManager, EmptyLevelSetIsRefusedWithoutAnnouncing) {
  engine::Engine engine;
  engine::ObjectList levelSet;
  engine::SharedInt currentLevel, levelsPlayed;
  engine::IntChannel dataLoaded;
  int announced = 0;
  dataLoaded.AddListener([&](int) { ++announced; });
  auto& store = engine.GetScene().CreateObject("store").AddComponent<LevelSaveManager>();
  store.levelSet = &levelSet;
  store.dataLoaded = &dataLoaded;
  store.currentLevel = &currentLevel;
  store.levelsPlayed = &levelsPlayed;
  // Has to exist before the update so that the error it logs is captured.
  engine::LogCapture log;
  store.UpdatePlayerPref();
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "empty"), 1);
}

}  // namespace
