/*
 * Writes a level to a folder under the system's temporary directory, steps a game on it until the
 * race is on, and times the frames that follow. BenchRaceOptions comes first and yields the
 * options; StartBenchRace turns them into a running session, and MeasureRaceFrames steps that
 * session and fills the benchmark's counters. The folders made are listed in one static object
 * whose destructor deletes them at normal exit, so the paths in the options hold until then.
 */
#include "bench_race.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/screen.h"
#include "platform/physics/physics.h"

namespace {

// The folders this process wrote, removed when it ends.
struct BenchFolders {
  std::vector<std::filesystem::path> made;
  ~BenchFolders() {
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    for (const std::filesystem::path& dir : made)
      std::filesystem::remove_all(dir, ignored);
  }
};
BenchFolders benchFolders;

std::filesystem::path WriteLevelSet(int runners, int length) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      // One folder per process: two benchmark runs side by side must not share a progress file.
      ("sprung-game-bench-" + std::to_string(::getpid()) + "-" + std::to_string(runners) + "-" +
       std::to_string(length));
  // create_directories returns true only when it made the folder, so a second call with the same
  // arguments rewrites the files without listing the folder twice, and a folder that already
  // existed is not deleted at exit.
  if (std::filesystem::create_directories(dir)) benchFolders.made.push_back(dir);
  // In the rate below, a 400 unit track gives 19000 / 16816, about 1.13, so 0.35 stands; a 3200
  // unit track gives 19000 / 128816, about 0.147. The two terms cross near 1337 units.
  const float end = static_cast<float>(length);
  // The shipped scenery density, thinned on tracks so long that its cubes would
  // pass what a level file may ask for (40 wide, 20.4 beyond the floor).
  const double sceneryRate = std::min(0.35, 19000.0 / (40.0 * (length + 20.4)));
  std::ostringstream springs;
  // Five springs at x = -4, -2, 0, 2 and 4, at z = 399.7 on a 400 unit track. The comma goes
  // before each entry but the first, as JSON allows no trailing one.
  for (int i = 0; i < 5; ++i) {
    springs << (i ? ", " : "") << R"({"position": [)" << (i - 2) * 2 << ", 0, " << end - 0.3f
            << R"(], "maxJumpAngle": 40, "isEndingSpring": true})";
  }
  std::ofstream(dir / "level.json") << R"({
    "name": "Bench", "runnerCount": )"
                                    << runners << R"(, "centerPlayerOnStartLane": true,
    "track": {"floorLength": )" << length
                                    << R"(, "endingPlatformOffset": 0.4, "floorWidth": 10,
              "sideWallHeight": 2.5, "startingPlatformLength": 6, "startingPlatformWidth": 10,
              "endingPlatformLength": 14, "endingPlatformWidth": 10, "emissionAreaRate": )"
                                    << sceneryRate << R"(},
    "midSpawnPos": [0, 0, -3], "endingSpawnPos": [0, 0, )"
                                    << end + 10 << R"(],
    "finishLine": {"z": )" << end + 1
                                    << R"(, "size": [10, 4, 1.2]},
    "springs": [)" << springs.str() << "]}";
  std::ofstream(dir / "set.json") << R"({"levels": ["level.json"]})";
  return dir / "set.json";
}

}  // namespace

CommandLine BenchRaceOptions(int runners, int floorLength) {
  CommandLine options;
  const std::filesystem::path set = WriteLevelSet(runners, floorLength);
  options.levelSetPath = set.string();
  options.prefsPath = (set.parent_path() / "prefs.json").string();
  return options;
}

namespace bench {

std::unique_ptr<GameSession> StartBenchRace(const CommandLine& options, std::ostream& out,
                                            std::string& error) {
  // A file that does not exist is no error here: remove then just returns false.
  std::filesystem::remove(options.prefsPath);
  auto created = GameSession::Create(options, out);
  if (!created) {
    error = created.error();
    return nullptr;
  }
  std::unique_ptr<GameSession> game = std::move(*created);
  // Stepped here rather than by the headless host, but as unseen as there.
  engine::Screen::Of(game->engine()).SetShown(false);
  bool racing = false;
  const engine::ListenerKey key = game->assets().raceStart.AddListener([&] { racing = true; });
  while (!racing)
    game->Step();
  // The listener writes to a local variable by reference and the session outlives this function,
  // so it has to go before the return.
  game->assets().raceStart.RemoveListener(key);
  for (int i = 0; i < 120; ++i)
    game->Step();  // warm-up inside the race
  return game;
}

void MeasureRaceFrames(benchmark::State& state, GameSession& game) {
  engine::Engine& engine = game.engine();
  engine::SetPhysicsCostTracking(engine, true);
  const int64_t allocationsBefore = AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    game.Step();
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const engine::PhysicsCost cost = engine::GetPhysicsCost(engine);
  engine::SetPhysicsCostTracking(engine, false);

  const auto perFrame = [&](double v) { return v / static_cast<double>(frames); };
  // The right side of an assignment is evaluated first, so the allocations made by adding this
  // counter to the map are not in the figure.
  state.counters["allocs_per_frame"] = perFrame(static_cast<double>(AllocationCount() - allocationsBefore));
  // Simulated seconds per second of CPU: Google Benchmark divides a rate by the CPU time.
  state.counters["sim_seconds_per_cpu_second"] = benchmark::Counter(
      static_cast<double>(frames) * GameSession::kFrameSeconds, benchmark::Counter::kIsRate);
  state.counters["bullet_step_share"] = cost.stepSeconds / seconds;
  state.counters["queries_share"] = cost.querySeconds / seconds;
  // The remainder, so the three shares add up to 1: a 2 s loop with 0.5 s of stepping and 0.3 s of
  // queries gives 0.25, 0.15 and 0.6.
  state.counters["own_code_share"] = (seconds - cost.stepSeconds - cost.querySeconds) / seconds;
  state.counters["queries_per_frame"] = perFrame(static_cast<double>(cost.queries));
}

}  // namespace bench
