/*
 * Checks how springs are scattered over a level's floor: how many are placed, how far apart they
 * stand, and what is left alone. The tests build a level with DefaultLevel, let ScatterSprings
 * change it in place, and read the result through MidTrack, which leaves out the ending row. The
 * seed is passed in, so a failure can be repeated.
 */
#include "leveltool/spring_scatter.h"

#include <gtest/gtest.h>

#include "leveltool/default_level.h"
#include "leveltool/level_checks.h"
#include "scene/level_geometry.h"

namespace {

std::vector<LevelSpring> MidTrack(const LevelDescription& level) {
  std::vector<LevelSpring> mid;
  for (const LevelSpring& s : level.springs)
    if (!s.IsEndingSpring) mid.push_back(s);
  return mid;
}

TEST(ScatterSprings, SpreadsPlayableSpringsApartAndKeepsTheEndingRow) {
  for (uint64_t seed : {0u, 1u, 7u, 12345u}) {
    LevelDescription level = DefaultLevel(80, 6);
    // Taken before the old spring is added, so the size check below fails if that spring survives
    // or if one of the ending row is lost.
    const size_t ending = level.springs.size();
    level.springs.push_back({{1, 0, 30}, 0, 45, 1, false});  // an old mid-track spring, replaced
    const ScatterSettings settings;
    const int placed = ScatterSprings(level, seed, settings);
    EXPECT_GT(placed, 2) << "seed " << seed;
    ASSERT_EQ(level.springs.size(), ending + static_cast<size_t>(placed));
    const auto mid = MidTrack(level);
    ASSERT_EQ(mid.size(), static_cast<size_t>(placed));
    for (size_t i = 0; i < mid.size(); ++i) {
      EXPECT_GE(mid[i].position.z, settings.startClear);
      EXPECT_LE(std::abs(mid[i].position.x) + kSpringWidth / 2, level.track.floorWidth / 2 + 1e-4f);
      for (size_t j = i + 1; j < mid.size(); ++j)
        EXPECT_GE(engine::Distance(mid[i].position, mid[j].position), settings.spacing - 1e-4f);
    }
    for (const std::string& problem : GeometryProblems(level, "scattered.json"))
      ADD_FAILURE() << "seed " << seed << ": " << problem;
  }
}

TEST(ScatterSprings, TheSameSeedGivesTheSameSpringsAndAnotherSeedOthers) {
  LevelDescription a = DefaultLevel(80, 5), b = a, c = a;
  ScatterSprings(a, 3);
  ScatterSprings(b, 3);
  ScatterSprings(c, 4);
  ASSERT_EQ(a.springs.size(), b.springs.size());
  bool differs = a.springs.size() != c.springs.size();
  for (size_t i = 0; i < a.springs.size(); ++i) {
    EXPECT_EQ(a.springs[i].position, b.springs[i].position);
    // The index check comes first because c may hold fewer springs than a. One differing position,
    // or a different count, is enough.
    differs = differs || (i < c.springs.size() && a.springs[i].position != c.springs[i].position);
  }
  EXPECT_TRUE(differs);
}

TEST(ScatterSprings, KeepsClearOfTheTutorialSpring) {
  LevelDescription level = DefaultLevel(60, 3);
  // The tutorial spring has its own field outside level.springs, so MidTrack does not return it to
  // be measured against itself.
  level.tutorialSpring = LevelSpring{{0, 0, 20}, 0, 45, 1, false};
  ScatterSprings(level, 5);
  for (const LevelSpring& s : MidTrack(level))
    EXPECT_GE(engine::Distance(s.position, level.tutorialSpring->position), ScatterSettings{}.spacing);
}

TEST(ScatterSprings, AFloorTooShortForAThrowGetsNone) {
  LevelDescription level = DefaultLevel(kMinFloorLength, 3);
  level.track.FloorLength = 12;  // 8 clear at the start, then less than a throw to the end
  EXPECT_EQ(ScatterSprings(level, 1), 0);
  EXPECT_TRUE(MidTrack(level).empty());
}

}  // namespace
