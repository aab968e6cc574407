/*
 * Plays the built-in levels with no window and no race. A runner component hears each load, ends
 * that level at once and asks for the next, so the loop is driven by channels while the headless
 * host merely steps the engine. It ends when the runner requests a quit or the frame budget is
 * spent.
 */
#include "app/level_loop.h"

#include "app/level_loop_runner.h"
#include "platform/app/headless_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "scene/builtin_levels.h"
#include "scene/main_scene.h"

namespace {

constexpr int kBuiltinLevelCount = 5;
// Generous: a load takes two frames and the runner waits one more.
constexpr int64_t kFramesPerLevel = 60;

std::unique_ptr<engine::PreferenceStore> OpenPrefs(const CommandLine& options) {
  const std::filesystem::path path =
      options.prefsPath.empty() ? engine::DefaultPreferencePath() : std::filesystem::path(options.prefsPath);
  if (path.empty()) {
    engine::Log::Warning("no data directory (HOME is not set): progress is kept for this run only");
    return std::make_unique<engine::MemoryPreferenceStore>();
  }
  return std::make_unique<engine::FilePreferenceStore>(path);
}

}  // namespace

int RunLevelLoop(const CommandLine& options, std::ostream& out) {
  // Declared before the engine so that it is destroyed after it: the scene's runner keeps pointers
  // into these assets.
  GameAssets assets;
  AddBuiltinLevels(assets, kBuiltinLevelCount, {0, 1});

  engine::Engine engine(engine::EngineSettings{.seed = options.seed});
  engine.SetPrefs(OpenPrefs(options));
  BuildMainScene(engine, assets);

  auto& runner = engine.GetScene().CreateObject("Level Loop Runner").AddComponent<LevelLoopRunner>();
  runner.currentLevel = &assets.currentLevel;
  runner.levelsPlayed = &assets.levelsPlayed;
  runner.raceEnd = &assets.raceEnd;
  runner.requestNextLevel = &assets.requestNextLevel;
  runner.levelsToPlay = options.levels;
  runner.out = &out;
  assets.requestLevel.AddListener(&runner, &LevelLoopRunner::OnLevelRequested);
  assets.onLevelLoaded.AddListener(&runner, &LevelLoopRunner::OnLevelLoaded);

  // The budget grows with the levels asked for: 3 levels get 180 frames. Running out of it without
  // a quit request is what counts as a stall.
  const engine::HeadlessRun run = engine::RunHeadless(engine, kFramesPerLevel * options.levels);
  if (!run.quitRequested) {
    engine::Log::Error("the level loop stalled after " + std::to_string(runner.LevelsLoaded()) + " of " +
                       std::to_string(options.levels) + " levels");
    return 1;
  }
  return 0;
}
