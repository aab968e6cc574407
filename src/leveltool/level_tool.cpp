/*
 * Runs the level author's three commands and turns their results into text and an exit status.
 * RunLevelTool picks the command, Parse splits its arguments into files and option pairs, and the
 * command checks its option values before it does any work. Command-line mistakes go through Fail
 * to `err`, while problems found in levels are printed to `out`; both give the same status.
 * Checking and simulating share the same problem list, and a new level is built, scattered with
 * springs and then saved, in that order.
 */
#include "leveltool/level_tool.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "leveltool/balance_table.h"
#include "leveltool/default_level.h"
#include "leveltool/level_checks.h"
#include "leveltool/level_writer.h"
#include "leveltool/spring_scatter.h"
#include "scene/level_file.h"

namespace {

// Kept apart from status 1, which New returns when saving fails.
constexpr int kBadInput = 2;
// Novice seeds differ from the expert's so the two pilots' own draws are not
// the same sequence, while the race seeds (the game's draws) are shared.
constexpr uint64_t kNoviceSeedMix = 0x9E3779B97F4A7C15ull;

// Accepts `text` only if all of it is one number within [min, max]: "12x" stops at the x, so ptr
// != end and it is refused. The negated comparisons also refuse NaN, which from_chars can read
// into a float. `out` changes only on success, so a caller's default survives a failure.
template <class T>
bool Number(const std::string& text, T min, T max, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !(value >= min) || !(value <= max)) return false;
  out = value;
  return true;
}

struct Options {
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> values;  // option, value
  std::string error;

  // The first match wins when an option is repeated. The pointer refers into `values`, so it holds
  // only while this Options lives unchanged; null means the option was not given.
  const std::string* Value(const std::string& name) const {
    for (const auto& [option, value] : values)
      if (option == name) return &value;
    return nullptr;
  }
};

// Files and "--name value" pairs, in any order; `known` lists the options.
Options Parse(const std::vector<std::string>& args, size_t from, std::initializer_list<std::string> known) {
  Options o;
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a leading "--" marks an option, so an argument such as "-x" is taken as a file.
    if (a.rfind("--", 0) != 0) {
      o.files.push_back(a);
      continue;
    }
    if (std::find(known.begin(), known.end(), a) == known.end()) {
      o.error = "unknown option '" + a + "'";
      return o;
    }
    if (i + 1 >= args.size()) {
      o.error = a + " takes a value";
      return o;
    }
    // The next argument is the value whatever it looks like, and ++i keeps it from being read
    // again as a file or option. "--races --jobs" therefore stores "--jobs" as the value of
    // --races, which Number later refuses.
    o.values.emplace_back(a, args[++i]);
  }
  return o;
}

int Fail(std::ostream& err, const std::string& why) {
  err << "sprung level: " << why << " (see sprung level --help)\n";
  return kBadInput;
}

// Whether `file` reads as a level set (an object with "levels") rather than a level.
bool IsLevelSet(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed or empty text gives a discarded value that is not an object.
  // Such a file counts as a level, and the level loader then reports what is wrong with it.
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  return j.is_object() && j.contains("levels");
}

// A level set's own problems, or else every problem of each level it lists.
std::vector<std::string> SetProblems(const std::string& file) {
  const engine::Result<LevelSet> set = LoadLevelSet(file);
  if (!set) {
    std::vector<std::string> lines;
    // The set's error can hold several lines; splitting them lets Check count each one as a
    // problem.
    std::istringstream joined(set.error());
    for (std::string line; std::getline(joined, line);)
      lines.push_back(line);
    return lines;
  }
  std::vector<std::string> problems;
  for (const std::filesystem::path& level : set->levels)
    for (std::string& line : LevelFileProblems(level))
      problems.push_back(std::move(line));
  return problems;
}

int Check(const Options& o, std::ostream& out) {
  int problems = 0;
  for (const std::string& file : o.files) {
    // A bad file does not stop the loop, so one run reports on every file given.
    const std::vector<std::string> found = IsLevelSet(file) ? SetProblems(file) : LevelFileProblems(file);
    for (const std::string& line : found)
      out << line << "\n";
    if (found.empty()) out << file << ": ok\n";
    problems += static_cast<int>(found.size());
  }
  // The count is reduced to one status, since a process exit status cannot carry large numbers.
  return problems ? kBadInput : 0;
}

int Simulate(const Options& o, std::ostream& out, std::ostream& err) {
  int races = 0, jobs = 1;
  uint64_t seed = 0;
  const std::string* r = o.Value("--races");
  if (!r || !Number(*r, 1, 100000, races)) return Fail(err, "simulate takes --races N, from 1 to 100000");
  if (const std::string* j = o.Value("--jobs"); j && !Number(*j, 1, 256, jobs))
    return Fail(err, "--jobs takes a whole number from 1 to 256");
  // from_chars takes no minus sign for an unsigned type, so "-1" is refused rather than wrapped to
  // a huge seed.
  if (const std::string* s = o.Value("--seed"); s && !Number<uint64_t>(*s, 0, UINT64_MAX, seed))
    return Fail(err, "--seed takes a whole number of 0 or more");
  // Every level is checked before any race: a broken one would only waste the run.
  std::vector<LevelDescription> levels;
  int problems = 0;
  for (const std::string& file : o.files) {
    for (const std::string& line : LevelFileProblems(file)) {
      out << line << "\n";
      ++problems;
    }
    // levels[f] must belong to o.files[f] in the race loop. A file that fails to load adds no
    // entry, but its problem makes the function return before the levels are used.
    if (auto level = LoadLevelFile(file)) levels.push_back(std::move(*level));
  }
  if (problems) return kBadInput;
  for (size_t f = 0; f < o.files.size(); ++f) {
    // Expert requests come first, then novice requests with the same race seeds. With seed 10 and
    // 3 races, entries 0 to 2 are the expert on seeds 10, 11 and 12, and entries 3 to 5 are the
    // novice on those same seeds.
    std::vector<RaceRequest> requests;
    for (int i = 0; i < races; ++i)
      requests.push_back({seed + static_cast<uint64_t>(i), PilotSkill::Expert()});
    for (int i = 0; i < races; ++i) {
      const uint64_t raceSeed = seed + static_cast<uint64_t>(i);
      requests.push_back({raceSeed, PilotSkill::Novice(raceSeed ^ kNoviceSeedMix)});
    }
    const std::vector<RaceOutcome> outcomes = SimulateRaces(levels[f], requests, jobs);
    // The split relies on one outcome per request, in request order; any other order would credit
    // races to the wrong pilot.
    const auto half = outcomes.begin() + races;
    const std::vector<PilotRaces> pilots{{"expert", {outcomes.begin(), half}},
                                         {"novice", {half, outcomes.end()}}};
    PrintBalanceTable(out,
                      o.files[f] + " \"" + levels[f].name + "\": " + std::to_string(levels[f].runnerCount) +
                          " runners, seeds " + std::to_string(seed) + " to " +
                          std::to_string(seed + static_cast<uint64_t>(races) - 1),
                      pilots);
    out.flush();  // a long run shows each level's table as it is done
  }
  return 0;
}

int New(const Options& o, std::ostream& out, std::ostream& err) {
  float length = 0;
  uint64_t seed = 0;
  int runners = 5;
  const std::string* l = o.Value("--length");
  if (!l || !Number(*l, kMinFloorLength, kMaxFloorLength, length))
    return Fail(err, "new takes --length L, the floor's length, from " +
                         std::to_string(int(kMinFloorLength)) + " to " +
                         std::to_string(int(kMaxFloorLength)));
  const std::string* s = o.Value("--seed");
  if (!s || !Number<uint64_t>(*s, 0, UINT64_MAX, seed)) return Fail(err, "new takes --seed S, 0 or more");
  if (const std::string* n = o.Value("--runners"); n && !Number(*n, 2, 10, runners))
    return Fail(err, "--runners takes a whole number from 2 to 10");
  if (o.files.size() != 1) return Fail(err, "new writes one file: give one OUT path");
  const std::filesystem::path path = o.files.front();
  std::error_code ec;
  // SaveLevelFile renames its result over whatever is at the path, so this test is what makes the
  // command refuse an existing file. The error_code form reports a failed query without throwing.
  if (std::filesystem::exists(path, ec)) return Fail(err, path.string() + " exists; new leaves it alone");
  LevelDescription level = DefaultLevel(length, runners);
  if (const std::string* name = o.Value("--name")) level.name = *name;
  const int springs = ScatterSprings(level, seed);
  // Saving checks the generated level before it writes, so this branch covers a level that breaks
  // a rule as well as a disk error.
  if (const engine::Status saved = SaveLevelFile(path, level); !saved) {
    err << "sprung level: " << saved.error() << "\n";
    return 1;
  }
  out << "wrote " << path.string() << ": floor " << length << " long, " << runners << " runners, " << springs
      << " scattered springs\n";
  return 0;
}

}  // namespace

std::string LevelToolUsage() {
  return "usage: sprung level check FILE...   (level files, or level set files)\n"
         "       sprung level simulate FILE... --races N [--jobs J] [--seed S]\n"
         "       sprung level new --length L --seed S [--runners N] [--name NAME] OUT\n"
         "  check     list every problem of each level file, one per line; exit status 2 on any\n"
         "  simulate  play N seeded headless races of each level with the expert and the novice\n"
         "            autopilot, over J worker processes (default 1), and print a balance table\n"
         "  new       write a new playable level: a floor L long, N runners (default 5), springs\n"
         "            scattered from seed S\n";
}

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Fail(err, "give a command: check, simulate or new");
  const std::string& command = args.front();
  // Help that was asked for goes to `out` with status 0, unlike the mistakes reported through
  // Fail. It is recognised only as the first argument.
  if (command == "--help" || command == "-h" || command == "help") {
    out << LevelToolUsage();
    return 0;
  }
  if (command == "check") {
    // With no known options, anything starting with "--" is an error here.
    const Options o = Parse(args, 1, {});
    if (!o.error.empty()) return Fail(err, o.error);
    if (o.files.empty()) return Fail(err, "check takes one or more level files");
    return Check(o, out);
  }
  if (command == "simulate") {
    const Options o = Parse(args, 1, {"--races", "--jobs", "--seed"});
    if (!o.error.empty()) return Fail(err, o.error);
    if (o.files.empty()) return Fail(err, "simulate takes one or more level files");
    return Simulate(o, out, err);
  }
  if (command == "new") {
    const Options o = Parse(args, 1, {"--length", "--seed", "--runners", "--name"});
    if (!o.error.empty()) return Fail(err, o.error);
    return New(o, out, err);
  }
  return Fail(err, "unknown command '" + command + "'");
}
