/*
 * Exercises ParseCommandLine for both kinds of result: filled-in options, from defaults or from
 * arguments, and empty options with an error text. The arguments go in as a plain list of strings
 * without a program name, so no process has to be started.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, Defaults) {
  const CommandLineResult r = ParseCommandLine({});
  ASSERT_TRUE(r.options);
  // The count is read through HeadlessLevels, which gives 7 when no --levels was passed; the next
  // test shows an explicit 12 coming back unchanged.
  EXPECT_EQ(HeadlessLevels(*r.options), 7);
  EXPECT_FALSE(r.options->headless);
  EXPECT_EQ(r.options->windowWidth, 720);
  EXPECT_EQ(r.options->windowHeight, 1280);
  EXPECT_TRUE(r.options->screenshotPath.empty());
  EXPECT_EQ(r.options->seed, 0u);
  EXPECT_TRUE(r.options->prefsPath.empty());
  EXPECT_FALSE(r.options->help);
}

TEST(CommandLine, AcceptsEveryOption) {
  const CommandLineResult r = ParseCommandLine(
      {"--headless", "--levels", "12", "--seed", "99", "--prefs", "/tmp/p.json", "--level-set", "my/set.json",
       "--window", "1080x1920", "--screenshot", "shot.png", "--at", "4.5", "--help"});
  // Has to be an ASSERT: the lines below dereference options, which is empty after a refusal.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->levels, 12);
  EXPECT_EQ(HeadlessLevels(*r.options), 12);
  EXPECT_EQ(r.options->windowWidth, 1080);
  EXPECT_EQ(r.options->windowHeight, 1920);
  EXPECT_EQ(r.options->screenshotPath, "shot.png");
  EXPECT_FLOAT_EQ(r.options->screenshotAt, 4.5f);
  EXPECT_EQ(r.options->seed, 99u);
  EXPECT_EQ(r.options->prefsPath, "/tmp/p.json");
  EXPECT_EQ(r.options->levelSetPath, "my/set.json");
  EXPECT_TRUE(r.options->help);
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
  // Each case pairs the arguments with text the error must contain. "3x" begins with a valid
  // number and is still refused, and "10x1280" and "720x99999" are well formed but out of range.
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
      {{"--fast"}, "unknown option '--fast'"},
  };
  for (const auto& [args, reason] : cases) {
    const CommandLineResult r = ParseCommandLine(args);
    EXPECT_FALSE(r.options) << args.front();
    EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
  }
}

}  // namespace
