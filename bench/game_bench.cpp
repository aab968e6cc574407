// Headless simulation speed of one race with 10 runners (nine rivals running
// under their agents towards the ending springs), its heap allocations per
// frame, and where the frame's time goes; then the same per-frame figures for
// 2 to 10 runners on tracks of 50 to 3200 units (the longest a level file may
// have; the rivals' navigation mesh covers the longer ones in tiles), which
// should grow with the runners and stay flat with the length.

#include <benchmark/benchmark.h>

#include <sstream>

#include "bench_race.h"

namespace {

void BM_HeadlessRace10Runners(benchmark::State& state) {
  std::ostringstream out;
  std::string error;
  auto game = bench::StartBenchRace(BenchRaceOptions(), out, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::MeasureRaceFrames(state, *game);
}
BENCHMARK(BM_HeadlessRace10Runners)->Iterations(3000);

// Arguments: runners, track length in units. Four seconds of racing each,
// starting two seconds into the race: the shortest track is still being run.
void BM_RaceScaling(benchmark::State& state) {
  std::ostringstream out;
  std::string error;
  const auto runners = static_cast<int>(state.range(0));
  const auto length = static_cast<int>(state.range(1));
  auto game = bench::StartBenchRace(BenchRaceOptions(runners, length), out, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::MeasureRaceFrames(state, *game);
}
BENCHMARK(BM_RaceScaling)
    ->ArgsProduct({{2, 4, 6, 8, 10}, {50, 100, 200, 400, 800, 1600, 2400, 3200}})
    ->ArgNames({"runners", "length"})
    ->Iterations(240);

}  // namespace
