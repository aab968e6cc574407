#include "app/game_run.h"

#include <filesystem>
#include <iostream>

#include "app/autopilot.h"
#include "app/race_reporter.h"
#include "platform/app/headless_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/game_controller.h"
#include "platform/prefs/preference_store.h"
#include "scene/level_template.h"
#include "scene/main_scene.h"

namespace {

// A level that has not ended after this long has stalled.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int64_t kFramesPerLevel = 120 * 60;

std::filesystem::path LevelSetPath(const CommandLine& options) {
  if (!options.levelSetPath.empty()) return options.levelSetPath;
  return std::filesystem::path(SPRUNG_ASSETS_DIR) / "levels" / "level_set.json";
}

std::unique_ptr<engine::PreferenceStore> OpenPrefs(const CommandLine& options) {
  const std::filesystem::path path =
      options.prefsPath.empty() ? engine::DefaultPreferencePath() : std::filesystem::path(options.prefsPath);
  if (path.empty()) {
    engine::Log::Warning("no data directory (HOME is not set): progress is kept for this run only");
    return std::make_unique<engine::MemoryPreferenceStore>();
  }
  return std::make_unique<engine::FilePreferenceStore>(path);
}

// Loads every level of the set into the assets; returns the one-line reason
// when the set or one of its levels is refused.
std::string LoadLevels(const std::filesystem::path& setPath, GameAssets& assets,
                       const RaceTemplates& templates) {
  const Result<LevelSet> set = LoadLevelSet(setPath);
  if (!set.ok()) return set.error;
  for (const std::filesystem::path& file : set.value->levels) {
    const Result<LevelDescription> level = LoadLevelFile(file);
    if (!level.ok()) return level.error;
    assets.levelTemplates.push_back(MakeLevelTemplate(*level.value, assets, templates));
    assets.levelSet.Add(assets.levelTemplates.back().get());
  }
  for (int index : set.value->tutorialLevels)
    assets.tutorialLevels.Add(index);
  return {};
}

// The app's own bindings: the autopilot plays, the reporter prints.
void BindPlayers(GameAssets& a, Autopilot& pilot, RaceReporter& report) {
  a.showTutorial.AddListener(&pilot, &Autopilot::OnPromptShown);
  a.raceStart.AddListener(&pilot, &Autopilot::OnRaceStart);
  a.raceEnd.AddListener(&pilot, &Autopilot::OnRaceEnd);

  a.onLevelLoaded.AddListener(&report, &RaceReporter::OnLevelLoaded);
  a.raceSetup.AddListener(&report, &RaceReporter::OnRaceSetup);
  a.showTutorial.AddListener(&report, &RaceReporter::OnPromptShown);
  a.hideTutorial.AddListener(&report, &RaceReporter::OnPromptHidden);
  a.showCountdown.AddListener(&report, &RaceReporter::OnCountdown);
  a.raceStart.AddListener(&report, &RaceReporter::OnRaceStart);
  a.runnerFinished.AddListener(&report, &RaceReporter::OnRunnerFinished);
  a.winLevel.AddListener(&report, &RaceReporter::OnWin);
  a.failLevel.AddListener(&report, &RaceReporter::OnFail);
  a.showEndGamePanel.AddListener(&report, &RaceReporter::OnEndPanel);
  a.requestNextLevel.AddListener(&report, &RaceReporter::OnNextLevel);
}

}  // namespace

int RunGame(const CommandLine& options, std::ostream& out) {
  GameAssets assets;
  RaceTemplates templates(assets);
  if (std::string error = LoadLevels(LevelSetPath(options), assets, templates); !error.empty()) {
    std::cerr << "sprung: " << error << "\n";
    return 2;
  }

  engine::Engine engine(engine::EngineSettings{.seed = options.seed});
  engine.SetPrefs(OpenPrefs(options));
  engine::VirtualStick& stick =
      engine::GameController::Of(engine).AddDevice<engine::VirtualStick>("autopilot");
  // The players bind before the scene, so each line is printed before the
  // scene's own listeners act on the moment it reports.
  engine::GameObject& players = engine.GetScene().CreateObject("Headless Players");
  auto& pilot = players.AddComponent<Autopilot>();
  pilot.stick = &stick;
  auto& report = players.AddComponent<RaceReporter>();
  report.assets = &assets;
  report.out = &out;
  BindPlayers(assets, pilot, report);
  MainScene scene = BuildMainScene(engine, assets);
  pilot.nextLevelButtons = {scene.winNextButton, scene.loseNextButton};
  assets.showEndGamePanel.AddListener([&] {
    if (report.LevelsEnded() >= options.levels) engine.RequestQuit();
  });

  const engine::HeadlessRun run =
      engine::RunHeadless(engine, kFramesPerLevel * options.levels, kFrameSeconds);
  report.PrintSummary();
  if (!run.quitRequested) {
    engine::Log::Error("the run stalled after " + std::to_string(report.LevelsEnded()) + " of " +
                       std::to_string(options.levels) + " levels");
    return 1;
  }
  return 0;
}
