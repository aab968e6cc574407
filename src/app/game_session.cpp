#include "app/game_session.h"

#include <filesystem>
#include <string>

#include "app/asset_paths.h"
#include "app/headless_limits.h"
#include "app/stick_overlay.h"
#include "app/unsaved_progress_notice.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/game_controller.h"
#include "platform/input/on_screen_stick.h"
#include "platform/input/pointer.h"
#include "platform/nav/navigation_system.h"
#include "platform/prefs/preferences.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/ui_system.h"
#include "scene/game_sprites.h"
#include "scene/level_template.h"

namespace {

// A progress file that exists but cannot be read refuses the run: starting over would
// overwrite progress the player still has.
engine::Result<std::unique_ptr<engine::PreferenceStore>> OpenPrefs(const CommandLine& options) {
  using R = engine::Result<std::unique_ptr<engine::PreferenceStore>>;
  const std::filesystem::path path =
      options.prefsPath.empty() ? engine::DefaultPreferencePath() : std::filesystem::path(options.prefsPath);
  if (path.empty()) {
    engine::Log::Warning("no data directory (HOME is not set): progress is kept for this run only");
    return R::Ok(std::make_unique<engine::MemoryPreferenceStore>());
  }
  auto store = engine::FilePreferenceStore::Open(path);
  if (!store) return R::Fail(store.error());
  return R::Ok(std::move(*store));
}

// The reporter prints every moment of the road.
void BindReporter(GameAssets& a, RaceReporter& report) {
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
  a.playerReleasedSpring.AddListener(&report, &RaceReporter::OnPlayerReleasedSpring);
  a.playerLanded.AddListener(&report, &RaceReporter::OnPlayerLanded);
}

// The launch tutorial's moments, from the tutorial itself (it lives in the main scene).
void BindTutorialReporter(LaunchTutorial& tutorial, RaceReporter& report) {
  tutorial.onArrowShown.Add(&report, &RaceReporter::OnTutorialArrowShown);
  tutorial.onFrozenForSlide.Add(&report, &RaceReporter::OnTutorialFrozen);
  tutorial.onSlid.Add(&report, &RaceReporter::OnTutorialSlid);
  tutorial.onReleasePrompt.Add(&report, &RaceReporter::OnTutorialReleasePrompt);
  tutorial.onResumed.Add(&report, &RaceReporter::OnTutorialResumed);
}

// The autopilot plays; its race-over moment is the reporter's.
void BindAutopilot(GameAssets& a, Autopilot& pilot, RaceReporter& report) {
  a.showTutorial.AddListener(&pilot, &Autopilot::OnPromptShown);
  a.raceStart.AddListener(&pilot, &Autopilot::OnRaceStart);
  a.raceEnd.AddListener(&pilot, &Autopilot::OnRaceEnd);
  a.playerLockedOnSpring.AddListener(&pilot, &Autopilot::OnLockedOnSpring);
  pilot.onRaceOver.Add(&report, &RaceReporter::OnRaceOver);
}

// The assets folder a run reads: the one found, or else the build's source tree (whose absence
// then shows as the sprites' and sounds' own load errors).
std::filesystem::path AssetsDir(const engine::Result<AssetFolder>& found) {
  return found ? found->dir : std::filesystem::path(SPRUNG_ASSETS_DIR);
}

}  // namespace

float GameSession::RaceDistance(int levelIndex) const {
  if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= raceDistances_.size()) return 0;
  return raceDistances_[static_cast<size_t>(levelIndex)];
}

void GameSession::AddLevel(const LevelDescription& level) {
  assets_->levelTemplates.push_back(MakeLevelTemplate(level, *assets_, *templates_));
  raceDistances_.push_back(level.finishLine.z - level.midSpawnPos.z);
  mazeExits_.push_back(level.maze ? std::optional(level.maze->ExitPoint()) : std::nullopt);
  assets_->levelSet.Add(assets_->levelTemplates.back().get());
}

std::string GameSession::LoadLevels(const std::filesystem::path& setPath) {
  const engine::Result<LevelSet> set = LoadLevelSet(setPath);
  if (!set.ok()) return set.error();
  for (const std::filesystem::path& file : set->levels) {
    const engine::Result<LevelDescription> level = LoadLevelFile(file);
    if (!level.ok()) return level.error();
    AddLevel(*level);
  }
  for (int index : set->tutorialLevels)
    assets_->tutorialLevels.Add(index);
  return {};
}

engine::Result<std::unique_ptr<GameSession>> GameSession::Create(const CommandLine& options,
                                                                 std::ostream& out, Player player,
                                                                 engine::BackendSet backends) {
  using Created = engine::Result<std::unique_ptr<GameSession>>;
  std::unique_ptr<GameSession> game(new GameSession());
  game->assets_ = std::make_unique<GameAssets>();
  game->templates_ = std::make_unique<RaceTemplates>(*game->assets_);
  const engine::Result<AssetFolder> found = FindAssets(ProcessAssetSearch(options.assetsPath));
  // A level set of the player's own needs no assets folder to be named; the shipped one does.
  if (options.levelSetPath.empty() && !found) return Created::Fail(found.error());
  const std::filesystem::path setPath = options.levelSetPath.empty()
                                            ? found->dir / kAssetsLevelSet
                                            : std::filesystem::path(options.levelSetPath);
  if (const std::string refused = game->LoadLevels(setPath); !refused.empty()) return Created::Fail(refused);

  auto prefs = OpenPrefs(options);
  if (!prefs) return Created::Fail(prefs.error());
  game->Build(options, out, player, std::move(backends), std::move(*prefs), AssetsDir(found));
  return Created::Ok(std::move(game));
}

engine::Result<std::unique_ptr<GameSession>> GameSession::Create(
    const CommandLine& options, std::ostream& out, const std::vector<LevelDescription>& levels,
    std::unique_ptr<engine::PreferenceStore> prefs, Player player, engine::BackendSet backends) {
  using Created = engine::Result<std::unique_ptr<GameSession>>;
  if (levels.empty()) return Created::Fail("no level to play");
  std::unique_ptr<GameSession> game(new GameSession());
  game->assets_ = std::make_unique<GameAssets>();
  game->templates_ = std::make_unique<RaceTemplates>(*game->assets_);
  for (const LevelDescription& level : levels)
    game->AddLevel(level);
  game->Build(options, out, player, std::move(backends), std::move(prefs),
              AssetsDir(FindAssets(ProcessAssetSearch(options.assetsPath))));
  return Created::Ok(std::move(game));
}

void GameSession::Build(const CommandLine& options, std::ostream& out, Player player,
                        engine::BackendSet backends, std::unique_ptr<engine::PreferenceStore> prefs,
                        const std::filesystem::path& assetsDir) {
  GameSession* game = this;
  game->backends_ = std::move(backends);
  game->engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.seed = options.seed});
  engine::Engine& engine = *game->engine_;
  game->attached_ = std::make_unique<engine::BackendAttachment>(engine, game->backends_);
  engine.System<engine::Preferences>().SetStore(std::move(prefs));
  // Levels played in an earlier run load the navigation mesh built then.
  engine::NavigationSystem::Active(engine).Cache().SetDirectory(engine::DefaultNavMeshCacheDirectory());
  engine::Screen::Of(engine).SetSize(options.windowWidth, options.windowHeight);
  // The sprites and sounds sit with the levels in the assets folder the run found (installed or in
  // the clone); a sound set's clips are only named here and load as the scene is built.
  RegisterGameSprites(engine::SpriteLibrary::Of(engine), assetsDir / "sprites");
  game->assets_->UseSoundFolder(assetsDir / "sounds");
  GameAssets& a = *game->assets_;

  // The players bind before the scene, so each line is printed before the
  // scene's own listeners act on the moment it reports.
  engine::GameObject& players = engine.GetScene().CreateObject("Players");
  game->report_ = &players.AddComponent<RaceReporter>();
  game->report_->assets = &a;
  game->report_->out = &out;
  BindReporter(a, *game->report_);
  if (player == Player::Autopilot) {
    game->pilot_ = &players.AddComponent<Autopilot>();
    game->pilot_->stick = &engine::GameController::Of(engine).AddDevice<engine::VirtualStick>("autopilot");
    game->pilot_->playerRunner = &a.playerRunner;
    game->pilot_->allRunners = &a.allRunners;
    game->pilot_->finishedRunners = &a.finishedRunners;
    BindAutopilot(a, *game->pilot_, *game->report_);
    // Rivals on a long track come in long after the player: the wait grows with it.
    a.onLevelLoaded.AddListener([session = game] {
      session->pilot_->rivalWaitSeconds =
          RivalWaitSeconds(session->RaceDistance(session->assets_->currentLevel.Value()));
      const auto level = static_cast<size_t>(session->assets_->currentLevel.Value());
      session->pilot_->mazeExit =
          level < session->mazeExits_.size() ? session->mazeExits_[level] : std::nullopt;
    });
  } else {
    // A person says the race is over by going on to the next level.
    a.requestNextLevel.AddListener(game->report_, &RaceReporter::OnRaceOver);
  }
  game->scene_ = BuildMainScene(engine, a, MainSceneSettings{.fadeBetweenLevels = true});
  LaunchTutorial& tutorial = *game->scene_.launchTutorial;
  BindTutorialReporter(tutorial, *game->report_);
  if (game->pilot_) {
    game->pilot_->nextLevelButtons = {game->scene_.winNextButton, game->scene_.loseNextButton};
    tutorial.onFrozenForSlide.Add(game->pilot_, &Autopilot::OnSlidePrompt);
    tutorial.onReleasePrompt.Add(game->pilot_, &Autopilot::OnReleasePrompt);
  }
  if (player == Player::Person) {
    auto& stick =
        engine::GameController::Of(engine).AddDevice<engine::OnScreenStick>(engine::Pointer::Of(engine));
    // A press on the end panel's Next or on the settings menu is not a stick. (The prompt's tap
    // area is a button too, but a press that dismisses the prompt may go on to steer.)
    stick.ignoresAt = [&engine, s = &game->scene_](engine::Vector2 p) {
      const engine::UiSystem* ui = engine.FindSystem<engine::UiSystem>();
      const engine::Button* button = ui ? ui->ButtonAt(p) : nullptr;
      return (button && (button == s->winNextButton || button == s->loseNextButton)) ||
             s->settings.gate->TakesPressAt(p);
    };
    AddStickOverlay(*game->scene_.canvas, stick);
  }
  AddUnsavedProgressNotice(*game->scene_.canvas);
}
