/*
 * Checks how far springs throw and whether those throws end on the track. Launch distances are
 * pinned first, then CheckLaunchRanges runs on a synthetic track with varied springs, walls and
 * finish line, and last on the shipped level files. An empty list of problems means a level
 * passes, so failing cases look for a phrase in the message.
 */
#include "scene/level_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "scene/level_file.h"

namespace {

TEST(LaunchDistance, ThrowsAtNineTenthsOfTheArcSpeed) {
  // 9 units/s at 30 degrees and 4.5 units/s at 65 degrees, over flat ground.
  EXPECT_NEAR(LaunchDistance(kMidTrackLaunch), 81 * std::sin(60 * 0.017453292f) / 9.81f, 1e-4f);
  EXPECT_NEAR(LaunchDistance(kMidTrackLaunch), 7.15f, 0.01f);
  EXPECT_NEAR(LaunchDistance(kEndingLaunch), 1.58f, 0.01f);
}

// The floor ends at z 40 and the ending platform starts 0.4 beyond it, leaving a gap from 40 to
// 40.4. No springs are set, so each test adds its own.
LevelDescription Track() {
  LevelDescription level;
  level.track.FloorLength = 40;
  level.track.EndingPlatformOffset = 0.4f;
  level.track.floorWidth = 8;
  level.track.endingPlatformLength = 14;
  level.track.endingPlatformWidth = 10;
  level.track.sideWallHeight = kWallStopsAThrow;
  level.finishLine = {41.4f, {10, 4, 1.2f}};
  return level;
}

struct SpringCase {
  const char* name;
  LevelSpring spring;
  bool lands;
  // GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
  // of raw bytes.
  friend void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchRanges : public ::testing::TestWithParam<SpringCase> {};

TEST_P(LaunchRanges, EveryYawWithinTheMaximumLandsOnTheTrack) {
  LevelDescription level = Track();
  level.springs.push_back(GetParam().spring);
  EXPECT_EQ(CheckLaunchRanges(level, 0.35f).empty(), GetParam().lands);
}

TEST(LaunchRanges, WithoutSideWallsASidewaysThrowMustStayOnTheFloor) {
  LevelDescription level = Track();
  level.springs.push_back({{0, 0, 10}, 0, 45, 1, false});
  EXPECT_TRUE(CheckLaunchRanges(level, 0.35f).empty());
  // At 45 degrees the 7.15 throw drifts about 5.06 sideways, past the 4 units from the centre to
  // the floor's edge, so without walls it leaves the floor.
  level.track.sideWallHeight = 0;
  const auto problems = CheckLaunchRanges(level, 0.35f);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("springs[0]"), std::string::npos);
  EXPECT_NE(problems[0].find("off the floor"), std::string::npos);
}

// The ending cases turn on the 1.58 throw. From 39.6 at 30 degrees it lands near 40.97, past the
// gap; at 70 degrees near 40.14, inside it; from 37 it reaches 38.58 at best, still on the floor.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchRanges,
    ::testing::Values(SpringCase{"MidTrackCentred", {{0, 0, 10}, 0, 45, 1, false}, true},
                      SpringCase{"MidTrackThrownIntoTheGap", {{0, 0, 36}, 0, 10, 1, false}, false},
                      SpringCase{"EndingAtTheFloorsEnd", {{0, 0, 39.6f}, 0, 30, 1, true}, true},
                      SpringCase{"EndingTooFarBack", {{0, 0, 37}, 0, 30, 1, true}, false},
                      SpringCase{"EndingTooWideAnAngle", {{0, 0, 39.6f}, 0, 70, 1, true}, false}));

TEST(LaunchRanges, AnEndingThrowMustReachTheFinishLine) {
  LevelDescription level = Track();
  level.springs.push_back({{0, 0, 39.6f}, 0, 30, 1, true});
  EXPECT_TRUE(CheckLaunchRanges(level, 0.35f).empty());
  // Still on the ending platform, but short of the line: a rival would stand
  // there against the low end wall, its ending spring behind it.
  level.finishLine.z = 44;
  // Thrown straight ahead from 39.6, the rival gets no further than about 41.18.
  const auto problems = CheckLaunchRanges(level, 0.35f);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("short of the finish line"), std::string::npos) << problems[0];
}

TEST(ShippedLevels, EveryThrowOfEverySpringLandsOnTheTrack) {
  // Three parents climb from the file to the root above tests, so the path in __FILE__ must still
  // resolve when the test runs.
  const std::filesystem::path assets =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";
  const engine::Result<LevelSet> set = LoadLevelSet(assets / "level_set.json");
  ASSERT_TRUE(set.ok()) << set.error();
  for (const auto& file : set->levels) {
    const engine::Result<LevelDescription> level = LoadLevelFile(file);
    ASSERT_TRUE(level.ok()) << level.error();
    const LevelTrack& t = level->track;
    EXPECT_GT(t.EndingPlatformOffset, 0) << file << ": the ending platform lies beyond a gap";
    // The ending springs span the floor's end, so nobody walks into the gap.
    float covered = 0;
    for (const LevelSpring& s : level->springs) {
      if (s.IsEndingSpring) covered += 2;  // a pad's trigger is 2 wide
    }
    // Widths are summed, so a floor 8 wide needs at least four ending springs.
    EXPECT_GE(covered, t.floorWidth) << file;
    for (const std::string& problem : CheckLaunchRanges(*level, 0.35f))
      ADD_FAILURE() << file << ": " << problem;
  }
}

}  // namespace
