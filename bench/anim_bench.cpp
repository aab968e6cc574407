// Costs of the animators of a race on their own: runners' bodies with the run blend moving every
// frame, as a runner's speed moves it, either unseen (a headless run: states, times and
// behaviours go on, no pose is written) or shown (every pose written).

#include <benchmark/benchmark.h>

#include <cmath>

#include "allocation_counter.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "scene/runner_body.h"

namespace {

constexpr engine::AnimatorParameterId kRunBlend{"runBlend"};
constexpr engine::AnimatorParameterId kRun{"run"};
constexpr float kFrame = 1.0f / 60.0f;

// Sets the run blend after the animators ran, as the runners' animation controllers do.
class RunBlendDriver : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  float phase = 0;
  void LateUpdate() override {
    phase += time().deltaTime;
    animator->SetFloat(kRunBlend, 0.5f + 0.5f * std::sin(phase));
  }
};

// One frame of `range(0)` running runners' animators, shown when `range(1)` is 1.
void BM_RunnerAnimators(benchmark::State& state) {
  const int runners = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::Screen::Of(engine).SetShown(state.range(1) != 0);
  for (int i = 0; i < runners; ++i) {
    engine::GameObject& root = engine.GetScene().CreateObject("runner");
    BuildRunnerBody(root);
    engine::Animator* animator = root.GetComponent<engine::Animator>();
    RunBlendDriver& driver = root.AddComponent<RunBlendDriver>();
    driver.animator = animator;
    driver.phase = 0.1f * static_cast<float>(i);
    animator->SetTrigger(kRun);
  }
  // Past the first entries and the fade into the run.
  engine.StepFrames(30, kFrame);
  const int64_t before = bench::AllocationCount();
  for (auto _ : state)
    engine.Step(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * runners);
}
BENCHMARK(BM_RunnerAnimators)->Args({10, 0})->Args({10, 1})->Args({100, 0});

}  // namespace
