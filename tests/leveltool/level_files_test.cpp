// Writing level files back: what the tool and the editor save reads back as
// the same level, is refused when it could not be played, and replaces the
// old file whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "leveltool/default_level.h"
#include "leveltool/level_checks.h"
#include "leveltool/level_writer.h"
#include "scene/level_file.h"

namespace fs = std::filesystem;

namespace {

// Climbs from this source file through leveltool and tests to the top folder, so the compiled-in
// path must still lead to the sources when the test runs.
fs::path ShippedLevels() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";
}

// Gives the whole file, or an empty string if it cannot be opened.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests run side by side out of each other's
    // folder. Clearing it first removes what an earlier run with the same number may have left.
    folder_ = fs::temp_directory_path() / ("sprung-leveltool-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST(LevelFileText, EveryShippedLevelReadsBackAsTheSameLevel) {
  for (const auto& entry : fs::directory_iterator(ShippedLevels())) {
    // The set only lists levels and does not parse as one.
    if (entry.path().filename() == "level_set.json") continue;
    const auto level = LoadLevelFile(entry.path());
    ASSERT_TRUE(level.ok()) << level.error();
    const std::string text = LevelFileText(*level);
    const auto again = ParseLevelFile(text, entry.path());
    ASSERT_TRUE(again.ok()) << again.error();
    // Equal texts show that everything written is read back unchanged, without comparing field by
    // field.
    EXPECT_EQ(LevelFileText(*again), text) << entry.path();
    // The text check cannot notice a part the writer leaves out, as both texts would lack it.
    // These compare with the level first loaded instead.
    EXPECT_EQ(again->springs.size(), level->springs.size());
    EXPECT_EQ(again->tutorialSpring.has_value(), level->tutorialSpring.has_value());
    EXPECT_EQ(again->rivals.has_value(), level->rivals.has_value());
    EXPECT_EQ(again->maze.has_value(), level->maze.has_value()) << entry.path();
    EXPECT_FLOAT_EQ(again->track.FloorLength, level->track.FloorLength);
  }
}

TEST(LevelFileText, NumbersAreWrittenInTheirShortestForm) {
  // As a float 49.6 is really about 49.599998, so printing it at full double precision would show
  // those digits. The comma in the searched text proves that the number stops after 49.6.
  LevelDescription level = DefaultLevel(49.6f, 5);
  const std::string text = LevelFileText(level);
  EXPECT_NE(text.find("\"floorLength\": 49.6,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"floorWidth\": 8,"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(TempFolder, SaveWritesOnlyAPlayableLevelAndReplacesTheFileWhole) {
  const fs::path path = folder_ / "level.json";
  LevelDescription level = DefaultLevel(40, 4);
  ASSERT_TRUE(SaveLevelFile(path, level).ok());
  EXPECT_TRUE(LevelFileProblems(path).empty());
  const std::string saved = Read(path);
  EXPECT_EQ(saved, LevelFileText(level));
  // Masked to the one bit asked about: other users must be able to read the saved file, whatever
  // the remaining permissions are.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);

  // A spring whose throw lands in the gap: refused, and the good file stays.
  LevelDescription bad = level;
  // The fifth spring, so index 4 in the refusal. Working on a copy leaves the level as saved for
  // the second refusal below.
  bad.springs.push_back({{0, 0, 37}, 0, 10, 1, false});
  const engine::Status refused = SaveLevelFile(path, bad);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("springs[4]"), std::string::npos) << refused.error();
  EXPECT_EQ(Read(path), saved);

  // A value the file's own checks refuse is never written either.
  bad = level;
  // One above the largest field of ten.
  bad.runnerCount = 11;
  EXPECT_FALSE(SaveLevelFile(path, bad).ok());
  EXPECT_EQ(Read(path), saved);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, SaveIntoAMissingFolderFailsWithTheReason) {
  // Saving does not create folders. The error has to name the path, which is what the search for
  // "missing" relies on.
  const engine::Status saved = SaveLevelFile(folder_ / "missing" / "level.json", DefaultLevel(40, 4));
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("missing"), std::string::npos) << saved.error();
}

}  // namespace
