// Level loads, from the request to the level-loaded signal, and the game's
// start-up to its first race line, with the navigation mesh built (a level
// never played on this machine) or taken from the cache.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"
#include "scene/builtin_levels.h"
#include "scene/main_scene.h"

namespace {

namespace fs = std::filesystem;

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

// Where a load finds its navigation mesh.
enum MeshFrom { kBuilt, kMemory, kDisk };
constexpr const char* kMeshFrom[] = {"mesh built", "mesh from memory", "mesh from disk"};

fs::path ScratchDir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Options that play the shipped levels on fresh progress in `dir`.
CommandLine ShippedLevels(const fs::path& dir) {
  CommandLine options;
  options.prefsPath = (dir / "prefs.json").string();
  return options;
}

// The shipped levels loaded one after another, as the next-level button
// does, the game's whole frame included. Built: every load is a level never
// seen before (no cache at all); memory: the levels of the run seen before;
// disk: each level met first in this run, but built by an earlier one.
void BM_ShippedLevelLoad(benchmark::State& state) {
  const auto from = static_cast<MeshFrom>(state.range(0));
  const fs::path dir = ScratchDir("sprung-level-load-bench");
  std::ostringstream out;
  auto created = GameSession::Create(ShippedLevels(dir), out, GameSession::Player::Person);
  if (!created) {
    state.SkipWithError(created.error().c_str());
    return;
  }
  GameSession& game = **created;
  engine::NavMeshCache& cache = engine::NavigationSystem::Active(game.engine()).Cache();
  cache.SetDirectory(from == kDisk ? dir / "navmesh" : fs::path());
  int loads = 0;
  game.assets().onLevelLoaded.AddListener([&] { ++loads; });
  const auto loadNext = [&] {
    const int before = loads;
    game.scene().levelManager->NextLevelRaise();
    while (loads == before)
      game.Step();
  };
  while (loads == 0)
    game.Step();
  for (int i = 0; i < 6; ++i)
    loadNext();  // every level seen once: in memory, and on disk when there is a directory

  for (auto _ : state) {
    if (from != kMemory) cache.ClearMemory();
    loadNext();
  }
  state.SetLabel(kMeshFrom[from]);
  fs::remove_all(dir);
}
BENCHMARK(BM_ShippedLevelLoad)->DenseRange(kBuilt, kDisk)->Unit(benchmark::kMillisecond);

// A new run of the game on the shipped levels, from making the session to its
// first race line (the first level loaded). Built: the first run on this
// machine, with an empty cache directory; disk: any later run.
void BM_StartUpToFirstRaceLine(benchmark::State& state) {
  const auto from = static_cast<MeshFrom>(state.range(0));
  const fs::path dir = ScratchDir("sprung-start-up-bench");
  const std::string cacheHome = (dir / "cache").string();
  const char* previous = std::getenv("XDG_CACHE_HOME");
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(dir / "prefs.json");
    if (from == kBuilt) fs::remove_all(cacheHome);
    std::ostringstream out;
    state.ResumeTiming();
    auto created = GameSession::Create(ShippedLevels(dir), out);
    if (!created) {
      state.SkipWithError(created.error().c_str());
      break;
    }
    while (out.tellp() == 0)
      (*created)->Step();
    state.PauseTiming();
    created->reset();  // the run's end is not part of its start-up
    state.ResumeTiming();
  }
  if (previous) {
    ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
  state.SetLabel(kMeshFrom[from]);
  fs::remove_all(dir);
}
BENCHMARK(BM_StartUpToFirstRaceLine)->Arg(kBuilt)->Arg(kDisk)->Unit(benchmark::kMillisecond);

}  // namespace
