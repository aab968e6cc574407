// What the navigation mesh budget of level files guards against: the rivals' navmesh build
// over ever longer tracks, up to the budget's edge and beyond it (a track the level file
// checks refuse), so the figures show where the build stops being a small part of a load.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"
#include "scene/level_geometry.h"
#include "scene/level_template.h"
#include "scene/main_scene.h"
#include "scene/race_templates.h"

namespace {

// A plain track `floorLength` long, 9 wide at its widest, with its ending springs.
LevelDescription LongTrack(float floorLength) {
  LevelDescription d;
  d.name = "Long";
  d.runnerCount = 4;
  d.track.FloorLength = floorLength;
  d.track.EndingPlatformOffset = 0.4f;
  d.track.floorWidth = 8;
  d.track.sideWallHeight = kWallStopsAThrow;
  d.track.startingPlatformLength = 6;
  d.track.startingPlatformWidth = 8;
  d.track.endingPlatformLength = 10;
  d.track.endingPlatformWidth = 9;
  d.midSpawnPos = {0, 0, -3};
  d.endingSpawnPos = {0, 0, floorLength + 6};
  d.finishLine = {floorLength + 1, {9, 4, 1.2f}};
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f})
    d.springs.push_back({{x, 0, floorLength - 0.3f}, 0, 40, 1, true});
  return d;
}

void BM_NavmeshScanOfALongTrack(benchmark::State& state) {
  const LevelDescription level = LongTrack(static_cast<float>(state.range(0)));
  GameAssets assets;
  RaceTemplates templates(assets);
  engine::Engine engine;
  BuildMainScene(engine, assets);  // the walkable layers the game uses
  auto source = MakeLevelTemplate(level, assets, templates);
  engine.GetScene().Instantiate(*source);  // scans once as the level is made
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  for (auto _ : state) {
    nav.Cache().ClearMemory();  // a cold build each time
    nav.Scan();
  }
  const engine::NavGrid grid = NavGridOf(level.track);
  state.counters["cells"] = grid.cells;
  state.counters["cell_size"] = grid.cellSize;
  state.counters["accepted"] = grid.coarsened ? 0 : 1;
  state.counters["polygons"] = static_cast<double>(nav.PolygonCount());
}
BENCHMARK(BM_NavmeshScanOfALongTrack)
    ->Arg(100)
    ->Arg(539)
    ->Arg(800)
    ->Arg(1650)
    ->Arg(3200)
    ->Arg(9000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
