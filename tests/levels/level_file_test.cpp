/*
 * Runs the level loaders on small JSON files written to disk and compares the parsed structs, or
 * the error text, with what is expected. The level tests start from one good level held as JSON,
 * change a few fields, write it into a per-test temporary folder and load it back. Refusals are
 * listed as tables of rows, and a loop turns a row into a file, loads it and checks the file,
 * field and reason named in the error. The level set tests do the same with a folder of good
 * levels beside the set file, where paths, links and tutorial indices matter. The last test loads
 * the repository's own level set and holds it to tighter design limits than the loader does.
 */
#include "scene/level_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The repository's shipped data, found from this file's place in tests/levels.
const fs::path kShippedLevelSet =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels" / "level_set.json";

// A level that passes every check, with values chosen to be exact in single
// precision. Its track: starting platform z -6..0 (7 wide), floor 0..34.6 (8
// wide), gap 34.6..35, ending platform 35..45 (9 wide), walls high enough to
// stop a sideways throw.
Json GoodLevel() {
  // Parsing on each call gives the caller its own copy, so an edit made for one row cannot leak
  // into the next. The values depend on one another: the 0.375 gap makes the ending spring at z
  // 34.25 necessary, and the four finish slots centred at x 1 span -1.25 to 3.25, inside the 9
  // wide ending platform. Changing a number here can therefore trip a different check in many rows
  // below.
  return Json::parse(R"({
    "name": "Test Level",
    "runnerCount": 4,
    "centerPlayerOnStartLane": true,
    "track": {
      "floorLength": 34.625, "endingPlatformOffset": 0.375, "floorWidth": 8, "sideWallHeight": 2.5,
      "startingPlatformLength": 6, "startingPlatformWidth": 7,
      "endingPlatformLength": 10, "endingPlatformWidth": 9,
      "horizontalScale": 44, "verticalAdd": 12.5, "emissionAreaRate": 0.25
    },
    "midSpawnPos": [0.5, 0.25, -2],
    "endingSpawnPos": [1, 0, 41],
    "finishLine": {"z": 35.5, "size": [9, 3, 0.5]},
    "springs": [
      {"position": [-2, 0, 10], "yaw": -12.5, "maxJumpAngle": 30, "resetDelay": 1.5, "isEndingSpring": false},
      {"position": [2, 0.5, 34.25], "isEndingSpring": true}
    ],
    "tutorialSpring": {"position": [0, 0, 5], "yaw": 5, "maxJumpAngle": 20, "resetDelay": 2},
    "rivals": {
      "randomSpeedRange": [4, 5.5], "playerRange": 3, "speedSlowMultiplier": 0.75, "speedFastMultiplier": 1.25,
      "useNearbySpringProc": 0.125, "waitForSpringIfOccupiedProc": 0.875
    }
  })");
}

// Creates missing parent folders first, so callers can name files in folders that do not exist
// yet. The stream is a temporary, so it is flushed and closed at the end of the statement, before
// a loader opens the file. Binary mode keeps the byte count equal to the text's size, which the
// size limit tests rely on.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An error must be one line that starts "<file>: <field>: " and gives the reason.
void ExpectErrorLine(const std::string& error, const fs::path& file, const std::string& field,
                     const std::string& reason) {
  // A newline would mean a second problem was reported, so this also proves that one mistake does
  // not set off follow-up errors.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  const std::string prefix = file.string() + ": " + field + ": ";
  // substr clamps to the string's length, so an error shorter than the prefix fails the comparison
  // instead of throwing.
  EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
  // The search starts after the prefix, so words in the file or field name cannot pass for the
  // reason. The reason may be just a part of the message, which lets a row check the telling words
  // and leave the rest free.
  EXPECT_NE(error.find(reason, prefix.size()), std::string::npos)
      << "reason \"" << reason << "\" in: " << error;
}

// Each test gets its own folder, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  // Builds a folder name from the suite, the test and the process id, so tests running at the same
  // time in different processes do not share files.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have slashes in their names, and a slash here would turn one folder name
    // into nested folders.
    std::replace(name.begin(), name.end(), '/', '-');
    dir = fs::temp_directory_path() / ("sprung-" + name + "-" + std::to_string(::getpid()));
    // A run that was killed may have left a folder behind, and process ids are reused, so the
    // folder is emptied before use.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Runs after a failed ASSERT in the test body too. remove_all deletes symbolic links themselves
  // and does not follow them, so the link tests lose nothing outside this folder.
  void TearDown() override { fs::remove_all(dir); }

  // Set in SetUp, so a derived fixture must run the base SetUp before it builds paths from this.
  fs::path dir;
};

using LevelFile = TempFolderTest;

// The file's values differ from the defaults where a field has one that the next test checks, such
// as 44 against 40 for the horizontal scale. A field the loader forgot to read would therefore
// show up here.
TEST_F(LevelFile, ReadsEveryValueOfAGoodFile) {
  const fs::path path = dir / "good.json";
  WriteFile(path, GoodLevel().dump(2));
  const engine::Result<LevelDescription> result = LoadLevelFile(path);
  // The ASSERT must come before the dereference below, since a failed result holds no level to
  // read.
  ASSERT_TRUE(result.ok()) << result.error();
  const LevelDescription& d = *result;

  // Exact comparison is fine for the fractions here because they are sums of powers of two, for
  // example 34.625 = 34 + 1/2 + 1/8. A value such as 0.1 would not survive the change to single
  // precision unchanged.
  EXPECT_EQ(d.name, "Test Level");
  EXPECT_EQ(d.runnerCount, 4);
  EXPECT_TRUE(d.centerPlayerOnStartLane);
  EXPECT_EQ(d.track.FloorLength, 34.625f);
  EXPECT_EQ(d.track.EndingPlatformOffset, 0.375f);
  EXPECT_EQ(d.track.floorWidth, 8);
  EXPECT_EQ(d.track.sideWallHeight, 2.5f);
  EXPECT_EQ(d.track.startingPlatformLength, 6);
  EXPECT_EQ(d.track.startingPlatformWidth, 7);
  EXPECT_EQ(d.track.endingPlatformLength, 10);
  EXPECT_EQ(d.track.endingPlatformWidth, 9);
  EXPECT_EQ(d.track.HorizontalScale, 44);
  EXPECT_EQ(d.track.VerticalAdd, 12.5f);
  EXPECT_EQ(d.track.EmissionAreaRate, 0.25f);
  EXPECT_EQ(d.midSpawnPos, engine::Vector3(0.5f, 0.25f, -2));
  EXPECT_EQ(d.endingSpawnPos, engine::Vector3(1, 0, 41));
  EXPECT_EQ(d.finishLine.z, 35.5f);
  EXPECT_EQ(d.finishLine.size, engine::Vector3(9, 3, 0.5f));

  // Stops the test on a wrong count, because the lines below index both elements.
  ASSERT_EQ(d.springs.size(), 2u);
  EXPECT_EQ(d.springs[0].position, engine::Vector3(-2, 0, 10));
  EXPECT_EQ(d.springs[0].yaw, -12.5f);
  EXPECT_EQ(d.springs[0].MaxJumpAngle, 30);
  EXPECT_EQ(d.springs[0].resetDelay, 1.5f);
  EXPECT_FALSE(d.springs[0].IsEndingSpring);
  EXPECT_EQ(d.springs[1].position, engine::Vector3(2, 0.5f, 34.25f));
  EXPECT_TRUE(d.springs[1].IsEndingSpring);

  // An absent optional must end the test here, since dereferencing an empty one is undefined
  // behaviour. The same holds for the rivals further down.
  ASSERT_TRUE(d.tutorialSpring.has_value());
  EXPECT_EQ(d.tutorialSpring->position, engine::Vector3(0, 0, 5));
  EXPECT_EQ(d.tutorialSpring->yaw, 5);
  EXPECT_EQ(d.tutorialSpring->MaxJumpAngle, 20);
  EXPECT_EQ(d.tutorialSpring->resetDelay, 2);
  EXPECT_FALSE(d.tutorialSpring->IsEndingSpring);

  ASSERT_TRUE(d.rivals.has_value());
  EXPECT_EQ(d.rivals->randomSpeedRange, engine::Vector2(4, 5.5f));
  EXPECT_EQ(d.rivals->playerRange, 3);
  EXPECT_EQ(d.rivals->speedSlowMultiplier, 0.75f);
  EXPECT_EQ(d.rivals->speedFastMultiplier, 1.25f);
  EXPECT_EQ(d.rivals->useNearbySpringProc, 0.125f);
  EXPECT_EQ(d.rivals->waitForSpringIfOccupiedProc, 0.875f);
}

// Removes the optional fields and keeps the required ones, so the load succeeds and what was left
// out shows its default. The rivals, for instance, keep their speed range, player range and both
// multipliers.
TEST_F(LevelFile, OmittedOptionalFieldsTakeTheGameDefaults) {
  Json level = GoodLevel();
  for (const char* key : {"horizontalScale", "verticalAdd", "emissionAreaRate"})
    level["track"].erase(key);
  level["springs"][0] = Json::parse(R"({"position": [0, 0, 12]})");
  // This spring keeps its flag and its place 0.375 before the floor's end, because a level with a
  // gap is refused when no ending spring can throw runners across it.
  level["springs"][1] = Json::parse(R"({"position": [0, 0, 34.25], "isEndingSpring": true})");
  level["tutorialSpring"] = Json::parse(R"({"position": [0, 0, 4]})");
  level["rivals"].erase("useNearbySpringProc");
  level["rivals"].erase("waitForSpringIfOccupiedProc");
  const fs::path path = dir / "defaults.json";
  WriteFile(path, level.dump());

  const engine::Result<LevelDescription> result = LoadLevelFile(path);
  ASSERT_TRUE(result.ok()) << result.error();
  const LevelDescription& d = *result;
  // The platform builder's defaults.
  EXPECT_EQ(d.track.HorizontalScale, 40);
  EXPECT_EQ(d.track.VerticalAdd, 20);
  EXPECT_EQ(d.track.EmissionAreaRate, 1);
  // The spring pad's defaults.
  EXPECT_EQ(d.springs[0].yaw, 0);
  EXPECT_EQ(d.springs[0].MaxJumpAngle, 45);
  EXPECT_EQ(d.springs[0].resetDelay, 1);
  EXPECT_FALSE(d.springs[0].IsEndingSpring);
  EXPECT_EQ(d.tutorialSpring->MaxJumpAngle, 45);
  EXPECT_EQ(d.tutorialSpring->resetDelay, 1);
  // The rivals' spring-choice defaults.
  EXPECT_EQ(d.rivals->useNearbySpringProc, 0.5f);
  EXPECT_EQ(d.rivals->waitForSpringIfOccupiedProc, 0.25f);
}

// Leaving out the whole blocks must give an empty list and two empty optionals, not blocks filled
// with defaults.
TEST_F(LevelFile, SpringsTutorialSpringAndRivalsMayBeLeftOut) {
  Json level = GoodLevel();
  // Without a gap the floor runs on into the ending platform, so the finish
  // line needs no spring, and without springs no wall has to stop a throw.
  level["track"]["endingPlatformOffset"] = 0;
  // Without a gap the ending platform lies at z 34.625 to 44.625, so the finish line at 35.5 and
  // the slots at 41 are still on it and need no edit.
  level["track"]["sideWallHeight"] = 0;
  level.erase("springs");
  level.erase("tutorialSpring");
  level.erase("rivals");
  const fs::path path = dir / "plain.json";
  WriteFile(path, level.dump());
  const engine::Result<LevelDescription> result = LoadLevelFile(path);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result->springs.empty());
  EXPECT_FALSE(result->tutorialSpring.has_value());
  EXPECT_FALSE(result->rivals.has_value());
}

// Puts many fields on their limits at once and expects the level to load, which pins the bounds as
// inclusive. The refused rows further down use values beyond the same bounds, such as 11 runners
// against the 10 here.
TEST_F(LevelFile, AcceptsValuesOnTheEdgesOfTheirRanges) {
  Json level = GoodLevel();
  // Ten runners leave nine spaces of 0.7, and 9 x 0.7 = 6.3.
  level["runnerCount"] = 10;  // a row of 6.3 on a 7 wide starting platform
  // The ending platform runs from 34.625 + 0.375 = 35 to 35 + 10 = 45. The slots go on its far
  // edge and the finish line on its near edge.
  level["endingSpawnPos"] = Json::array({0, 0, 45});
  level["finishLine"]["z"] = 35;
  // The back corner of the starting platform: x is half of the 7 width and z is the full length of
  // 6 behind the floor's start.
  level["midSpawnPos"] = Json::array({3.5, 0.5, -6});  // as high above the floor as a start may be
  // Start of the floor, at its edge: the walls stop every sideways throw.
  level["springs"][0]["position"] = Json::array({4, 0, 0});
  level["springs"][0]["maxJumpAngle"] = 90;
  level["springs"][0]["yaw"] = -180;
  level["springs"][0]["resetDelay"] = 0;
  // Equal ends are a range of one speed and are accepted, while a lowest above the highest is
  // refused.
  level["rivals"]["randomSpeedRange"] = Json::array({5, 5});
  level["rivals"]["useNearbySpringProc"] = 0;
  level["rivals"]["waitForSpringIfOccupiedProc"] = 1;
  const fs::path path = dir / "edges.json";
  WriteFile(path, level.dump());
  const engine::Result<LevelDescription> result = LoadLevelFile(path);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->runnerCount, 10);
}

// One malformed level per row: either raw file text, or an edit of the good level.
struct MalformedLevel {
  // Shown through SCOPED_TRACE when a check fails, since the assertion's own line is the same for
  // the whole table.
  const char* what;
  std::function<void(Json&)> edit;  // empty: write `text` instead
  std::string text;
  // The path of the field as the error prints it, such as "track.floorLength" or "springs[1].yaw",
  // or "(file)" when the problem belongs to no single field.
  std::string field;
  // A piece of the expected message, looked for anywhere after the prefix.
  std::string reason;
};

// Rows use raw text for what a Json value cannot express: broken syntax, a number outside the
// range of a double, or the same key twice in an object. The others edit a good level, so the
// edited field is the one thing that can be wrong.
std::vector<MalformedLevel> MalformedLevels() {
  using J = Json;
  // The raw rows lack most required fields and still expect a single line, so syntax, depth,
  // top-level type and repeated keys must be reported without going on to the missing fields. The
  // nesting row is not even closed, yet it expects the depth message, so the depth limit has to
  // act before the parser reaches the end of the text. A floor length of -4 would put the ending
  // platform at z -3.625 to 6.375 and leave the finish line off it, but its row too allows just
  // the range error.
  return {
      {"cut short", {}, R"({"name": "x",)", "(file)", "not valid JSON"},
      {"empty", {}, "", "(file)", "not valid JSON"},
      {"number too large for JSON",
       {},
       R"({"runnerCount": 1e400})",
       "(file)",
       "not valid JSON: number overflow"},
      {"top level is an array", {}, "[1, 2]", "(file)", "must be a JSON object, got [1,2]"},
      {"nested past any level's depth",
       {},
       R"({"springs": )" + std::string(100000, '['),
       "(file)",
       "nests arrays and objects more than 64 deep"},
      {"top level is a string", {}, R"("level")", "(file)", "must be a JSON object, got \"level\""},
      {"field twice", {}, R"({"name": "a", "name": "b"})", "name", "appears more than once"},
      {"nested field twice",
       {},
       R"({"track": {"floorLength": 1, "floorLength": 2}})",
       "track.floorLength",
       "appears more than once"},
      {"field twice in the second spring",
       {},
       R"({"springs": [{"yaw": 1}, {"yaw": 1, "yaw": 2}]})",
       "springs[1].yaw",
       "appears more than once"},
      {"unknown top-level field", [](J& j) { j["runnersCount"] = 4; }, "", "runnersCount",
       "unknown field; the fields here are name, runnerCount"},
      {"misspelt track field", [](J& j) { j["track"]["floorLenght"] = 30; }, "", "track.floorLenght",
       "unknown field"},
      {"unknown spring field", [](J& j) { j["springs"][1]["jumpAngle"] = 10; }, "", "springs[1].jumpAngle",
       "unknown field"},
      {"unknown finish line field", [](J& j) { j["finishLine"]["x"] = 0; }, "", "finishLine.x",
       "unknown field"},
      {"scenery past what a frame can draw", [](J& j) { j["track"]["emissionAreaRate"] = 10; }, "",
       "track.emissionAreaRate", "gives 20900 scenery cubes over the track (at most 20000)"},
      {"no name", [](J& j) { j.erase("name"); }, "", "name", "missing required field"},
      {"no floor length", [](J& j) { j["track"].erase("floorLength"); }, "", "track.floorLength",
       "missing required field"},
      {"no finish line", [](J& j) { j.erase("finishLine"); }, "", "finishLine", "missing required field"},
      {"spring without position", [](J& j) { j["springs"][0].erase("position"); }, "", "springs[0].position",
       "missing required field"},
      {"rivals without player range", [](J& j) { j["rivals"].erase("playerRange"); }, "",
       "rivals.playerRange", "missing required field"},
      {"runner count as a string", [](J& j) { j["runnerCount"] = "4"; }, "", "runnerCount",
       "must be a whole number, got \"4\""},
      {"runner count with a fraction", [](J& j) { j["runnerCount"] = 3.5; }, "", "runnerCount",
       "must be a whole number, got 3.5"},
      {"runner count written as a float", [](J& j) { j["runnerCount"] = 4.0; }, "", "runnerCount",
       "must be a whole number, got 4.0"},
      {"one runner", [](J& j) { j["runnerCount"] = 1; }, "", "runnerCount",
       "must be a whole number from 2 to 10, got 1"},
      {"eleven runners", [](J& j) { j["runnerCount"] = 11; }, "", "runnerCount",
       "must be a whole number from 2 to 10, got 11"},
      {"runner count beyond 64 bits signed",
       [](J& j) { j["runnerCount"] = std::numeric_limits<std::uint64_t>::max(); }, "", "runnerCount",
       "from 2 to 10, got 18446744073709551615"},
      {"centred lane as a word", [](J& j) { j["centerPlayerOnStartLane"] = "yes"; }, "",
       "centerPlayerOnStartLane", "must be true or false, got \"yes\""},
      {"empty name", [](J& j) { j["name"] = ""; }, "", "name", "must not be empty"},
      {"name as a number", [](J& j) { j["name"] = 7; }, "", "name", "must be a string, got 7"},
      {"name across two lines", [](J& j) { j["name"] = "a\nb"; }, "", "name",
       "must not contain control characters"},
      {"track as a number", [](J& j) { j["track"] = 30; }, "", "track", "must be an object, got 30"},
      {"negative floor length", [](J& j) { j["track"]["floorLength"] = -4; }, "", "track.floorLength",
       "must be a number of 0 or more, got -4"},
      {"floor of no width", [](J& j) { j["track"]["floorWidth"] = 0; }, "", "track.floorWidth",
       "must be a number greater than 0, got 0"},
      {"floor width that is 0 as a float", [](J& j) { j["track"]["floorWidth"] = 1e-50; }, "",
       "track.floorWidth", "must be a number greater than 0, got 1e-50"},
      {"gap as a word", [](J& j) { j["track"]["endingPlatformOffset"] = "far"; }, "",
       "track.endingPlatformOffset", "must be a number, got \"far\""},
      {"absurd floor length", [](J& j) { j["track"]["floorLength"] = 20000; }, "", "track.floorLength",
       "must be a number of 10000 or less, got 20000"},
      {"particle rate as a boolean", [](J& j) { j["track"]["emissionAreaRate"] = true; }, "",
       "track.emissionAreaRate", "must be a number, got true"},
      {"spawn point with two numbers",
       [](J& j) {
         // A whole new array is needed to change the count. The next row replaces one element
         // instead, and its error then names the index, midSpawnPos[1], rather than the array.
         j["midSpawnPos"] = J::array({0, 0});
       },
       "", "midSpawnPos", "must be an array of 3 numbers [x, y, z], got [0,0]"},
      {"spawn point with a string", [](J& j) { j["midSpawnPos"][1] = "a"; }, "", "midSpawnPos[1]",
       "must be a number, got \"a\""},
      {"spawn point on the floor", [](J& j) { j["midSpawnPos"][2] = 3; }, "", "midSpawnPos[2]",
       "must lie on the starting platform (z from -6 to 0), got 3"},
      {"spawn point beside the platform", [](J& j) { j["midSpawnPos"][0] = 4; }, "", "midSpawnPos[0]",
       "must lie on the starting platform (x from -3.5 to 3.5), got 4"},
      {"runner row wider than the start",
       [](J& j) {
         // Ten runners are allowed as a number, and their row of 6.3 fits the good level's 7 wide
         // platform. It takes the width of 6 on the next line to make the pair wrong, and the
         // error goes to the runner count.
         j["runnerCount"] = 10;
         j["track"]["startingPlatformWidth"] = 6;
       },
       "", "runnerCount",
       "10 runners stand in a row 6.3 wide (0.7 between lanes), wider than "
       "track.startingPlatformWidth (6)"},
      {"slot anchor on the floor", [](J& j) { j["endingSpawnPos"][2] = 30; }, "", "endingSpawnPos[2]",
       "must lie on the ending platform (z from 35 to 45), got 30"},
      {"slot row off the ending platform", [](J& j) { j["endingSpawnPos"][0] = 3; }, "", "endingSpawnPos[0]",
       "the row of 4 finish slots centred here spans x from 0.75 to 5.25, off the ending platform (x from "
       "-4.5 "
       "to 4.5)"},
      {"finish line over the gap", [](J& j) { j["finishLine"]["z"] = 32; }, "", "finishLine.z",
       "must lie on the ending platform (z from 35 to 45), got 32"},
      {"finish line narrower than the platform", [](J& j) { j["finishLine"]["size"][0] = 8; }, "",
       "finishLine.size[0]", "must be at least track.endingPlatformWidth (9)"},
      {"finish line of no depth", [](J& j) { j["finishLine"]["size"][2] = 0; }, "", "finishLine.size[2]",
       "must be a number greater than 0, got 0"},
      {"springs as an object", [](J& j) { j["springs"] = J::object(); }, "", "springs",
       "must be an array of springs, got {}"},
      {"spring as a number", [](J& j) { j["springs"][0] = 5; }, "", "springs[0]", "must be an object, got 5"},
      {"jump angle past sideways", [](J& j) { j["springs"][0]["maxJumpAngle"] = 120; }, "",
       "springs[0].maxJumpAngle", "must be a number of 90 or less, got 120"},
      {"yaw past a half turn", [](J& j) { j["springs"][0]["yaw"] = 200; }, "", "springs[0].yaw",
       "must be a number of 180 or less, got 200"},
      {"negative reset delay", [](J& j) { j["springs"][0]["resetDelay"] = -1; }, "", "springs[0].resetDelay",
       "must be a number of 0 or more, got -1"},
      {"ending flag as a word", [](J& j) { j["springs"][1]["isEndingSpring"] = "no"; }, "",
       "springs[1].isEndingSpring", "must be true or false, got \"no\""},
      {"no ending spring", [](J& j) { j["springs"][1]["isEndingSpring"] = false; }, "", "springs",
       "must hold at least one spring with \"isEndingSpring\": true"},
      {"spring over the gap", [](J& j) { j["springs"][0]["position"][2] = 34.75; }, "",
       "springs[0].position[2]",
       "must lie on the track (z from -6 to 45, not over the gap from 34.625 to 35), got 34.75"},
      {"spring beside the floor", [](J& j) { j["springs"][0]["position"][0] = 5; }, "",
       "springs[0].position[0]", "must lie within the track's width at z = 10 (x from -4 to 4), got 5"},
      {"tutorial spring as an ending spring", [](J& j) { j["tutorialSpring"]["isEndingSpring"] = true; }, "",
       "tutorialSpring.isEndingSpring", "the tutorial spring is never an ending spring"},
      {"tutorial spring past the end", [](J& j) { j["tutorialSpring"]["position"][2] = 100; }, "",
       "tutorialSpring.position[2]", "must lie on the track"},
      {"rivals as an array", [](J& j) { j["rivals"] = J::array(); }, "", "rivals",
       "must be an object, got []"},
      {"speed range upside down",
       [](J& j) {
         // Both numbers are in range by themselves, so the error names the whole array and not one
         // of its elements.
         j["rivals"]["randomSpeedRange"] = J::array({6, 4});
       },
       "", "rivals.randomSpeedRange", "the lowest must not exceed the highest, got [6,4]"},
      {"rivals that never move",
       [](J& j) {
         // Here one element is out of range by itself, so the expected field carries the index.
         // The order of the pair is correct and adds no second error.
         j["rivals"]["randomSpeedRange"] = J::array({0, 4});
       },
       "", "rivals.randomSpeedRange[0]", "must be a number greater than 0, got 0"},
      {"speed range of one number", [](J& j) { j["rivals"]["randomSpeedRange"] = J::array({4}); }, "",
       "rivals.randomSpeedRange", "must be an array of 2 numbers [lowest, highest], got [4]"},
      {"probability above one", [](J& j) { j["rivals"]["useNearbySpringProc"] = 1.5; }, "",
       "rivals.useNearbySpringProc", "must be a number of 1 or less, got 1.5"},
      {"negative probability", [](J& j) { j["rivals"]["waitForSpringIfOccupiedProc"] = -0.1; }, "",
       "rivals.waitForSpringIfOccupiedProc", "must be a number of 0 or more, got -0.1"},
      {"multiplier as a string", [](J& j) { j["rivals"]["speedFastMultiplier"] = "x"; }, "",
       "rivals.speedFastMultiplier", "must be a number, got \"x\""},
  };
}

// Turns each row into its own file and checks the outcome. The row number in the file name keeps
// the files apart, and the error must name exactly that path.
TEST_F(LevelFile, RefusesMalformedFilesWithOneLineNamingFileFieldAndReason) {
  const std::vector<MalformedLevel> rows = MalformedLevels();
  // Guards against a table that was emptied or cut down by accident, in which case the loop would
  // pass while testing little.
  ASSERT_GE(rows.size(), 15u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MalformedLevel& row = rows[i];
    // Adds the row's description to failures raised until the end of this pass, including those
    // inside ExpectErrorLine.
    SCOPED_TRACE(row.what);
    const fs::path path = dir / ("malformed_" + std::to_string(i) + ".json");
    // An empty std::function converts to false, which is how a row with raw text is told apart
    // from one with an edit.
    if (row.edit) {
      Json level = GoodLevel();
      row.edit(level);
      // dump escapes control characters, so the name across two lines is written as valid JSON.
      // The refusal then has to come from the check on the name and not from the parser.
      WriteFile(path, level.dump(2));
    } else {
      WriteFile(path, row.text);
    }
    const engine::Result<LevelDescription> result = LoadLevelFile(path);
    EXPECT_FALSE(result.ok());
    ExpectErrorLine(result.error(), path, row.field, row.reason);
  }
}

// Files that are well-formed and in range, but whose race could never end:
// the player could not reach the finish line, a runner would start or land
// where it cannot run on, or the rivals' navigation mesh would take too long
// to build. Each is an edit of the good level.
std::vector<MalformedLevel> UnplayableLevels() {
  using J = Json;
  // The edits pass the plain range checks and fail on how values work together. A floor of 3300 is
  // under the general limit of 10000 but over 3200. A finish line at z 44 with depth 0.5 has its
  // front at 44 - 0.25 = 43.75, beyond where the ending throw lands. With the walls gone, a throw
  // from x -2 that lands at x -5.575 is past the floor's edge at -4. The wide platform makes the
  // floors 2000 across and 6 + 34.625 + 0.375 + 10 = 51 along.
  return {
      {"no springs and a gap before the finish", [](J& j) { j.erase("springs"); }, "",
       "track.endingPlatformOffset", "only an ending spring's throw crosses, and the level has none"},
      {"start row high in the air", [](J& j) { j["midSpawnPos"][1] = 6; }, "", "midSpawnPos[1]",
       "must stand on the floor: from 0 (its top) to 0.5 above it, got 6"},
      {"start row below the floor", [](J& j) { j["midSpawnPos"][1] = -1; }, "", "midSpawnPos[1]",
       "must stand on the floor: from 0 (its top) to 0.5 above it, got -1"},
      {"finish slots in the air", [](J& j) { j["endingSpawnPos"][1] = 3; }, "", "endingSpawnPos[1]",
       "must stand on the floor"},
      {"spring out of reach above the floor", [](J& j) { j["springs"][0]["position"][1] = 4; }, "",
       "springs[0].position[1]", "must stand on the floor"},
      {"ending spring far from the floor's end", [](J& j) { j["springs"][1]["position"][2] = 20; }, "",
       "springs[1]",
       "off the ending platform (z from 35 to 45): an ending spring stands just before the floor's end"},
      {"ending spring beyond the gap",
       [](J& j) {
         // This point is on the ending platform and so on the track, which an ordinary spring's
         // place has to be. It is refused because an ending spring has to stand before the gap.
         j["springs"][1]["position"] = J::array({0, 0, 40});
       },
       "", "springs[1].position[2]",
       "an ending spring must stand before the gap, on the ground the runners start on (z from -6 to "
       "34.625), got 40"},
      {"ending throw short of the finish line", [](J& j) { j["finishLine"]["z"] = 44; }, "", "springs[1]",
       "short of the finish line (its front at z 43.75)"},
      {"mid-track throw into the gap", [](J& j) { j["springs"][0]["position"][2] = 30; }, "", "springs[0]",
       "off the floor (z from -6 to 34.625)"},
      {"sideways throw off a floor without walls", [](J& j) { j["track"]["sideWallHeight"] = 0; }, "",
       "springs[0]", "a throw at yaw -30 lands at (-5.575"},
      {"ending throw from outside a narrower platform's walls",
       [](J& j) {
         // The narrower platform reaches from -2.5 to 2.5. The good level's slots, centred at x 1,
         // would stick out to 3.25, so they are moved to 0, where they span -2.25 to 2.25. That
         // leaves the spring as the one problem: x 3 is still on the 8 wide floor but outside the
         // platform's walls.
         j["track"]["endingPlatformWidth"] = 5;
         j["endingSpawnPos"][0] = 0;
         j["springs"][1]["position"][0] = 3;
       },
       "", "springs[1]",
       "off the ending platform (z from 35 to 45): the spring stands outside that ground's side walls (x "
       "from "
       "-2.5 to 2.5)"},
      {"tutorial throw into the gap", [](J& j) { j["tutorialSpring"]["position"][2] = 31; }, "",
       "tutorialSpring", "off the floor"},
      {"floor too narrow for the rivals' way", [](J& j) { j["track"]["floorWidth"] = 1.2; }, "",
       "track.floorWidth",
       "must be at least 1.6 so that the rivals' navigation mesh leaves them a way along it, got 1.2"},
      {"floor longer than the game is tried with", [](J& j) { j["track"]["floorLength"] = 3300; }, "",
       "track.floorLength", "is 3300, longer than the 3200 the game is tried with"},
      {"track too wide for the navigation mesh", [](J& j) { j["track"]["endingPlatformWidth"] = 2000; }, "",
       "track",
       "the floors span 2000 across by 51 along, more than the rivals' navigation mesh covers with its 0.2 "
       "grid (it would coarsen to 0.2608"},
  };
}

// Works like the malformed loop but without the raw text branch, so each row of its table must
// have an edit. Calling an empty std::function would throw.
TEST_F(LevelFile, RefusesLevelsWhoseRaceCouldNeverEnd) {
  const std::vector<MalformedLevel> rows = UnplayableLevels();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MalformedLevel& row = rows[i];
    SCOPED_TRACE(row.what);
    Json level = GoodLevel();
    row.edit(level);
    const fs::path path = dir / ("unplayable_" + std::to_string(i) + ".json");
    WriteFile(path, level.dump(2));
    const engine::Result<LevelDescription> result = LoadLevelFile(path);
    EXPECT_FALSE(result.ok());
    // The error is read only when the load failed, so a level that was wrongly accepted gives one
    // clear failure for its row.
    if (!result.ok()) ExpectErrorLine(result.error(), path, row.field, row.reason);
  }
}

// Long floors are laid as several boxes, and the rivals' navigation mesh is
// built in tiles, so a floor of the longest length the game is tried with is
// accepted.
TEST_F(LevelFile, AcceptsAFloorFarLongerThanOneBoxOfIt) {
  Json level = GoodLevel();
  // The ending platform moves along with the floor, to z 3200.375 to 3210.375, so the points
  // beyond the start have to move too or they would be refused as off the track.
  level["track"]["floorLength"] = 3200;
  level["track"]["emissionAreaRate"] = 0.1;  // scenery cubes within their bound over that length
  level["endingSpawnPos"] = Json::array({1, 0, 3205});
  // Half a unit past the platform's near edge, the same distance as in the good level, where 35.5
  // stands on a platform starting at 35.
  level["finishLine"]["z"] = 3200.875;
  // Again 0.375 before the floor's end, as 34.25 is to 34.625, so the ending throw crosses the gap
  // just as it does in the good level.
  level["springs"][1]["position"][2] = 3199.625;
  const fs::path path = dir / "long.json";
  WriteFile(path, level.dump());
  const engine::Result<LevelDescription> result = LoadLevelFile(path);
  EXPECT_TRUE(result.ok()) << result.error();
}

// Problems of the file itself rather than of its contents.
TEST_F(LevelFile, RefusesWhatIsNotAReadableFile) {
  struct Row {
    const char* what;
    // Receives the test's folder, creates there what the row needs and returns the path to load.
    // The missing row creates nothing.
    std::function<fs::path(const fs::path&)> make;
    std::string reason;
  };
  const std::vector<Row> rows = {
      {"missing", [](const fs::path& d) { return d / "missing.json"; }, "does not exist"},
      {"a directory",
       [](const fs::path& d) {
         fs::create_directories(d / "folder.json");
         return d / "folder.json";
       },
       "is a directory, not a file"},
      {"a pipe",
       [](const fs::path& d) {
         const fs::path pipe = d / "pipe.json";
         // Opening a pipe for reading waits until something opens it for writing, so a loader that
         // opened the path before looking at its type could hang this test. EXPECT is used because
         // ASSERT needs a function that returns void, and this one returns a path.
         EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         return pipe;
       },
       "is not a regular file"},
      {"too large",
       [](const fs::path& d) {
         // Two bytes plus 1048575 spaces make 1048577, one byte over the limit. Without the
         // padding the content would be valid JSON, so the size has to be the reason given.
         WriteFile(d / "huge.json", "{}" + std::string((1u << 20) - 1, ' '));
         return d / "huge.json";
       },
       "is larger than 1048576 bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path path = row.make(dir);
    const engine::Result<LevelDescription> result = LoadLevelFile(path);
    EXPECT_FALSE(result.ok());
    ExpectErrorLine(result.error(), path, "(file)", row.reason);
  }
}

TEST_F(LevelFile, AcceptsAFileJustUnderTheSizeLimit) {
  const fs::path path = dir / "padded.json";
  const std::string text = GoodLevel().dump();
  // Pads the level to exactly 1048576 bytes, so the limit itself is still accepted. JSON allows
  // spaces after the value. The subtraction is unsigned and needs the level's text to be shorter
  // than the limit, or it would wrap to a huge count.
  WriteFile(path, text + std::string((1u << 20) - text.size(), ' '));
  EXPECT_TRUE(LoadLevelFile(path).ok());
}

// Level sets -----------------------------------------------------------------

// A folder "set" under `root` holding three good levels a, b and c.
fs::path MakeSetFolder(const fs::path& root) {
  // The caller chooses the root, so a test can place files beside the set folder and still inside
  // its own temporary folder. The set file itself is left to the caller.
  const fs::path folder = root / "set";
  for (const char* name : {"a.json", "b.json", "c.json"})
    WriteFile(folder / name, GoodLevel().dump());
  return folder;
}

// Adds a folder of good levels and the path of a set file that does not exist until WriteSet is
// called, so a test can add more files or links first.
class LevelSetFile : public TempFolderTest {
 protected:
  void SetUp() override {
    // Has to come first: it creates and empties the folder that the next line fills.
    TempFolderTest::SetUp();
    folder = MakeSetFolder(dir);
    setPath = folder / "level_set.json";
  }

  void WriteSet(const std::string& text) { WriteFile(setPath, text); }

  fs::path folder;
  fs::path setPath;
};

// Covers a plain name, a leading "./" and a subfolder in one list.
TEST_F(LevelSetFile, ReadsLevelsAsLoadablePathsAndTheTutorialLevels) {
  WriteFile(folder / "sub" / "d.json", GoodLevel().dump());
  // The tutorial indices are out of order on purpose. Index 2 is allowed because the list has four
  // levels and its last is index 3.
  WriteSet(R"({"levels": ["a.json", "./b.json", "sub/d.json", "c.json"], "tutorialLevels": [2, 0]})");
  const engine::Result<LevelSet> result = LoadLevelSet(setPath);
  ASSERT_TRUE(result.ok()) << result.error();
  // Paths compare by their parts and not by the file they reach, so this also requires the "./" to
  // be gone from the second entry and the order of the file to be kept.
  const std::vector<fs::path> expected = {folder / "a.json", folder / "b.json", folder / "sub" / "d.json",
                                          folder / "c.json"};
  EXPECT_EQ(result->levels, expected);
  EXPECT_EQ(result->tutorialLevels, (std::vector<int>{2, 0}));
  // Loading the returned paths as they are shows that the set's folder has already been joined on
  // and callers need not do it.
  for (const fs::path& level : result->levels)
    EXPECT_TRUE(LoadLevelFile(level).ok()) << level;
}

// One level is enough for a set as long as it is not also named as a tutorial level, which a row
// below refuses because it would be the last one.
TEST_F(LevelSetFile, TutorialLevelsMayBeLeftOut) {
  WriteSet(R"({"levels": ["a.json"]})");
  const engine::Result<LevelSet> result = LoadLevelSet(setPath);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result->tutorialLevels.empty());
}

TEST_F(LevelSetFile, AcceptsASymbolicLinkThatStaysInsideTheFolder) {
  // The target is relative, so it is resolved from the link's own folder and stays inside the set.
  // The list names the alias and b.json but not a.json, so no file is asked for twice.
  fs::create_symlink("a.json", folder / "alias.json");
  WriteSet(R"({"levels": ["alias.json", "b.json"]})");
  const engine::Result<LevelSet> result = LoadLevelSet(setPath);
  EXPECT_TRUE(result.ok()) << result.error();
}

struct MalformedSet {
  const char* what;
  // Makes extra files; `root` holds the level set's folder.
  std::function<void(const fs::path& root, const fs::path& folder)> prepare;
  std::string text;  // of the level set file; "@FOLDER@" stands for the folder's absolute path
  // A broken level found while reading the set is reported under the level's own path, with a
  // field inside that level. Problems with an entry itself are reported under the set file.
  std::string file;  // the file the error names: empty for the level set file, else relative to its folder
  std::string field;
  std::string reason;
};

std::vector<MalformedSet> MalformedSets() {
  // Writes a good level next to the set's folder, so the rows using it can be refused for where
  // the file lies and not for what it holds.
  const auto outsideLevel = [](const fs::path& root, const fs::path&) {
    WriteFile(root / "outside" / "level.json", GoodLevel().dump());
  };
  Json badLevel = GoodLevel();
  badLevel["runnerCount"] = 0;
  // The text is made here and copied into the lambda that needs it, because the rows are run after
  // this function has returned.
  const std::string badLevelText = badLevel.dump();
  // The three climbing rows show that the rule is on the written path: any ".." is refused, even
  // in "sub/../a.json", which would end at a good level inside the folder. Absolute paths are
  // likewise refused when they lead into the folder. Links have to be judged by where they end, as
  // nothing in their written path gives them away.
  return {
      {"not JSON", {}, "{levels}", "", "(file)", "not valid JSON"},
      {"an array", {}, R"(["a.json"])", "", "(file)", "must be a JSON object"},
      {"unknown field", {}, R"({"levels": ["a.json"], "tutorial": [0]})", "", "tutorial", "unknown field"},
      {"no levels", {}, R"({"tutorialLevels": []})", "", "levels", "missing required field"},
      {"levels as a string",
       {},
       R"({"levels": "a.json"})",
       "",
       "levels",
       "must be an array of level file paths"},
      {"empty list", {}, R"({"levels": []})", "", "levels", "must name at least one level file"},
      {"entry as a number",
       {},
       R"({"levels": [3]})",
       "",
       "levels[0]",
       "must be the path of a level file relative to the level set's folder, got 3"},
      {"empty entry", {}, R"({"levels": ["a.json", ""]})", "", "levels[1]", "must not be empty"},
      {"missing level file",
       {},
       R"({"levels": ["a.json", "missing.json"]})",
       "",
       "levels[1]",
       "names a level file that does not exist"},
      {"climbs out with ..", outsideLevel, R"({"levels": ["a.json", "../outside/level.json"]})", "",
       "levels[1]", "must not contain \"..\""},
      {".. even when it lands inside",
       {},
       R"({"levels": ["sub/../a.json"]})",
       "",
       "levels[0]",
       "must not contain \"..\""},
      {"absolute path",
       {},
       R"({"levels": ["@FOLDER@/a.json"]})",
       "",
       "levels[0]",
       "must be relative to the level set's folder"},
      {"symbolic link out of the folder",
       [outsideLevel](const fs::path& root, const fs::path& folder) {
         // The link's target must exist, or the entry could be refused as missing instead of as
         // outside the folder.
         outsideLevel(root, folder);
         fs::create_symlink(root / "outside" / "level.json", folder / "link.json");
       },
       R"({"levels": ["a.json", "link.json"]})", "", "levels[1]", "outside the level set's folder"},
      {"linked folder out of the folder",
       [outsideLevel](const fs::path& root, const fs::path& folder) {
         outsideLevel(root, folder);
         // The entry "more/level.json" looks like an ordinary subfolder path. It is the folder
         // that is the link, so checking just the last part for a link would miss it.
         fs::create_directory_symlink(root / "outside", folder / "more");
       },
       R"({"levels": ["more/level.json"]})", "", "levels[0]", "outside the level set's folder"},
      {"the set naming itself",
       {},
       R"({"levels": ["a.json", "level_set.json"]})",
       "",
       "levels[1]",
       "names this level set file itself; its entries must name level files"},
      {"the set naming itself through a link",
       [](const fs::path&, const fs::path& folder) {
         // The set file has not been written at this point. A symbolic link can be made before its
         // target exists, and the target is there by the time the set is loaded.
         fs::create_symlink("level_set.json", folder / "self.json");
       },
       R"({"levels": ["self.json"]})", "", "levels[0]", "names this level set file itself"},
      {"same file twice",
       {},
       R"({"levels": ["a.json", "b.json", "./a.json"]})",
       "",
       "levels[2]",
       "names the same file as levels[0]"},
      {"broken level file",
       [badLevelText](const fs::path&, const fs::path& folder) {
         // The level is readable and well-formed but has zero runners, so the error must come from
         // checking the level's contents while the set is loaded.
         WriteFile(folder / "bad.json", badLevelText);
       },
       R"({"levels": ["a.json", "bad.json"]})", "bad.json", "runnerCount",
       "must be a whole number from 2 to 10"},
      {"level entry that is a folder",
       [](const fs::path&, const fs::path& folder) { fs::create_directories(folder / "sub"); },
       R"({"levels": ["sub"]})", "sub", "(file)", "is a directory"},
      {"tutorial index twice",
       {},
       R"({"levels": ["a.json", "b.json", "c.json"], "tutorialLevels": [0, 1, 0]})",
       "",
       "tutorialLevels[2]",
       "lists level 0 again (first at tutorialLevels[0])"},
      {"tutorial index past the end",
       {},
       R"({"levels": ["a.json", "b.json", "c.json"], "tutorialLevels": [5]})",
       "",
       "tutorialLevels[0]",
       "must be the index of a level, from 0 to 2, got 5"},
      {"negative tutorial index",
       {},
       R"({"levels": ["a.json", "b.json"], "tutorialLevels": [-1]})",
       "",
       "tutorialLevels[0]",
       "must be the index of a level, from 0 to 1, got -1"},
      {"tutorial index with a fraction",
       {},
       R"({"levels": ["a.json", "b.json"], "tutorialLevels": [0.5]})",
       "",
       "tutorialLevels[0]",
       "must be a whole number, got 0.5"},
      {"last level as a tutorial level",
       {},
       R"({"levels": ["a.json", "b.json", "c.json"], "tutorialLevels": [2]})",
       "",
       "tutorialLevels[0]",
       "must not be the last level (2)"},
      {"only level as a tutorial level",
       {},
       R"({"levels": ["a.json"], "tutorialLevels": [0]})",
       "",
       "tutorialLevels[0]",
       "must not be the last level (0)"},
      {"tutorial levels as a number",
       {},
       R"({"levels": ["a.json", "b.json"], "tutorialLevels": 0})",
       "",
       "tutorialLevels",
       "must be an array of level indices, got 0"},
  };
}

TEST_F(LevelSetFile, RefusesMalformedSetsWithOneLineNamingFileFieldAndReason) {
  const std::vector<MalformedSet> rows = MalformedSets();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MalformedSet& row = rows[i];
    SCOPED_TRACE(row.what);
    // A separate root for each row keeps the extra files and links of one row out of the next, for
    // example the two rows that both write to "outside".
    const fs::path root = dir / ("row" + std::to_string(i));
    const fs::path rowFolder = MakeSetFolder(root);
    // Many rows need no extra files and leave this empty, and calling an empty std::function would
    // throw.
    if (row.prepare) row.prepare(root, rowFolder);
    std::string text = row.text;
    // The folder's absolute path is known only while the test runs, so the row holds a marker for
    // it. The 8 is the length of the marker, and just the first one is replaced.
    if (const auto at = text.find("@FOLDER@"); at != std::string::npos)
      text.replace(at, 8, rowFolder.string());
    const fs::path rowSet = rowFolder / "level_set.json";
    WriteFile(rowSet, text);
    const engine::Result<LevelSet> result = LoadLevelSet(rowSet);
    EXPECT_FALSE(result.ok());
    // Joining with an empty name would leave a trailing separator and not name the set file, so
    // that case is handled separately.
    ExpectErrorLine(result.error(), row.file.empty() ? rowSet : rowFolder / row.file, row.field, row.reason);
  }
}

TEST_F(LevelSetFile, MissingSetFileIsOneLine) {
  // The folder is missing as well as the file, and the answer must still be the same single line.
  const engine::Result<LevelSet> result = LoadLevelSet(dir / "nowhere" / "level_set.json");
  EXPECT_FALSE(result.ok());
  ExpectErrorLine(result.error(), dir / "nowhere" / "level_set.json", "(file)", "does not exist");
}

// The set loader goes on after a problem so that an author sees them together. The expected order
// follows the file: the level entries first, including faults found inside a level, then the
// tutorial indices.
TEST_F(LevelSetFile, ReportsEveryProblemOnItsOwnLineInFileOrder) {
  Json badLevel = GoodLevel();
  // Used again because it gives a single line despite the many positions that depend on the floor
  // length, which keeps the total at three.
  badLevel["track"]["floorLength"] = -4;
  WriteFile(folder / "bad.json", badLevel.dump());
  // Four entries make the allowed indices 0 to 3 even though two of the levels fail to load. Index
  // 0 points at the missing level and adds no error of its own, while 9 is out of range.
  WriteSet(R"({"levels": ["missing.json", "a.json", "bad.json", "b.json"], "tutorialLevels": [0, 9]})");
  const engine::Result<LevelSet> result = LoadLevelSet(setPath);
  ASSERT_FALSE(result.ok());

  std::vector<std::string> lines;
  std::string line;
  // Splits the error into lines. The loop needs no step expression because getline moves on by
  // itself and ends the loop when the text runs out.
  for (std::istringstream in(result.error()); std::getline(in, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << result.error();
  // getline gives the same lines with or without a final newline, so its absence has to be checked
  // separately.
  EXPECT_NE(result.error().back(), '\n');
  ExpectErrorLine(lines[0], setPath, "levels[0]", "does not exist");
  ExpectErrorLine(lines[1], folder / "bad.json", "track.floorLength",
                  "must be a number of 0 or more, got -4");
  ExpectErrorLine(lines[2], setPath, "tutorialLevels[1]", "from 0 to 3, got 9");
}

// Shipped data -----------------------------------------------------------------

TEST(ShippedLevelFiles, TheLevelSetAndEveryLevelLoadCleanly) {
  // Reads the files from the source tree, so the test does not depend on the folder it is started
  // from but does need the sources to be present.
  const engine::Result<LevelSet> set = LoadLevelSet(kShippedLevelSet);
  ASSERT_TRUE(set.ok()) << set.error();
  ASSERT_GE(set->levels.size(), 5u);
  EXPECT_EQ(set->tutorialLevels, std::vector<int>{0});

  // Both sets drop duplicates, so their sizes after the loop tell how many different values the
  // levels have.
  std::set<int> runnerCounts;
  std::set<std::string> names;
  for (std::size_t i = 0; i < set->levels.size(); ++i) {
    const engine::Result<LevelDescription> level = LoadLevelFile(set->levels[i]);
    // Ends the whole test at the first level that fails, since the checks below read its fields.
    ASSERT_TRUE(level.ok()) << level.error();
    const LevelDescription& d = *level;
    SCOPED_TRACE(d.name);
    names.insert(d.name);
    runnerCounts.insert(d.runnerCount);
    // Tighter than the loader, which accepts two runners.
    EXPECT_GE(d.runnerCount, 3);
    EXPECT_LE(d.runnerCount, 10);
    // 20 to 45 seconds from the start line to the finish line at about 5 units per second.
    const float distance = d.finishLine.z - d.midSpawnPos.z;
    // 20 seconds at 5 units per second is 100 units and 45 seconds is 225. The distance runs from
    // the middle spawn point to the finish line's centre, so moving either can push a level out of
    // this range.
    EXPECT_GE(distance, 100.0f);
    EXPECT_LE(distance, 225.0f);
    EXPECT_FALSE(d.springs.empty());
    EXPECT_TRUE(d.rivals.has_value());
    // The launch tutorial runs on the first level only.
    EXPECT_EQ(d.tutorialSpring.has_value(), i == 0);
    if (i == 0) {
      EXPECT_TRUE(d.centerPlayerOnStartLane);
    }
  }
  // The sizes match only if no name was dropped as a duplicate.
  EXPECT_EQ(names.size(), set->levels.size()) << "every level has its own name";
  // With five levels, at most two may share a runner count for this to hold.
  EXPECT_GE(runnerCounts.size(), 4u) << "runner counts vary between levels";
}

}  // namespace
