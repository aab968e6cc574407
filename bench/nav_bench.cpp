// Navmesh scan time for each shipped level, built or from the cache, and the
// cost of agents running on one.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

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

// A shipped level instantiated in a fresh engine with the game's walkable
// layers; null (and the state skipped) when the level cannot be read.
struct ShippedLevel {
  GameAssets assets;
  RaceTemplates templates{assets};
  engine::Engine engine;
  std::string name;
};

std::unique_ptr<ShippedLevel> LoadShippedLevel(benchmark::State& state) {
  const std::filesystem::path set =
      std::filesystem::path(SPRUNG_BENCH_ASSETS_DIR) / "levels" / "level_set.json";
  const engine::Result<LevelSet> levels = LoadLevelSet(set);
  const auto index = static_cast<size_t>(state.range(0));
  if (!levels.ok() || index >= levels->levels.size()) {
    state.SkipWithError("no such shipped level");
    return nullptr;
  }
  const engine::Result<LevelDescription> level = LoadLevelFile(levels->levels[index]);
  if (!level.ok()) {
    state.SkipWithError(level.error().c_str());
    return nullptr;
  }
  auto shipped = std::make_unique<ShippedLevel>();
  BuildMainScene(shipped->engine, shipped->assets);  // sets the walkable layers the game uses
  auto source = MakeLevelTemplate(*level, shipped->assets, shipped->templates);
  shipped->engine.GetScene().Instantiate(*source);
  shipped->name = level->name;
  return shipped;
}

// Where a scan gets its mesh from: built by Recast every time, loaded from
// the run's memory, or read from a cache directory as a new run would.
enum ScanFrom { kBuild, kMemory, kDisk };

void BM_NavmeshScan(benchmark::State& state) {
  auto level = LoadShippedLevel(state);
  if (!level) return;
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(level->engine);
  const auto from = static_cast<ScanFrom>(state.range(1));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sprung-nav-bench";
  if (from == kDisk) {
    nav.Cache().SetDirectory(dir);
    nav.Scan();  // written once
  }
  for (auto _ : state) {
    if (from != kMemory) nav.Cache().ClearMemory();
    nav.Scan();
  }
  static constexpr const char* kFrom[] = {"built", "memory", "disk"};
  state.SetLabel(level->name + ", " + kFrom[from]);
  state.counters["polygons"] = static_cast<double>(nav.PolygonCount());
  if (from == kDisk) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavmeshScan)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {kBuild, kMemory, kDisk}})
    ->Unit(benchmark::kMicrosecond);

// A 10 wide floor of the given length, built in tiles once it is longer than
// one (409.6 m), from Recast, memory or disk: the build grows with the
// length, a tile at a time, and the cached loads stay small.
void BM_NavmeshScanOfATiledFloor(benchmark::State& state) {
  engine::Engine engine;
  const auto length = static_cast<float>(state.range(0));
  engine::GameObject& floor = engine.GetScene().CreateObject("Floor");
  floor.transform().SetPosition({0, -0.5f, length / 2});
  floor.AddComponent<engine::BoxCollider>().size = {10, 1, length};
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  const auto from = static_cast<ScanFrom>(state.range(1));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sprung-nav-tiles-bench";
  if (from == kDisk) nav.Cache().SetDirectory(dir);
  nav.Scan();
  for (auto _ : state) {
    if (from != kMemory) nav.Cache().ClearMemory();
    nav.Scan();
  }
  state.counters["polygons"] = static_cast<double>(nav.PolygonCount());
  if (from == kDisk) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavmeshScanOfATiledFloor)
    ->ArgsProduct({{400, 800, 1600, 3200}, {kBuild, kMemory, kDisk}})
    ->Unit(benchmark::kMicrosecond);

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
  // The box is 1 high and 400 long, so this centre puts its top at y = 0 and spans z from 0 to
  // 400; the target at 395 is still over the floor.
  floor.transform().SetPosition({0, -0.5f, 200});
  floor.AddComponent<engine::BoxCollider>().size = {10, 1, 400};
  engine::GameObject& target = engine.GetScene().CreateObject("Target");
  target.transform().SetPosition({0, 1, 395});
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  nav.walkableLayers = engine::LayerMask::Of({kGround});
  // The floor, the layer mask and one frame come before the scan. The rivals are created after it,
  // so their colliders cannot be part of what it reads.
  engine.Step(1.0f / 60);
  nav.Scan();
  for (int i = 0; i < 9; ++i) {
    engine::GameObject& rival = engine.GetScene().CreateObject("Rival");
    // The x positions run from -4 to 4, one unit apart. Capsules 0.7 wide leave gaps of 0.3, and a
    // height of 2 centred at y = 1 just touches the floor.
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

  // Read after the warm-up, so setup and the first second of running are left out of the figure.
  const int64_t before = bench::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
// The fixed count keeps the rivals running throughout: 60 + 3000 frames are 51 seconds, at most
// 255 units at speed 5, well short of the target 395 away.
BENCHMARK(BM_NineAgentsRunning)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
