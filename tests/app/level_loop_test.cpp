/*
 * Runs RunLevelLoop, which prints a line for every level request, and compares its output with the
 * full expected text. Calls of Run within one test share a prefs file, so the second continues
 * from the first one's progress.
 */
#include "app/level_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

class LevelLoopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sprung-level-loop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only removed, not created: the first run starts with neither prefs nor their directory.
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Run(int levels) {
    CommandLine options;
    options.levels = levels;
    options.prefsPath = (dir_ / "prefs.json").string();
    std::ostringstream out;
    EXPECT_EQ(RunLevelLoop(options, out), 0);
    return out.str();
  }

  std::filesystem::path dir_;
};

TEST_F(LevelLoopRun, FreshPrefsPlayTheTutorialOnceThenSkipIt) {
  // Request 5, after level 4, wraps to level 2 and not to 0, so levels 0 and 1 are played once.
  EXPECT_EQ(Run(7),
            "request 0 -> level 0, levels played 1\n"
            "request 1 -> level 1, levels played 2\n"
            "request 2 -> level 2, levels played 3\n"
            "request 3 -> level 3, levels played 4\n"
            "request 4 -> level 4, levels played 5\n"
            "request 5 -> level 2, levels played 6\n"
            "request 3 -> level 3, levels played 7\n");
}

// The start-up request carries the index before the store has read it.
TEST_F(LevelLoopRun, ProgressCarriesOverToTheNextRun) {
  // Six levels end on level 2, where the next run begins.
  Run(6);
  EXPECT_EQ(Run(2),
            "request 0 -> level 2, levels played 7\n"
            "request 3 -> level 3, levels played 8\n");
}

}  // namespace
