// The geometry rules a level file's own checks cannot state, and the levels a
// new file starts from.

#include "leveltool/level_checks.h"

#include <gtest/gtest.h>

#include "leveltool/default_level.h"
#include "leveltool/level_writer.h"

namespace {

// True if the text occurs anywhere in at least one line; an empty list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

// One default level to make: its floor length and how many run on it.
struct DefaultCase {
  float length;
  int runners;
};

class DefaultLevels : public ::testing::TestWithParam<DefaultCase> {};

// Takes the level through its written text, so the writer and the reader are tested along with the
// geometry. Each problem becomes a failure of its own, and an empty list passes.
TEST_P(DefaultLevels, ArePlayableAsWritten) {
  const LevelDescription level = DefaultLevel(GetParam().length, GetParam().runners);
  EXPECT_EQ(level.runnerCount, GetParam().runners);
  for (const std::string& problem : LevelTextProblems(LevelFileText(level), "new.json"))
    ADD_FAILURE() << problem;
}

// The two limits of the floor length, a fraction and a round length, with fields from 2 to 10
// runners.
INSTANTIATE_TEST_SUITE_P(Lengths, DefaultLevels,
                         ::testing::Values(DefaultCase{kMinFloorLength, 2}, DefaultCase{49.6f, 5},
                                           DefaultCase{80, 10}, DefaultCase{kMaxFloorLength, 7}));

TEST(GeometryProblems, AFloorEndThatTheEndingSpringsLeaveOpen) {
  LevelDescription level = DefaultLevel(40, 5);
  ASSERT_TRUE(GeometryProblems(level, "a.json").empty());
  // Without the rightmost pad, x from 2 to 4 lies open to the gap.
  level.springs.pop_back();
  const auto problems = GeometryProblems(level, "a.json");
  ASSERT_EQ(problems.size(), 1u);
  // A search backwards from position 0 can match only at the start, so this asks whether the line
  // begins with the file and the field.
  EXPECT_EQ(problems[0].rfind("a.json: springs: ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find("x from 2 to 4"), std::string::npos) << problems[0];
}

TEST(GeometryProblems, NoGapAndAThrowIntoTheGapAreEachOneLine) {
  LevelDescription level = DefaultLevel(40, 5);
  level.track.EndingPlatformOffset = 0;
  EXPECT_TRUE(
      Mentions(GeometryProblems(level, "a.json"), "a.json: track.endingPlatformOffset: must be more than 0"));
  level = DefaultLevel(40, 5);
  // The default level already has four springs, so this one gets index 4, the number the message
  // must name. It stands 4 short of the floor's end at 40.
  level.springs.push_back({{0, 0, 36}, 0, 10, 1, false});
  const auto problems = GeometryProblems(level, "a.json");
  EXPECT_TRUE(Mentions(problems, "a.json: springs[4]: at z 36"));
}

TEST(SpringsThrowingOff, NamesOnlyTheSpringsThatThrowOffTheTrack) {
  LevelDescription level = DefaultLevel(40, 5);
  level.springs.insert(level.springs.begin(), {{0, 0, 36}, 0, 10, 1, false});
  // Also inserted at the front, which pushes the spring at z 36 to index 1. The answer is matched
  // to springs by index, so the order of these two lines decides what is expected below.
  level.springs.insert(level.springs.begin(), {{0, 0, 10}, 0, 45, 1, false});
  const std::vector<bool> off = SpringsThrowingOff(level);
  ASSERT_EQ(off.size(), level.springs.size());
  EXPECT_FALSE(off[0]);
  EXPECT_TRUE(off[1]);
  for (size_t i = 2; i < off.size(); ++i)
    EXPECT_FALSE(off[i]) << i;
}

TEST(LevelTextProblems, AFileThatCannotBeReadIsOneLine) {
  // Well-formed JSON with a number where the name belongs. The reader's error is the whole answer,
  // since there is no level to run geometry rules on.
  const auto problems = LevelTextProblems("{\"name\": 3}", "b.json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("b.json: ", 0), 0u) << problems[0];
}

}  // namespace
