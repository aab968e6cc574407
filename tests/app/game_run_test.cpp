#include "app/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/prefs/preference_store.h"
#include "platform/services/analytics_log.h"
#include "scene/level_file.h"
#include "support/windowed_test_support.h"

namespace {

// Plays the shipped levels headless, as the README's first command does.
class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep tests apart, even when several processes run at
    // once.
    dir_ =
        std::filesystem::temp_directory_path() /
        ("sprung-game-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    // A parameterised test has a slash in its name, as in FiveRaces/0, so the path can be two
    // directories deep; create_directories makes both.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A non-zero status is recorded as a failure, but the log is still returned, so the caller's own
  // checks go on and can print it. A different prefsName gives a second run in the same test a
  // fresh start.
  std::string Play(int levels, uint64_t seed, const std::string& prefsName = "prefs.json") {
    CommandLine options;
    options.levels = levels;
    options.seed = seed;
    options.prefsPath = (dir_ / prefsName).string();
    std::ostringstream out;
    EXPECT_EQ(RunGame(options, out), 0);
    return out.str();
  }

  nlohmann::json Prefs(const std::string& name = "prefs.json") {
    std::ifstream in(dir_ / name);
    return nlohmann::json::parse(in);
  }

  std::filesystem::path dir_;
};

// "[12.34s] level 2: finish 1: player at z 46.60" -> {level, text}
std::vector<std::pair<int, std::string>> Phases(const std::string& out) {
  std::vector<std::pair<int, std::string>> phases;
  // The time is matched but not captured, which leaves the level as group 1 and the text as group
  // 2.
  const std::regex line(R"(^\[[0-9.]+s\] level ([0-9]+): (.*)$)");
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    // The whole line must match, so lines of another shape, such as the summary, are dropped, and
    // stoi is handed nothing but digits.
    if (std::regex_match(l, m, line)) phases.emplace_back(std::stoi(m[1]), m[2]);
  }
  return phases;
}

// Matches by prefix: "finish 1: player at z 46.60" becomes "finish". A text with no listed prefix,
// such as "launch from ...", comes back whole, so it still takes up a place in the sequence.
std::string Kind(const std::string& phase) {
  for (const char* k : {"loaded", "set-up", "prompt shown", "prompt hidden", "countdown", "start", "finish",
                        "win", "lose", "end panel", "every runner finished", "next level"}) {
    if (phase.rfind(k, 0) == 0) return k;
  }
  return phase;
}

// A level designer's playthrough: the autopilot's levels recorded, then summed up.
TEST_F(GameRun, AHeadlessRunRecordsEachLevelInTheAnalyticsLogAndTheReportSumsThemUp) {
  CommandLine options;
  options.levels = 2;
  options.prefsPath = (dir_ / "prefs.json").string();
  options.analyticsPath = (dir_ / "analytics.jsonl").string();
  std::ostringstream out;
  ASSERT_EQ(RunGame(options, out), 0);
  const auto phases = Phases(out.str());
  std::vector<std::string> outcomes;
  for (const auto& [level, text] : phases)
    if (text == "win" || text == "lose") outcomes.push_back(text == "win" ? "Complete" : "Fail");
  ASSERT_EQ(outcomes.size(), 2u) << out.str();

  const engine::Result<std::vector<engine::AnalyticsRecord>> log =
      engine::ReadAnalyticsLog(options.analyticsPath);
  ASSERT_TRUE(log) << log.error();
  std::vector<std::string> lines;
  for (const engine::AnalyticsRecord& r : *log) {
    EXPECT_EQ(r.session, log->front().session);
    if (r.kind == engine::AnalyticsRecord::Kind::Activation) {
      lines.push_back("activation");
    } else {
      lines.push_back(std::string(engine::ProgressionStatusName(r.status)) + " " + r.progression1 + "|" +
                      r.progression2 + "|" + r.progression3);
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"activation", "Start level_001||", outcomes[0] + " level_001||",
                                             "Start level_002||", outcomes[1] + " level_002||"}));

  CommandLine report;
  report.analyticsReport = true;
  report.analyticsReportPath = options.analyticsPath;
  std::ostringstream table;
  ASSERT_EQ(RunGame(report, table), 0);
  const std::string expectedRate = outcomes[0] == "Complete" ? "100%" : "0%";
  EXPECT_NE(table.str().find("level       starts  fails  completes  completion"), std::string::npos)
      << table.str();
  EXPECT_TRUE(std::regex_search(table.str(), std::regex("level_001 +1 +[01] +[01] +" + expectedRate)))
      << table.str();
  EXPECT_NE(table.str().find("total            2"), std::string::npos) << table.str();

  // A log that cannot be read fails the report.
  report.analyticsReportPath = dir_.string();
  EXPECT_EQ(RunGame(report, table), 1);

  // Headless without the option records nothing, not even in the user's state directory.
  const test_support::ScopedEnv state("XDG_STATE_HOME", (dir_ / "state").c_str());
  options.analyticsPath.clear();
  ASSERT_EQ(RunGame(options, out), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "state"));
}

TEST_F(GameRun, ThreeLevelsFromFreshPrefsPlayEveryPhaseInOrder) {
  const std::string out = Play(3, 1);
  const auto phases = Phases(out);

  // The launch tutorial's lines come on the first level only, in the order it teaches; the
  // road's own phases are checked without them.
  std::map<int, std::vector<std::string>> perLevel;
  std::map<int, std::vector<std::string>> tutorial;
  for (const auto& [level, text] : phases)
    (text.rfind("tutorial: ", 0) == 0 ? tutorial : perLevel)[level].push_back(text);
  EXPECT_EQ(tutorial.size(), 1u) << out;
  EXPECT_EQ(tutorial[1],
            (std::vector<std::string>{"tutorial: arrow shown", "tutorial: frozen for the slide",
                                      "tutorial: slid", "tutorial: resumed", "tutorial: release prompt"}))
      << out;
  ASSERT_EQ(perLevel.size(), 3u) << out;

  const std::vector<std::string> before = {"loaded",        "set-up",    "prompt shown",
                                           "prompt hidden", "countdown", "start"};
  const std::filesystem::path assets =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";
  const engine::Result<LevelSet> set = LoadLevelSet(assets / "level_set.json");
  ASSERT_TRUE(set.ok()) << set.error();

  for (auto& [level, texts] : perLevel) {
    std::vector<std::string> kinds;
    for (const auto& t : texts)
      kinds.push_back(Kind(t));
    ASSERT_GE(kinds.size(), before.size() + 3) << out;
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 6), before) << out;
    // The race is over once every runner is in, rivals finishing after the
    // end panel included; only then does the run go on.
    const auto panel = std::find(kinds.begin(), kinds.end(), "end panel");
    const auto over = std::find(kinds.begin(), kinds.end(), "every runner finished");
    EXPECT_LT(panel, over) << out;
    EXPECT_EQ(over, kinds.end() - (level < 3 ? 2 : 1)) << out;
    if (level < 3) {
      EXPECT_EQ(kinds.back(), "next level") << out;
    }

    // Finishes count up from 1, each runner stands at the finish line when it
    // is recorded, and the outcome follows the player's finish.
    const engine::Result<LevelDescription> file =
        LoadLevelFile(set->levels.at(static_cast<size_t>(level - 1)));
    ASSERT_TRUE(file.ok()) << file.error();
    const float lineZ = file->finishLine.z;
    int expectedPlace = 1;
    bool decided = false;
    for (const auto& t : texts) {
      std::smatch m;
      static const std::regex finish(R"(^finish ([0-9]+): (player|rival [0-9]+) at z (-?[0-9.]+)$)");
      if (std::regex_match(t, m, finish)) {
        EXPECT_EQ(std::stoi(m[1]), expectedPlace++);
        EXPECT_NEAR(std::stof(m[3]), lineZ, 1.5f) << t;
      }
      if (t == "win" || t == "lose") decided = true;
    }
    EXPECT_GE(expectedPlace, 2) << "nobody finished level " << level;
    EXPECT_TRUE(decided);
  }

  // Levels 0, 1 and 2 were played: the store keeps the last index and the count.
  const nlohmann::json prefs = Prefs();
  EXPECT_EQ(prefs.at("LevelIndex"), 2);
  EXPECT_EQ(prefs.at("LevelIndexPlayed"), 3);
  EXPECT_NE(out.find("summary: 3 levels played"), std::string::npos) << out;
}

TEST_F(GameRun, EveryShippedLevelLaunchesThePlayerAndStillFinishes) {
  const std::string out = Play(6, 5);
  std::map<int, int> launches, landings, finishes;
  for (const auto& [level, text] : Phases(out)) {
    if (text.rfind("launch from ", 0) == 0) ++launches[level];
    if (text.rfind("landed at z ", 0) == 0) ++landings[level];
    // The prefix includes the place, so this counts only races the player wins, not every finish
    // of the player.
    if (text.rfind("finish 1: player", 0) == 0) ++finishes[level];
  }
  for (int level = 1; level <= 6; ++level) {
    // Indexing the map creates a zero for a level that logged nothing, so a missing launch or
    // finish fails as a count of 0.
    EXPECT_GE(launches[level], 1) << "level " << level << "\n" << out;
    EXPECT_EQ(landings[level], launches[level]) << "level " << level;
    EXPECT_EQ(finishes[level], 1) << "level " << level << "\n" << out;
  }
}

// Twenty races over the shipped set, five per seed, each seed starting at
// another level: every rival finishes every race, none stuck on a wall, a gap
// or a held spring.
struct RaceBatch {
  uint64_t seed;
  int firstLevelIndex;
  // GoogleTest finds this through argument-dependent lookup and uses it to name the batch in
  // failure messages.
  friend void PrintTo(const RaceBatch& b, std::ostream* os) {
    *os << "seed " << b.seed << " from level " << b.firstLevelIndex;
  }
};

class EveryRunnerFinishes : public GameRun, public ::testing::WithParamInterface<RaceBatch> {};

TEST_P(EveryRunnerFinishes, FiveRaces) {
  // Saved progress is planted before the run so that it starts at the batch's level. The stream is
  // a temporary, closed at the end of this statement, so the file is complete before RunGame opens
  // it.
  std::ofstream(dir_ / "prefs.json") << nlohmann::json{{"LevelIndex", GetParam().firstLevelIndex},
                                                       {"LevelIndexPlayed", GetParam().firstLevelIndex}};
  const std::string out = Play(5, GetParam().seed);
  std::map<int, int> finishes;
  int racesOver = 0;
  for (const auto& [level, text] : Phases(out)) {
    if (text.rfind("finish ", 0) == 0) ++finishes[level];
    if (text == "every runner finished") ++racesOver;
    EXPECT_EQ(text.find("still racing"), std::string::npos) << "level " << level << ": " << text;
  }
  EXPECT_EQ(racesOver, 5) << out;
  // Counts the levels that had a finish, not the finishes themselves.
  EXPECT_EQ(finishes.size(), 5u) << out;

  // The summary gives the player's five places and the win rate they make.
  std::smatch m;
  // The literal 0 at the end is a check too: any unfinished runner makes the search fail. One
  // digit is enough for wins and losses, since only five races are run.
  const std::regex summary(
      R"(summary: 5 levels played, ([0-9]) won, [0-9] lost; player places: ([0-9 ]+); win rate ([0-9]+)%; unfinished runners 0)");
  ASSERT_TRUE(std::regex_search(out, m, summary)) << out;
  std::istringstream places(m[2].str());
  int place = 0, count = 0;
  while (places >> place) {
    EXPECT_GE(place, 1);
    ++count;
  }
  EXPECT_EQ(count, 5);
  // Whole percent: 3 wins of 5 give 3 * 100 / 5 = 60.
  EXPECT_EQ(std::stoi(m[3]), std::stoi(m[1]) * 100 / 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryRunnerFinishes,
                         ::testing::Values(RaceBatch{11, 0}, RaceBatch{12, 5}, RaceBatch{13, 3},
                                           RaceBatch{14, 1}));

// Plays one straight level `length` long for two runners, with the ending
// springs across its far end and scenery `sceneryRate` dense (every cube is
// stepped each frame, so a long track's test keeps few), and returns the run's
// output.
std::string PlayStraightTrack(const std::filesystem::path& dir, int length, const char* sceneryRate) {
  std::ostringstream springs;
  for (int x = -4; x <= 4; x += 2)
    springs << (x > -4 ? ", " : "") << R"({"position": [)" << x << ", 0, " << length - 0.3
            << R"(], "maxJumpAngle": 40, "isEndingSpring": true})";
  std::ofstream(dir / "long.json")
      << R"({
    "name": "Long Run", "runnerCount": 2, "centerPlayerOnStartLane": true,
    "track": {"floorLength": )"
      << length << R"(, "endingPlatformOffset": 0.4, "floorWidth": 10, "sideWallHeight": 2.5,
              "startingPlatformLength": 6, "startingPlatformWidth": 10,
              "endingPlatformLength": 14, "endingPlatformWidth": 10, "emissionAreaRate": )"
      << sceneryRate << R"(},
    "midSpawnPos": [0, 0, -3], "endingSpawnPos": [0, 0, )"
      << length + 10 << R"(],
    "finishLine": {"z": )"
      << length + 1 << R"(, "size": [10, 4, 1.2]},
    "springs": [)"
      << springs.str() << "]}";
  std::ofstream(dir / "set.json") << R"({"levels": ["long.json"]})";
  CommandLine options;
  options.levels = 1;
  options.prefsPath = (dir / "prefs.json").string();
  options.levelSetPath = (dir / "set.json").string();
  std::ostringstream out;
  EXPECT_EQ(RunGame(options, out), 0) << out.str();
  return out.str();
}

// A 600-unit track takes the player two minutes and its rival longer: the headless limits
// grow with the track, so the level is played to its end.
TEST_F(GameRun, ALongTrackIsPlayedToItsEnd) {
  const std::string out = PlayStraightTrack(dir_, 600, "0.35");
  EXPECT_NE(out.find("level 1: every runner finished"), std::string::npos) << out;
  EXPECT_NE(out.find("unfinished runners 0"), std::string::npos) << out;
}

// Far longer than one box of floor: both runners keep their footing all the way.
TEST_F(GameRun, ATrackAsLongAsTheNavigationMeshCoversIsPlayedToItsEnd) {
  const std::string out = PlayStraightTrack(dir_, 1700, "0.01");
  EXPECT_NE(out.find("level 1: every runner finished"), std::string::npos) << out;
  EXPECT_NE(out.find("unfinished runners 0"), std::string::npos) << out;
}

TEST_F(GameRun, ScreenshotWritesTheFrameAsAPngOrSaysWhyNot) {
  CommandLine options;
  options.prefsPath = (dir_ / "prefs.json").string();
  options.windowWidth = 90;
  options.windowHeight = 160;
  options.screenshotAt = 2;
  options.screenshotPath = (dir_ / "shot.png").string();
  std::ostringstream out;
  EXPECT_EQ(RunGame(options, out), 0) << out.str();
  // The PNG signature, then the header's width and height (big-endian).
  std::ifstream png(options.screenshotPath, std::ios::binary);
  std::vector<unsigned char> head(24);
  png.read(reinterpret_cast<char*>(head.data()), 24);
  ASSERT_TRUE(png) << "no PNG written";
  EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 4),
            (std::vector<unsigned char>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(head[19], 90);
  EXPECT_EQ(head[23], 160);
  EXPECT_NE(out.str().find("screenshot: " + options.screenshotPath + " (90x160, at 2 s)"), std::string::npos)
      << out.str();

  // A folder that is not there, and a disk that is full: the frame is not
  // written whole, so the run fails and says why.
  const struct {
    std::string path;
    const char* reason;
  } unwritable[] = {{(dir_ / "missing" / "shot.png").string(), "No such file or directory"},
                    {"/dev/full", "No space left on device"}};
  for (const auto& c : unwritable) {
    SCOPED_TRACE(c.path);
    options.screenshotPath = c.path;
    std::ostringstream quiet;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options, quiet), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write " + c.path), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(quiet.str().find("screenshot:"), std::string::npos) << quiet.str();
  }
}

// The race lines are the run's result for a script: lost ones fail the run.
TEST_F(GameRun, RaceLinesThatCannotBeWrittenFailTheRun) {
  CommandLine options;
  options.levels = 1;
  options.prefsPath = (dir_ / "prefs.json").string();
  std::ofstream full("/dev/full");
  ASSERT_TRUE(full.is_open());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options, full), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sprung: cannot write the race lines"), std::string::npos) << err;
}

TEST_F(GameRun, SameSeedGivesTheSameRun) {
  // Two prefs names, because with a shared file the second run would continue from the first one's
  // progress. The complete logs are compared, times included.
  EXPECT_EQ(Play(2, 42, "a.json"), Play(2, 42, "b.json"));
}

TEST_F(GameRun, RefusedLevelSetExitsWithStatusTwoBeforeAnyRace) {
  std::ofstream(dir_ / "set.json") << R"({"levels": ["../outside.json"], "tutorialLevels": []})";
  CommandLine options;
  options.levelSetPath = (dir_ / "set.json").string();
  options.prefsPath = (dir_ / "prefs.json").string();
  std::ostringstream out;
  EXPECT_EQ(RunGame(options, out), 2);
  EXPECT_EQ(out.str(), "");
  // Without a prefs file, the refusal must have come before any progress was saved.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json"));
}

// Progress the game could not read is never played over, and progress it could not save
// is said, with a status of its own.
TEST_F(GameRun, ProgressFileProblemsStopTheRunOrAreReported) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path&)> prepare;  // gives the prefs path
    int status;
    const char* says;
  };
  std::unique_ptr<engine::FilePreferenceStore> otherGame;
  const std::vector<Case> cases = {
      {"a directory at the path",
       [](const auto& dir) {
         std::filesystem::create_directories(dir / "prefs.json" / "kept");
         return dir / "prefs.json";
       },
       2, "a directory"},
      {"another game on the file",
       [&otherGame](const auto& dir) {
         otherGame = std::move(*engine::FilePreferenceStore::Open(dir / "prefs.json"));
         return dir / "prefs.json";
       },
       2, "another game"},
      {"saves that fail",
       [](const auto& dir) {
         std::ofstream(dir / "blocker") << "not a folder";
         return dir / "blocker" / "prefs.json";
       },
       kExitProgressNotSaved, "progress not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    CommandLine options;
    options.levels = 1;
    options.prefsPath = c.prepare(dir_).string();
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options, out), c.status);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find(options.prefsPath), std::string::npos) << err;
    otherGame.reset();
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "blocker") || std::filesystem::exists(dir_ / "blocker"));
}

}  // namespace
