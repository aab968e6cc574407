// A whole level load, from the request to the level-loaded signal.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "scene/builtin_levels.h"
#include "scene/main_scene.h"

namespace {

void BM_LevelLoad(benchmark::State& state) {
  GameAssets assets;
  AddBuiltinLevels(assets, 5, {0, 1});
  engine::Engine engine;
  MainScene scene = BuildMainScene(engine, assets);
  int loads = 0;
  assets.onLevelLoaded.AddListener([&] { ++loads; });
  engine.StepFrames(3, 1.0f / 60.0f);
  for (auto _ : state) {
    // The count is taken before the request, so a load that completes inside NextLevelRaise is
    // noticed too. Otherwise frames are stepped until the listener fires, and those frames are
    // part of the measured time.
    const int before = loads;
    scene.levelManager->NextLevelRaise();
    while (loads == before)
      engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_LevelLoad);

}  // namespace
