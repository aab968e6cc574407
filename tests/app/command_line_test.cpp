#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, Defaults) {
  const CommandLineResult r = ParseCommandLine({});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->levels, 7);
  EXPECT_EQ(r.options->seed, 0u);
  EXPECT_TRUE(r.options->prefsPath.empty());
  EXPECT_FALSE(r.options->help);
}

TEST(CommandLine, AcceptsEveryOption) {
  const CommandLineResult r = ParseCommandLine({"--headless", "--levels", "12", "--seed", "99", "--prefs",
                                                "/tmp/p.json", "--level-set", "my/set.json", "--help"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->levels, 12);
  EXPECT_EQ(r.options->seed, 99u);
  EXPECT_EQ(r.options->prefsPath, "/tmp/p.json");
  EXPECT_EQ(r.options->levelSetPath, "my/set.json");
  EXPECT_TRUE(r.options->help);
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--levels"}, "--levels"},
      {{"--levels", "0"}, "--levels"},
      {{"--levels", "3x"}, "--levels"},
      {{"--levels", "-2"}, "--levels"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--prefs"}, "--prefs"},
      {{"--prefs", ""}, "--prefs"},
      {{"--fast"}, "unknown option '--fast'"},
  };
  for (const auto& [args, reason] : cases) {
    const CommandLineResult r = ParseCommandLine(args);
    EXPECT_FALSE(r.options) << args.front();
    EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
  }
}

}  // namespace
