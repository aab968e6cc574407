// The level tool as an author runs it: a new level, checked, then simulated;
// and the races it simulates, reproducible wherever they are played.

#include "leveltool/level_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "leveltool/default_level.h"
#include "leveltool/level_writer.h"
#include "leveltool/race_simulation.h"
#include "leveltool/spring_scatter.h"

namespace fs = std::filesystem;

namespace {

// What one run leaves behind: its exit status and the two output streams kept apart, so a test can
// tell results from complaints.
struct ToolRun {
  int status;
  std::string out, err;
};

// Calls the tool inside this process with string streams in place of the console, taking the
// arguments as they would follow the level command.
ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunLevelTool(args, out, err);
  return {status, out.str(), err.str()};
}

// The newline that ends the text adds no empty last line, so the size is the number of lines
// printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

class LevelTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named by process alone: tests in one process run in turn and each clears the folder, while
    // parallel processes have different numbers.
    folder_ = fs::temp_directory_path() / ("sprung-level-tool-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  fs::path folder_;
};

TEST_F(LevelTool, NewThenCheckThenSimulate) {
  const std::string path = File("new.json");
  const ToolRun made = Tool({"new", "--length", "45", "--seed", "9", "--runners", "4", path});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("4 runners"), std::string::npos) << made.out;

  const ToolRun checked = Tool({"check", path});
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, path + ": ok\n");

  const ToolRun simulated = Tool({"simulate", path, "--races", "2", "--jobs", "2"});
  ASSERT_EQ(simulated.status, 0) << simulated.out << simulated.err;
  const auto lines = Lines(simulated.out);
  // A heading, the column titles and one row for each of the two pilots.
  ASSERT_EQ(lines.size(), 4u) << simulated.out;
  // Two races use the seeds 0 and 1, counted from zero whatever seed the level was made with.
  EXPECT_EQ(lines[0], path + " \"New Level\": 4 runners, seeds 0 to 1");
  EXPECT_NE(lines[1].find("win rate"), std::string::npos);
  // Each pilot's row: its name, 2 races, and every race ending with the
  // player in (no stall note, a race length above 0).
  for (size_t row = 2; row < 4; ++row) {
    std::istringstream cells(lines[row]);
    std::string pilot;
    int races = 0;
    std::string everyone, wins;
    float median = 0;
    // Reads the columns in their printed order; the two in the middle are taken as text only to
    // get past them. If a column were missing, the median would stay or become 0 and fail the
    // check below.
    cells >> pilot >> races >> everyone >> wins >> median;
    EXPECT_EQ(pilot, row == 2 ? "expert" : "novice");
    EXPECT_EQ(races, 2);
    EXPECT_GT(median, 3) << lines[row];
    EXPECT_EQ(lines[row].find("stalled"), std::string::npos) << lines[row];
  }
}

TEST_F(LevelTool, NewLeavesAnExistingFileAlone) {
  const std::string path = File("taken.json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the tool
  // looks.
  std::ofstream(path) << "mine";
  const ToolRun run = Tool({"new", "--length", "45", "--seed", "1", path});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("exists"), std::string::npos);
  std::ifstream in(path);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "mine");
}

TEST_F(LevelTool, CheckListsEveryProblemOneALineAndSimulateRefusesTheLevel) {
  const std::string good = File("good.json"), bad = File("bad.json"), broken = File("broken.json");
  ASSERT_EQ(Tool({"new", "--length", "40", "--seed", "2", good}).status, 0);
  std::string text;
  {
    std::ifstream in(good);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  // No gap before the ending platform: its own line, the launches' lines after it.
  const size_t at = text.find("\"endingPlatformOffset\": 0.4");
  ASSERT_NE(at, std::string::npos);
  // 27 is the length of the text searched for: 22 for the quoted name, 2 for the colon and space,
  // 3 for 0.4. Changing the searched text means changing this number.
  std::ofstream(bad) << text.replace(at, 27, "\"endingPlatformOffset\": 0");
  // An opening brace alone does not parse, so this file fails in reading, before any geometry
  // rule.
  std::ofstream(broken) << "{";

  const ToolRun run = Tool({"check", good, bad, broken});
  EXPECT_EQ(run.status, 2);
  const auto lines = Lines(run.out);
  // At least three, because the missing gap can also bring lines for the launches it spoils. The
  // files are reported in the order given, which is why the broken one must come last.
  ASSERT_GE(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], good + ": ok");
  EXPECT_EQ(lines[1].rfind(bad + ": track.endingPlatformOffset: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines.back().rfind(broken + ": ", 0), 0u) << lines.back();

  // The sound level comes first, yet no row may be printed for it: all the files are checked
  // before the first race starts.
  const ToolRun simulated = Tool({"simulate", good, bad, "--races", "1"});
  EXPECT_EQ(simulated.status, 2);
  EXPECT_EQ(simulated.out.find("expert"), std::string::npos) << "no race is run with a broken level";
}

TEST_F(LevelTool, CheckTakesALevelSetAsTheSetAndEveryLevelInIt) {
  const fs::path shipped = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";
  const ToolRun good = Tool({"check", (shipped / "level_set.json").string()});
  EXPECT_EQ(good.status, 0) << good.out;
  // One line for the whole set, not one for each level in it.
  EXPECT_EQ(good.out, (shipped / "level_set.json").string() + ": ok\n");

  // A set naming a missing file: the set's own problem.
  ASSERT_EQ(Tool({"new", "--length", "40", "--seed", "1", File("a.json")}).status, 0);
  // The names in a set are looked up beside the set file, so a.json is found in the test's folder.
  std::ofstream(File("set.json")) << R"({"levels": ["a.json", "gone.json"]})";
  const ToolRun missing = Tool({"check", File("set.json")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(Lines(missing.out).size(), 1u) << missing.out;
  EXPECT_NE(missing.out.find("gone.json"), std::string::npos) << missing.out;

  // A set whose level the file's checks take but the geometry rules refuse.
  LevelDescription gapless = DefaultLevel(40, 3);
  gapless.track.EndingPlatformOffset = 0;
  // Written straight from the text, as SaveLevelFile would refuse a level without a gap.
  std::ofstream(File("b.json")) << LevelFileText(gapless);
  std::ofstream(File("set2.json")) << R"({"levels": ["a.json", "b.json"]})";
  const ToolRun geometry = Tool({"check", File("set2.json")});
  EXPECT_EQ(geometry.status, 2);
  // The problem is reported under the level's own path and not the set's, so an author knows which
  // file to open.
  EXPECT_NE(geometry.out.find(File("b.json") + ": track.endingPlatformOffset: "), std::string::npos)
      << geometry.out;
}

// A command line the tool must turn down, and a piece of the message that has to say why.
struct BadLine {
  std::vector<std::string> args;
  const char* says;
};

TEST(LevelToolCommandLine, RefusesWhatItCannotDoNamingTheOption) {
  // No case creates the files it names. The expected message is still about the command or option,
  // so the arguments must be judged before a missing file is.
  const BadLine cases[] = {
      {{}, "give a command"},
      {{"frobnicate"}, "unknown command"},
      {{"check"}, "one or more level files"},
      {{"simulate", "a.json"}, "--races N"},
      {{"simulate", "a.json", "--races", "0"}, "--races N"},
      {{"simulate", "a.json", "--races", "2", "--jobs", "x"}, "--jobs"},
      {{"simulate", "a.json", "--races"}, "--races takes a value"},
      {{"new", "--length", "5", "--seed", "1", "o.json"}, "--length L"},
      {{"new", "--length", "40", "o.json"}, "--seed S"},
      {{"new", "--length", "40", "--seed", "1", "--runners", "11", "o.json"}, "--runners"},
      {{"new", "--length", "40", "--seed", "1"}, "one OUT path"},
      {{"check", "--fast", "a.json"}, "unknown option '--fast'"},
  };
  for (const BadLine& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    // Complaints about the command line go to the error stream, unlike the problems check finds in
    // a file, which are its ordinary output.
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(RaceSimulation, WorkerProcessesGiveTheOutcomesOfRacesPlayedHere) {
  LevelDescription level = DefaultLevel(30, 3);
  ScatterSprings(level, 4);
  // Seed 1 appears with both pilots, so a mix-up of results between workers would show even where
  // the seeds agree.
  const std::vector<RaceRequest> requests{
      {1, PilotSkill::Expert()}, {2, PilotSkill::Expert()}, {1, PilotSkill::Novice(5)}};
  const auto here = SimulateRaces(level, requests, 1);
  // Three jobs for three races. The outcomes must come back in the order of the requests,
  // whichever worker finishes first, since they are compared by index.
  const auto spread = SimulateRaces(level, requests, 3);
  ASSERT_EQ(here.size(), requests.size());
  ASSERT_EQ(spread.size(), requests.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    // Two runs that both stalled would agree with each other, so the local race must really have
    // ended.
    EXPECT_TRUE(here[i].ended) << i;
    EXPECT_EQ(spread[i].ended, here[i].ended) << i;
    EXPECT_EQ(spread[i].playerWon, here[i].playerWon) << i;
    EXPECT_EQ(spread[i].everyoneFinished, here[i].everyoneFinished) << i;
    EXPECT_FLOAT_EQ(spread[i].seconds, here[i].seconds) << i;
    EXPECT_EQ(spread[i].launches, here[i].launches) << i;
    EXPECT_EQ(spread[i].rivalSpringWaits, here[i].rivalSpringWaits) << i;
  }
  // The level has scattered springs: someone was thrown.
  EXPECT_GT(here[0].launches, 0);
}

TEST(RaceSimulation, TheNoviceTakesLongerThanTheExpertOnTheSameRace) {
  LevelDescription level = DefaultLevel(50, 3);
  ScatterSprings(level, 2);
  float expert = 0, novice = 0;
  for (uint64_t seed : {10u, 11u, 12u}) {
    const RaceOutcome e = SimulateRace(level, seed, PilotSkill::Expert());
    // The novice takes a seed of its own for its mistakes; giving it the race's seed makes the
    // whole comparison repeatable.
    const RaceOutcome n = SimulateRace(level, seed, PilotSkill::Novice(seed));
    // The times are only worth adding up if both races came to an end.
    ASSERT_TRUE(e.ended && n.ended) << seed;
    expert += e.seconds;
    novice += n.seconds;
  }
  // The second's margin is on the sum of three races, so a single race may go the other way
  // without failing the test.
  EXPECT_GT(novice, expert + 1.0f) << "expert " << expert << " s, novice " << novice << " s over three races";
}

// Rivals detour to free springs near them; the tutorial's pad takes only the
// player's runner, so a rival that chose it would wait beside it for good.
TEST(RaceSimulation, RivalsPassTheTutorialSpringAndFinish) {
  LevelDescription level = DefaultLevel(40, 3);
  // Just ahead of the start line, where the rivals stand through the
  // countdown checking for springs around them, and beside the lanes, so the
  // player's runner, running straight, never takes it and frees them.
  level.tutorialSpring = LevelSpring{{-2.5f, 0, -1.3f}, 0, 30, 1, false};
  level.rivals->useNearbySpringProc = 1;  // every suitable check detours
  for (uint64_t seed : {1u, 2u, 3u}) {
    const RaceOutcome race = SimulateRace(level, seed, PilotSkill::Expert());
    ASSERT_TRUE(race.ended) << seed;
    // Asked separately from ended: the race coming to an end does not by itself show that the
    // rivals got past the pad.
    EXPECT_TRUE(race.everyoneFinished) << "seed " << seed;
  }
}

}  // namespace
