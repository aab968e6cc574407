// Every shipped level, raced headless as the game plays it: the campaign is
// tuned so that nobody is left on the track and a race by a skilled player
// lasts long enough to be a race but not so long that it drags. The full
// tuning runs hundreds of races per level (scripts/balance); here a few seeds
// per level catch a level that was broken or pushed out of its band.

#include <gtest/gtest.h>

#include <filesystem>

#include "leveltool/race_simulation.h"
#include "scene/level_file.h"

namespace fs = std::filesystem;

namespace {

// From the start to the expert's finish, seconds: the band every level is tuned into.
constexpr float kShortestRace = 20;
constexpr float kLongestRace = 45;

fs::path ShippedSet() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels" /
         "level_set.json";
}

std::vector<fs::path> ShippedLevels() {
  const engine::Result<LevelSet> set = LoadLevelSet(ShippedSet());
  return set.ok() ? set->levels : std::vector<fs::path>{};
}

class ShippedLevelRace : public ::testing::TestWithParam<fs::path> {};

TEST(ShippedLevelSet, ReadsAndHoldsACampaign) {
  const engine::Result<LevelSet> set = LoadLevelSet(ShippedSet());
  ASSERT_TRUE(set.ok()) << set.error();
  ASSERT_FALSE(set->levels.empty());
  EXPECT_EQ(set->levels.front().filename(), "level_0.json") << "the tutorial level comes first";
  // Runner counts never fall along the set, so a later level is never an emptier one.
  int runners = 0;
  for (const fs::path& file : set->levels) {
    const engine::Result<LevelDescription> level = LoadLevelFile(file);
    ASSERT_TRUE(level.ok()) << level.error();
    EXPECT_GE(level->runnerCount, runners) << file;
    runners = level->runnerCount;
  }
}

TEST_P(ShippedLevelRace, EveryRunnerFinishesAndTheRaceLastsWithinTheBand) {
  const engine::Result<LevelDescription> level = LoadLevelFile(GetParam());
  ASSERT_TRUE(level.ok()) << level.error();
  for (uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE("expert, seed " + std::to_string(seed));
    const RaceOutcome race = SimulateRace(*level, seed, PilotSkill::Expert());
    ASSERT_TRUE(race.ended);
    EXPECT_TRUE(race.everyoneFinished);
    EXPECT_GE(race.seconds, kShortestRace);
    EXPECT_LE(race.seconds, kLongestRace);
  }
  // A slower player leaves the rivals more time to bunch at the springs, where a
  // runner stuck for good would show.
  const RaceOutcome novice = SimulateRace(*level, 3, PilotSkill::Novice(3));
  ASSERT_TRUE(novice.ended);
  EXPECT_TRUE(novice.everyoneFinished);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelRace, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<fs::path>& param) {
                           return param.param.stem().string();
                         });

}  // namespace
