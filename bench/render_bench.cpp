// The whole game drawn offscreen at 1080 x 1920 during a 10-runner race, on
// whatever GL the machine has (llvmpipe here): frames per second with every
// frame finished, and the main thread's CPU time per frame spent in the
// engine's step and in the renderer's Draw call (which includes the GL
// driver's command submission, while llvmpipe rasterises on its own threads). es:1 draws through a
// GL ES 3.0 context, as phones do.

#include <benchmark/benchmark.h>

#include <ctime>
#include <sstream>
#include <vector>

#include "allocation_counter.h"
#include "bench_race.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RenderedRace10Runners(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto api = state.range(2) == 1 ? engine::GraphicsApi::OpenGlEs30 : engine::GraphicsApi::OpenGl33;
  auto madeContext = engine::OffscreenContext::Create(width, height, api);
  if (!madeContext) {
    state.SkipWithError(madeContext.error().c_str());
    return;
  }
  auto madeBackend = engine::MakeGlRenderBackend();
  if (!madeBackend) {
    state.SkipWithError(madeBackend.error().c_str());
    return;
  }
  const std::unique_ptr<engine::OffscreenContext> context = std::move(*madeContext);
  const std::unique_ptr<engine::RenderBackend> backend = std::move(*madeBackend);
  std::string error;
  CommandLine options = BenchRaceOptions();
  options.windowWidth = width;
  options.windowHeight = height;
  std::ostringstream out;
  auto game = bench::StartBenchRace(options, out, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) {  // buffers grown, shaders compiled
    game->Step();
    backend->Draw(game->engine(), width, height);
  }
  context->Finish();

  double stepCpu = 0, drawCpu = 0;
  int64_t frames = 0;
  const int64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    game->Step();
    const double t1 = ThreadCpuSeconds();
    backend->Draw(game->engine(), width, height);
    const double t2 = ThreadCpuSeconds();
    context->Finish();
    stepCpu += t1 - t0;
    drawCpu += t2 - t1;
    ++frames;
  }
  const auto n = static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["step_cpu_ms"] = stepCpu / n * 1e3;
  state.counters["draw_call_cpu_ms"] = drawCpu / n * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / n;
  state.SetLabel(context->Description());
}
// Real time: the frame rate is what a player sees, GPU (llvmpipe threads) included.
BENCHMARK(BM_RenderedRace10Runners)
    ->ArgNames({"width", "height", "es"})
    ->Args({1080, 1920, 0})
    ->Args({720, 1280, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
