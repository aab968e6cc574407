// Navmesh build time for each shipped level, and the cost of agents running on one.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "allocation_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/ai_destination_setter.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scene/level_template.h"
#include "scene/main_scene.h"

namespace {

void BM_NavmeshScan(benchmark::State& state) {
  const std::filesystem::path set =
      std::filesystem::path(SPRUNG_BENCH_ASSETS_DIR) / "levels" / "level_set.json";
  const engine::Result<LevelSet> levels = LoadLevelSet(set);
  const auto index = static_cast<size_t>(state.range(0));
  if (!levels.ok() || index >= levels->levels.size()) {
    state.SkipWithError("no such shipped level");
    return;
  }
  const engine::Result<LevelDescription> level = LoadLevelFile(levels->levels[index]);
  if (!level.ok()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  GameAssets assets;
  RaceTemplates templates(assets);
  engine::Engine engine;
  BuildMainScene(engine, assets);  // sets the walkable layers the game uses
  auto source = MakeLevelTemplate(*level, assets, templates);
  engine.GetScene().Instantiate(*source);
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  for (auto _ : state)
    nav.Scan();
  state.SetLabel(level->name);
  state.counters["polygons"] = static_cast<double>(nav.PolygonCount());
}
BENCHMARK(BM_NavmeshScan)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Nine agents running down a 10 x 400 floor towards one far target, as the
// rivals of a full race do: the per-frame cost of their planning, steering
// and ground checks, and their heap allocations per frame.
void BM_NineAgentsRunning(benchmark::State& state) {
  engine::Engine engine;
  constexpr int kGround = 8;
  engine::GameObject& floor = engine.GetScene().CreateObject("Floor");
  floor.SetLayer(kGround);
  floor.transform().SetPosition({0, -0.5f, 200});
  floor.AddComponent<engine::BoxCollider>().size = {10, 1, 400};
  engine::GameObject& target = engine.GetScene().CreateObject("Target");
  target.transform().SetPosition({0, 1, 395});
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  nav.walkableLayers = engine::LayerMask::Of({kGround});
  engine.Step(1.0f / 60);
  nav.Scan();
  for (int i = 0; i < 9; ++i) {
    engine::GameObject& rival = engine.GetScene().CreateObject("Rival");
    rival.transform().SetPosition({-4.0f + static_cast<float>(i), 1, 0});
    auto& body = rival.AddComponent<engine::Rigidbody>();
    body.constraints = engine::RigidbodyConstraints::FreezeRotation;
    auto& capsule = rival.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 2;
    auto& agent = rival.AddComponent<engine::NavMeshAgent>();
    agent.maxSpeed = 5;
    rival.AddComponent<engine::AIDestinationSetter>().target = &target;
  }
  for (int i = 0; i < 60; ++i)
    engine.Step(1.0f / 60);  // up to speed

  const int64_t before = bench::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_NineAgentsRunning)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
