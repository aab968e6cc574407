// Navmesh build time for each shipped level.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"
#include "scene/level_template.h"
#include "scene/main_scene.h"

namespace {

void BM_NavmeshScan(benchmark::State& state) {
  const std::filesystem::path set = std::filesystem::path(SPRUNG_BENCH_ASSETS_DIR) / "levels" / "level_set.json";
  const Result<LevelSet> levels = LoadLevelSet(set);
  const auto index = static_cast<size_t>(state.range(0));
  if (!levels.ok() || index >= levels.value->levels.size()) {
    state.SkipWithError("no such shipped level");
    return;
  }
  const Result<LevelDescription> level = LoadLevelFile(levels.value->levels[index]);
  if (!level.ok()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  GameAssets assets;
  RaceTemplates templates(assets);
  engine::Engine engine;
  BuildMainScene(engine, assets);  // sets the walkable layers the game uses
  auto source = MakeLevelTemplate(*level.value, assets, templates);
  engine.GetScene().Instantiate(*source);
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  for (auto _ : state) nav.Scan();
  state.SetLabel(level.value->name);
  state.counters["polygons"] = static_cast<double>(nav.PolygonCount());
}
BENCHMARK(BM_NavmeshScan)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
