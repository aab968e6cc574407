// Costs of the engine core's per-frame paths: a frame over many components,
// raising a channel, and the routine phase.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/shared/shared.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void FixedUpdate() override { angle += time().deltaTime; }
  void Update() override { transform().SetLocalEulerAngles({0, angle, 0}); }
  void LateUpdate() override { benchmark::DoNotOptimize(transform().Position()); }
};

class Waiter : public engine::Component {
 public:
  void Start() override { StartRoutine(Loop()); }
  engine::Routine Loop() {
    for (;;)
      co_await engine::NextFrame();
  }
};

// One frame of a scene of `n` objects, each with an updating component, a
// child, and a routine resumed every frame.
void BM_Frame(benchmark::State& state) {
  engine::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::GameObject& go = engine.GetScene().CreateObject("runner");
    go.AddComponent<Spinner>();
    go.AddComponent<Waiter>();
    go.CreateChild("body").transform().SetLocalPosition({0, 1, 0});
  }
  engine.StepFrames(3, 1.0f / 60.0f);
  const int64_t before = bench::AllocationCount();
  for (auto _ : state)
    engine.Step(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame)->Arg(10)->Arg(100)->Arg(1000);

struct Listener {
  int heard = 0;
  void Hear(int v) { heard += v; }
};

// Raising a channel with `n` listeners; the raise must not allocate.
void BM_ChannelRaise(benchmark::State& state) {
  engine::IntChannel channel("bench");
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  for (Listener& l : listeners)
    channel.AddListener(&l, &Listener::Hear);
  const int64_t before = bench::AllocationCount();
  for (auto _ : state)
    channel.Raise(1);
  state.counters["allocs_per_raise"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(listeners.front().heard);
}
BENCHMARK(BM_ChannelRaise)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
