// Headless simulation speed of one race with 10 runners (nine rivals running
// under their agents towards the ending springs), and heap allocations per
// frame while it runs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "allocation_counter.h"
#include "app/headless_game.h"

namespace {

// A long level for 10 runners, so the race is still on while it is measured.
std::filesystem::path WriteLevelSet() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sprung-game-bench";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "level.json") << R"({
    "name": "Bench", "runnerCount": 10, "centerPlayerOnStartLane": true,
    "track": {"floorLength": 400, "endingPlatformOffset": 0.4, "floorWidth": 10, "sideWallHeight": 2.5,
              "startingPlatformLength": 6, "startingPlatformWidth": 10,
              "endingPlatformLength": 14, "endingPlatformWidth": 10},
    "midSpawnPos": [0, 0, -3], "endingSpawnPos": [0, 0, 410],
    "finishLine": {"z": 401, "size": [10, 4, 1.2]},
    "springs": [
      {"position": [-4, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [-2, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [0, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [2, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [4, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true}]})";
  std::ofstream(dir / "set.json") << R"({"levels": ["level.json"]})";
  return dir / "set.json";
}

void BM_HeadlessRace10Runners(benchmark::State& state) {
  CommandLine options;
  options.levelSetPath = WriteLevelSet().string();
  options.prefsPath = (std::filesystem::temp_directory_path() / "sprung-game-bench" / "prefs.json").string();
  std::filesystem::remove(options.prefsPath);
  std::ostringstream out;
  std::string error;
  auto game = HeadlessGame::Create(options, out, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  bool racing = false;
  game->assets().raceStart.AddListener([&] { racing = true; });
  while (!racing)
    game->Step();
  for (int i = 0; i < 120; ++i)
    game->Step();  // warm-up inside the race

  const int64_t before = bench::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    game->Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  // Simulated seconds per second of CPU: Google Benchmark divides a rate by the CPU time.
  state.counters["sim_seconds_per_cpu_second"] = benchmark::Counter(
      static_cast<double>(frames) * HeadlessGame::kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRace10Runners)->Iterations(3000);

}  // namespace
