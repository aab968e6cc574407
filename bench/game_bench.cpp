// Headless simulation speed of one race with 10 runners (nine rivals running
// under their agents towards the ending springs), and heap allocations per
// frame while it runs.

#include <benchmark/benchmark.h>

#include <sstream>

#include "allocation_counter.h"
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
      static_cast<double>(frames) * GameSession::kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRace10Runners)->Iterations(3000);

}  // namespace
