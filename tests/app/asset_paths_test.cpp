/*
 * Tests the search for the game's asset folder, which tries the command-line option, the
 * environment variable, the folder beside the program and the source tree in that order and takes
 * the first one holding the level set file. The fixture fills an AssetSearch by hand with paths
 * under a scratch folder, so each test decides which candidates exist by creating folders there.
 * The ProcessAssetSearch test is the one that reads the real environment and running program.
 * PrintablePath, which makes a path fit for one line of output, is checked from a table.
 */
#include "app/asset_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A scratch folder with up to four candidate asset folders; `Fill` makes one hold a level set.
class AssetSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal; root_ is taken from it afterwards.
    char pattern[] = "/tmp/sprung-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    search_.option = (root_ / "option").string();
    search_.environment = (root_ / "env").string();
    // No program is created here, as the search needs just its path: from prefix/bin/sprung it
    // arrives at prefix/share/sprung while `installed` keeps its default.
    search_.executable = root_ / "prefix" / "bin" / "sprung";
    search_.sourceAssets = root_ / "source";
  }
  void TearDown() override { fs::remove_all(root_); }

  // An empty JSON object is enough, since the search looks for the level set file and does not
  // need any levels in it. The folder is made first because ofstream does not create missing
  // parents.
  static void Fill(const fs::path& dir) {
    fs::create_directories(dir / "levels");
    std::ofstream(dir / kAssetsLevelSet) << "{}";
  }

  fs::path root_;
  AssetSearch search_;
};

TEST_F(AssetSearchTest, TheFirstFolderHoldingTheLevelSetWins) {
  struct Case {
    std::vector<std::string> filled;  // folders under the root that hold a level set
    AssetOrigin origin;
    std::string dir;
  };
  // The first four rows drop the leading candidate one by one, so the win passes down the order.
  // The last leaves a gap: the option still beats the source tree with nothing in between.
  const std::vector<Case> cases = {
      {{"option", "env", "prefix/share/sprung", "source"}, AssetOrigin::Option, "option"},
      {{"env", "prefix/share/sprung", "source"}, AssetOrigin::Environment, "env"},
      {{"prefix/share/sprung", "source"}, AssetOrigin::Executable, "prefix/share/sprung"},
      {{"source"}, AssetOrigin::SourceTree, "source"},
      {{"option", "source"}, AssetOrigin::Option, "option"},
  };
  for (const Case& c : cases) {
    // The rows share one root, so the folders of the row before must go, or the option filled by
    // the first row would win the later ones too. Removing "prefix" takes share/sprung with it.
    for (const char* dir : {"option", "env", "prefix", "source"})
      fs::remove_all(root_ / dir);
    for (const std::string& dir : c.filled)
      Fill(root_ / dir);
    const engine::Result<AssetFolder> found = FindAssets(search_);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found->origin, c.origin) << c.dir;
    EXPECT_EQ(found->dir, root_ / c.dir);
  }
}

TEST_F(AssetSearchTest, AFolderWithoutTheLevelSetFileDoesNotCount) {
  // A level set that is a folder, or levels without their set, is not the game's assets.
  fs::create_directories(root_ / "option" / kAssetsLevelSet);
  fs::create_directories(root_ / "env" / "levels");
  std::ofstream(root_ / "env" / "levels" / "level_0.json") << "{}";
  Fill(root_ / "source");
  const engine::Result<AssetFolder> found = FindAssets(search_);
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->origin, AssetOrigin::SourceTree);
}

TEST_F(AssetSearchTest, TheInstalledFolderFollowsTheInstallLayout) {
  // This is relative to the program's own folder: prefix/bin plus ../lib/games/sprung gives
  // prefix/lib/games/sprung. Paths compare by their text, so the result must have the ".." folded
  // away.
  search_.installed = "../lib/games/sprung";
  Fill(root_ / "prefix" / "lib" / "games" / "sprung");
  const engine::Result<AssetFolder> found = FindAssets(search_);
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->origin, AssetOrigin::Executable);
  EXPECT_EQ(found->dir, root_ / "prefix" / "lib" / "games" / "sprung");
}

TEST_F(AssetSearchTest, TheFailureListsEveryFolderLookedAtInOrder) {
  const engine::Result<AssetFolder> found = FindAssets(search_);
  ASSERT_FALSE(found);
  const std::string& e = found.error();
  const std::vector<std::string> places = {
      "--assets '" + (root_ / "option").string() + "'",
      "SPRUNG_ASSETS '" + (root_ / "env").string() + "'",
      "beside the program '" + (root_ / "prefix" / "share" / "sprung").string() + "'",
      "source tree '" + (root_ / "source").string() + "'",
  };
  // Each search starts where the last match ended, which makes the order part of the check: a
  // place named too early would not be found again.
  size_t at = 0;
  for (const std::string& place : places) {
    const size_t next = e.find(place, at);
    ASSERT_NE(next, std::string::npos) << place << " in " << e;
    at = next + place.size();
  }
  EXPECT_NE(e.find("levels/level_set.json"), std::string::npos) << e;
  EXPECT_EQ(e.find('\n'), std::string::npos) << e;
}

TEST_F(AssetSearchTest, PlacesThatDoNotExistAreNeitherSearchedNorListed) {
  // No option, no variable, no known program (a packaged build has no source tree either).
  search_.option.clear();
  search_.environment.clear();
  search_.executable.clear();
  search_.sourceAssets.clear();
  // An empty string or path means that place is unknown, so it gives no candidate at all instead
  // of standing for the working folder.
  EXPECT_TRUE(AssetCandidates(search_).empty());
  const engine::Result<AssetFolder> found = FindAssets(search_);
  ASSERT_FALSE(found);
  // The opening quote is part of the text looked for, so this refuses a listed folder, not a bare
  // mention of the option.
  EXPECT_EQ(found.error().find("--assets '"), std::string::npos) << found.error();
  EXPECT_EQ(found.error().find("source tree"), std::string::npos) << found.error();
}

TEST_F(AssetSearchTest, ARelativeFolderIsTakenFromTheWorkingFolderAndMadeAbsolute) {
  Fill(root_ / "here" / "data");
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "here");
  search_.option = "./data/../data";
  const engine::Result<AssetFolder> found = FindAssets(search_);
  // The working folder belongs to the whole process, so it is put back before the assertions: a
  // failing ASSERT returns at once and would leave later tests in a folder that TearDown deletes.
  fs::current_path(before);
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->dir, root_ / "here" / "data");
  EXPECT_TRUE(found->dir.is_absolute());
}

TEST(ProcessAssetSearch, ReadsTheOptionTheVariableAndTheRunningProgram) {
  ::setenv("SPRUNG_ASSETS", "/from/the/environment", 1);
  const AssetSearch search = ProcessAssetSearch("/from/the/option");
  ::unsetenv("SPRUNG_ASSETS");
  EXPECT_EQ(search.option, "/from/the/option");
  EXPECT_EQ(search.environment, "/from/the/environment");
  // The running program is the test binary itself, so renaming that target breaks this line.
  EXPECT_EQ(search.executable.filename(), "app_tests");
  EXPECT_TRUE(search.executable.is_absolute());
  EXPECT_TRUE(search.installed.is_relative()) << search.installed;
  // This build is from a clone: the source tree's assets are the last resort, and they are there.
  const engine::Result<AssetFolder> found = FindAssets(ProcessAssetSearch(""));
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->origin, AssetOrigin::SourceTree);
}

TEST(PrintablePath, ShowsEveryNameUnambiguouslyOnOneLine) {
  // Bytes are escaped one by one, and a refused sequence is escaped whole: the three bytes e2 80
  // ae become three \x escapes. When adding a case, remember that a C++ hex escape swallows every
  // hex digit after it, so the next character must not be one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/usr/share/sprung", "/usr/share/sprung"},
      {"/home/jo/Spiele/sprüng", "/home/jo/Spiele/sprüng"},  // UTF-8 is kept
      {"a\nb", "a\\x0ab"},
      {"a\tb\x1b[2J", "a\\x09b\\x1b[2J"},
      {"back\\slash", "back\\\\slash"},  // so "\x41" in a name is not read as an escape
      {"del\x7f", "del\\x7f"},
      {"latin1 \xe9t\xe9", "latin1 \\xe9t\\xe9"},    // not UTF-8
      {"cut \xe2\x82", "cut \\xe2\\x82"},            // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},  // "/" in two bytes
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},                           // a C1 control as UTF-8
      {"rtl \xe2\x80\xaegnp.exe", "rtl \\xe2\\x80\\xaegnp.exe"},  // a right-to-left override
  };
  for (const auto& [name, shown] : cases)
    EXPECT_EQ(PrintablePath(name), shown);
}

}  // namespace
