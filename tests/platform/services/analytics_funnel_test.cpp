/*
 * Checks how analytics records are summed up per level and printed as a table. FunnelPerLevel
 * counts starts, fails and completes for each level name, and FormatFunnel lays those rows out
 * with a total, so the test passes the result of the first on to the second.
 */
#include "platform/services/analytics_funnel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

AnalyticsRecord Event(ProgressionStatus status, std::string p1, std::string p2 = "") {
  AnalyticsRecord r;
  r.status = status;
  r.progression1 = std::move(p1);
  r.progression2 = std::move(p2);
  return r;
}

TEST(AnalyticsFunnel, CountsEachLevelsStartsFailsAndCompletes) {
  using S = ProgressionStatus;
  AnalyticsRecord activation;
  activation.kind = AnalyticsRecord::Kind::Activation;
  const std::vector<AnalyticsRecord> records{
      Event(S::Start, "level_002"),     Event(S::Fail, "level_002"),     activation,
      Event(S::Start, "level_002"),     Event(S::Complete, "level_002"), Event(S::Start, "level_001"),
      Event(S::Complete, "level_001"),  Event(S::Start, "level_003"),  // quit mid-race
      Event(S::Start, "", "level_004"),  // a left-out level does not make a name of its own
  };
  // Rows come out sorted by name, although level_002 is recorded first, and the activation adds to
  // none of them.
  const std::vector<LevelFunnel> funnel = FunnelPerLevel(records);
  EXPECT_EQ(
      funnel,
      (std::vector<LevelFunnel>{
          {"level_001", 1, 0, 1}, {"level_002", 2, 1, 1}, {"level_003", 1, 0, 0}, {"level_004", 1, 0, 0}}));
  // One complete out of two starts. A level with no starts has a rate of 0 instead of a division
  // by zero.
  EXPECT_DOUBLE_EQ(funnel[1].CompletionRate(), 0.5);
  EXPECT_DOUBLE_EQ(LevelFunnel{}.CompletionRate(), 0);

  // The total's rate comes from the sums, 2 of 5 or 40%, and is not an average of the rows.
  EXPECT_EQ(FormatFunnel(funnel),
            "level       starts  fails  completes  completion\n"
            "level_001        1      0          1        100%\n"
            "level_002        2      1          1         50%\n"
            "level_003        1      0          0          0%\n"
            "level_004        1      0          0          0%\n"
            "total            5      1          2         40%\n");
  EXPECT_EQ(FormatFunnel({}), "no progression events recorded\n");
}

}  // namespace
}  // namespace engine::testing
