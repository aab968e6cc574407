// Editing one level: what each operation does to the level, and the problems
// listed after it.

#include "editor/level_editing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scene/level_file.h"

namespace fs = std::filesystem;

namespace {

// Works on a level without any window: a test opens a file, applies operations, then compares the
// level in memory, its list of problems and the bytes on disk. Operations such as AddSpring and
// MoveTo bring the problems up to date themselves, while a direct write through EditLevel() needs
// Changed() after it. Valid() goes with Save() being accepted, and Unsaved() tells whether memory
// is ahead of the file. Saves go to a temporary copy, so the level under "levels" stays as it is.
fs::path Fixture(const char* name) {
  return fs::path(__FILE__).parent_path() / "levels" / name;
}

// The folder prefix differs from the one used by the window tests, so both fixtures can live in
// one test program without deleting each other's files.
class Editing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("sprung-editing-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ / "level_1.json";
    fs::copy_file(Fixture("two_lanes.json"), path_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Returns the whole file as one string, so two calls show whether a save changed a single byte.
  // A file that can't be opened reads as an empty string.
  std::string OnDisk() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path folder_, path_;
};

// A path with no file behind it is not an error, but the new level counts as unsaved until the
// first Save() creates the file.
TEST_F(Editing, AMissingFileStartsAsANewPlayableUnsavedLevel) {
  auto editing = LevelEditing::Open(folder_ / "new.json");
  ASSERT_TRUE(editing.ok()) << editing.error();
  EXPECT_TRUE(editing->Valid());
  EXPECT_TRUE(editing->Unsaved());
  EXPECT_FLOAT_EQ(editing->Level().track.FloorLength, kNewLevelFloorLength);
  ASSERT_TRUE(editing->Save().ok());
  EXPECT_FALSE(editing->Unsaved());
  EXPECT_TRUE(LoadLevelFile(folder_ / "new.json").ok());
}

TEST_F(Editing, AFileThatIsNotALevelIsRefusedWithItsProblem) {
  // The temporary stream closes at the end of this statement, so the text is on disk before Open
  // reads it. An empty array is well-formed JSON, so the refusal is about its shape, not its
  // syntax.
  std::ofstream(folder_ / "bad.json") << "[]";
  auto editing = LevelEditing::Open(folder_ / "bad.json");
  ASSERT_FALSE(editing.ok());
  EXPECT_NE(editing.error().find("bad.json"), std::string::npos);
}

TEST_F(Editing, AddedSpringsGoBeforeTheEndingRowSelectedAndApart) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  EXPECT_FALSE(editing->Unsaved());
  const size_t before = editing->Level().springs.size();
  const ElementRef a = editing->AddSpring();
  const ElementRef b = editing->AddSpring();
  ASSERT_EQ(editing->Level().springs.size(), before + 2);
  EXPECT_EQ(editing->Selected(), b);
  EXPECT_FALSE(editing->Level().springs[static_cast<size_t>(a.index)].IsEndingSpring);
  // Neither spring was given a position, so AddSpring itself has to keep the second one at least
  // 2.5 units from the first.
  EXPECT_GE(engine::Distance(editing->Position(a), editing->Position(b)), 2.5f);
  // Mid-track springs first, then the ending row, as the files list them.
  bool ending = false;
  for (const LevelSpring& s : editing->Level().springs) {
    EXPECT_FALSE(ending && !s.IsEndingSpring);
    // Stays true from the first ending spring on, so an order such as mid-track, ending, mid-track
    // fails at the third spring.
    ending = ending || s.IsEndingSpring;
  }
  EXPECT_TRUE(editing->Valid());
  EXPECT_TRUE(editing->Unsaved());
}

TEST_F(Editing, AThrowIntoTheGapIsListedMarkedAndNeverSaved) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  const std::string saved = OnDisk();
  const ElementRef spring = editing->AddSpring();
  editing->MoveTo(spring, {0, 0, 46});
  // The bad position is kept and reported; MoveTo neither refuses nor corrects it.
  EXPECT_FLOAT_EQ(editing->Position(spring).z, 46);
  ASSERT_FALSE(editing->Valid());
  const std::string named = "springs[" + std::to_string(spring.index) + "]";
  EXPECT_NE(editing->Problems().front().find(named), std::string::npos) << editing->Problems().front();
  EXPECT_EQ(editing->Problems().front().rfind(path_.string(), 0), 0u);
  // ThrowsOff() runs parallel to the springs, one flag under each spring's index.
  EXPECT_TRUE(editing->ThrowsOff()[static_cast<size_t>(spring.index)]);
  EXPECT_FALSE(editing->Save().ok());
  // A refused save must leave the old file untouched, byte for byte.
  EXPECT_EQ(OnDisk(), saved);
  // Moved back onto the floor, it saves.
  editing->MoveTo(spring, {1, 0, 22});
  EXPECT_TRUE(editing->Valid());
  EXPECT_FALSE(editing->ThrowsOff()[static_cast<size_t>(spring.index)]);
  ASSERT_TRUE(editing->Save().ok());
  EXPECT_NE(OnDisk(), saved);
}

TEST_F(Editing, AValueTheFileRefusesIsListedAndTheLevelIsNotBuilt) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  EXPECT_TRUE(editing->Buildable());
  editing->EditLevel().track.floorWidth = 0;
  editing->Changed();
  EXPECT_FALSE(editing->Buildable());
  // Exactly one problem: a value the file refuses must not bring further complaints about a level
  // that could not be built from it.
  ASSERT_EQ(editing->Problems().size(), 1u);
  EXPECT_NE(editing->Problems()[0].find("track.floorWidth"), std::string::npos) << editing->Problems()[0];
  editing->EditLevel().track.floorWidth = 8;
  editing->Changed();
  EXPECT_TRUE(editing->Buildable());
  EXPECT_TRUE(editing->Valid());
}

TEST_F(Editing, OnlySpringsCanBeRemovedAndTheTutorialSpringIsOne) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  editing->Select(ElementRef{ElementKind::StartPoint, 0});
  EXPECT_FALSE(editing->RemoveSelected());
  EXPECT_TRUE(editing->AddTutorialSpring().has_value());
  EXPECT_FALSE(editing->AddTutorialSpring().has_value()) << "one tutorial spring per level";
  // There is no Select() before this, so it relies on AddTutorialSpring having selected the new
  // spring and on the refused second call having left that selection alone.
  EXPECT_TRUE(editing->RemoveSelected());
  EXPECT_FALSE(editing->Level().tutorialSpring.has_value());
  const size_t before = editing->Level().springs.size();
  editing->Select(ElementRef{ElementKind::Spring, 0});
  EXPECT_TRUE(editing->RemoveSelected());
  EXPECT_EQ(editing->Level().springs.size(), before - 1);
  // The selection is cleared along with the spring; otherwise index 0 would now point at the
  // spring that moved up into its place.
  EXPECT_FALSE(editing->Selected().has_value());
}

TEST_F(Editing, AClickNearAnElementFindsTheNearestWithinReach) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  // two_lanes: springs 0 and 1 at (-2, 15) and (2, 15); the finish line at z 50.6, 10 wide.
  EXPECT_EQ(editing->ElementNear({-1.5f, 0, 15.2f}, 1.6f), (ElementRef{ElementKind::Spring, 0}));
  EXPECT_EQ(editing->ElementNear({1.8f, 0, 14.5f}, 1.6f), (ElementRef{ElementKind::Spring, 1}));
  // Only 0.3 from the line along z but 4 to the side of x 0, so the finish line has to be found
  // along its width and not just at one point.
  EXPECT_EQ(editing->ElementNear({4, 0, 50.9f}, 1.6f), (ElementRef{ElementKind::FinishLine, 0}));
  // The nearest springs are 2 aside and 7 ahead, about 7.3 away, far beyond the reach of 1.6.
  EXPECT_FALSE(editing->ElementNear({0, 0, 8}, 1.6f).has_value());
}

TEST_F(Editing, ScatteringReplacesTheMidTrackSpringsOnly) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  const int placed = editing->ScatterSprings(11);
  EXPECT_GT(placed, 0);
  int ending = 0;
  for (const LevelSpring& s : editing->Level().springs)
    ending += s.IsEndingSpring ? 1 : 0;
  EXPECT_EQ(ending, 4);
  // The placed springs plus the 4 ending ones make up the whole list, so no earlier mid-track
  // spring is left.
  EXPECT_EQ(editing->Level().springs.size(), static_cast<size_t>(placed + 4));
  EXPECT_TRUE(editing->Valid()) << editing->Problems().front();
  // Closer spacing fits more.
  EXPECT_GT(editing->ScatterSprings(11, 3), placed);
}

// A maze laid on a level with pads in its way lists them; scattering lays
// pads clear of it, and the saved file keeps the maze.
TEST_F(Editing, AMazeListsThePadsInItsWayUntilScatteredPadsKeepClear) {
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  // AddMaze succeeds even though the level is invalid afterwards; the pads in the way turn up as
  // problems instead.
  ASSERT_TRUE(editing->AddMaze(3));
  EXPECT_FALSE(editing->AddMaze(4));
  ASSERT_TRUE(editing->Level().maze.has_value());
  EXPECT_LE(editing->Level().maze->Width(), editing->Level().track.floorWidth);
  ASSERT_FALSE(editing->Valid());
  EXPECT_NE(editing->Problems().front().find("maze"), std::string::npos) << editing->Problems().front();

  EXPECT_GT(editing->ScatterSprings(11, 4), 0);
  ASSERT_TRUE(editing->Valid()) << editing->Problems().front();
  ASSERT_TRUE(editing->Save().ok());
  const engine::Result<LevelDescription> saved = LoadLevelFile(path_);
  ASSERT_TRUE(saved.ok()) << saved.error();
  ASSERT_TRUE(saved->maze.has_value());
  // Still the 3 from the first call, so the refused AddMaze(4) changed nothing.
  EXPECT_EQ(saved->maze->seed, 3);

  editing->RemoveMaze();
  EXPECT_FALSE(editing->Level().maze.has_value());
  EXPECT_TRUE(editing->Valid());
}

}  // namespace
