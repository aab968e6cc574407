/*
 * Tests ParseCommandLine, which turns a list of arguments into a CommandLine or an error saying
 * what was wrong. One test fixes the defaults, one gives a long list of options at once, and two
 * tables cover refused arguments and the analytics options. No session is started: the tests look
 * at the parsed fields alone, plus HeadlessLevels, which works out the number of levels from them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, Defaults) {
  const engine::Result<CommandLine> r = ParseCommandLine({});
  ASSERT_TRUE(r);
  // HeadlessLevels supplies the 7 when --levels is absent; a given count, such as the 12 in the
  // next test, comes through unchanged.
  EXPECT_EQ(HeadlessLevels(*r), 7);
  EXPECT_FALSE(r->headless);
  EXPECT_EQ(r->windowWidth, 720);
  EXPECT_EQ(r->windowHeight, 1280);
  EXPECT_TRUE(r->screenshotPath.empty());
  EXPECT_EQ(r->seed, 0u);
  EXPECT_TRUE(r->prefsPath.empty());
  EXPECT_FALSE(r->help);
  EXPECT_FALSE(r->version);
  EXPECT_TRUE(r->assetsPath.empty());
}

TEST(CommandLine, AcceptsEveryOption) {
  // --help does not end the parsing: --assets, --version and --edit come after it and are still
  // read.
  const engine::Result<CommandLine> r = ParseCommandLine(
      {"--headless",  "--levels",    "12",           "--seed",   "99",        "--prefs",
       "/tmp/p.json", "--level-set", "my/set.json",  "--window", "1080x1920", "--screenshot",
       "shot.png",    "--at",        "4.5",          "--help",   "--assets",  "/opt/sprung/data",
       "--version",   "--edit",      "my/level.json"});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->headless);
  EXPECT_EQ(r->levels, 12);
  EXPECT_EQ(HeadlessLevels(*r), 12);
  EXPECT_EQ(r->windowWidth, 1080);
  EXPECT_EQ(r->windowHeight, 1920);
  EXPECT_EQ(r->screenshotPath, "shot.png");
  EXPECT_FLOAT_EQ(r->screenshotAt, 4.5f);
  EXPECT_EQ(r->seed, 99u);
  EXPECT_EQ(r->prefsPath, "/tmp/p.json");
  EXPECT_EQ(r->levelSetPath, "my/set.json");
  EXPECT_EQ(r->editPath, "my/level.json");
  EXPECT_TRUE(r->help);
  EXPECT_EQ(r->assetsPath, "/opt/sprung/data");
  EXPECT_TRUE(r->version);
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
  // A number must use up its whole text, so "3x" fails although it starts with a digit. A window
  // needs both sides within limits: 10 is too small and 99999 too large. --at is refused without
  // --screenshot even when its own value is good.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--levels"}, "--levels"},
      {{"--levels", "0"}, "--levels"},
      {{"--levels", "3x"}, "--levels"},
      {{"--levels", "-2"}, "--levels"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--prefs"}, "--prefs"},
      {{"--prefs", ""}, "--prefs"},
      {{"--window", "720"}, "--window"},
      {{"--window", "720x"}, "--window"},
      {{"--window", "10x1280"}, "--window"},
      {{"--window", "720x99999"}, "--window"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at"},
      {{"--screenshot", "a.png", "--at", "soon"}, "--at"},
      {{"--at", "2"}, "--at goes with --screenshot"},
      {{"--assets"}, "--assets"},
      {{"--assets", ""}, "--assets"},
      {{"--analytics"}, "--analytics"},
      {{"--analytics", ""}, "--analytics"},
      {{"--edit"}, "--edit"},
      {{"--edit", ""}, "--edit"},
      {{"--fast"}, "unknown option '--fast'"},
  };
  for (const auto& [args, reason] : cases) {
    const engine::Result<CommandLine> r = ParseCommandLine(args);
    ASSERT_FALSE(r) << args.front();
    // Only a fragment is matched, so the wording may change as long as the message still names the
    // option.
    EXPECT_NE(r.error().find(reason), std::string::npos) << r.error();
  }
}

TEST(CommandLine, AnalyticsGoToAFileOrNowhereAndTheReportTakesAnOptionalPath) {
  struct Case {
    std::vector<std::string> args;
    std::string path;
    bool off, report;
    std::string reportPath;
  };
  // The report takes the next argument as its path unless that is an option: in the last row
  // "--analytics" follows, so reportPath stays empty and c.jsonl goes to --analytics. The word
  // "off" sets the flag and leaves the path empty.
  const Case cases[] = {
      {{}, "", false, false, ""},
      {{"--analytics", "/tmp/a.jsonl"}, "/tmp/a.jsonl", false, false, ""},
      {{"--analytics", "off"}, "", true, false, ""},
      {{"--analytics-report"}, "", false, true, ""},
      {{"--analytics-report", "b.jsonl"}, "", false, true, "b.jsonl"},
      {{"--analytics-report", "--analytics", "c.jsonl"}, "c.jsonl", false, true, ""},
  };
  for (const Case& c : cases) {
    const engine::Result<CommandLine> r = ParseCommandLine(c.args);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->analyticsPath, c.path);
    EXPECT_EQ(r->analyticsOff, c.off);
    EXPECT_EQ(r->analyticsReport, c.report);
    EXPECT_EQ(r->analyticsReportPath, c.reportPath);
  }
}

}  // namespace
