#pragma once
// One game, built and ready to step: the level set loaded, the main scene
// built and the reporter writing, played by the autopilot (headless runs,
// screenshots, their tests and the benchmarks) or by a person through the
// on-screen stick, the keyboard, a gamepad and the pointer. Every run of the
// app is this same scenario.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/command_line.h"
#include "app/race_reporter.h"
#include "platform/app/backend_set.h"
#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/prefs/preference_store.h"
#include "scene/game_assets.h"
#include "scene/level_description.h"
#include "scene/main_scene.h"
#include "scene/race_templates.h"

class GameSession {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  enum class Player { Autopilot, Person };

  // Fails with the one-line reason when the level set is refused. The screen
  // is the options' window size from the start, so the scene's camera is built
  // for its shape. The session keeps `backends` and attaches them to its engine
  // before the scene is built, so components that load clips or start services
  // while they are made reach the real ones; a host run on this session takes
  // backends() again.
  static engine::Result<std::unique_ptr<GameSession>> Create(
      const CommandLine& options, std::ostream& out, Player player = Player::Autopilot,
      engine::BackendSet backends = engine::BackendSet::Null());
  // The same game on levels already read (a level being authored, or one
  // simulated many times), none of them a tutorial level, keeping progress in
  // `prefs` instead of a file. The options' level set and prefs path are not
  // read.
  static engine::Result<std::unique_ptr<GameSession>> Create(
      const CommandLine& options, std::ostream& out, const std::vector<LevelDescription>& levels,
      std::unique_ptr<engine::PreferenceStore> prefs, Player player = Player::Autopilot,
      engine::BackendSet backends = engine::BackendSet::Null());

  engine::Engine& engine() { return *engine_; }
  engine::BackendSet& backends() { return backends_; }
  GameAssets& assets() { return *assets_; }
  RaceReporter& report() { return *report_; }
  // Null when a person plays.
  Autopilot* pilot() { return pilot_; }
  const MainScene& scene() const { return scene_; }
  void Step() { engine_->Step(kFrameSeconds); }
  // World units from the start line to the finish line of the level at that
  // index of the level set; 0 for an index outside it.
  float RaceDistance(int levelIndex) const;

 private:
  GameSession() = default;
  void Build(const CommandLine& options, std::ostream& out, Player player, engine::BackendSet backends,
             std::unique_ptr<engine::PreferenceStore> prefs, const std::filesystem::path& assetsDir);
  // A level's template, race distance and maze exit, at the end of the set.
  void AddLevel(const LevelDescription& level);
  // Adds every level of the set file and its tutorial levels; the one-line reason when the set or
  // one of its levels is refused.
  std::string LoadLevels(const std::filesystem::path& setPath);

  // Declaration order is teardown order in reverse: the engine (and so the
  // scene) goes before the templates and assets its components point at and
  // the backends it was attached to; the attachment goes before the engine.
  std::unique_ptr<GameAssets> assets_;
  std::unique_ptr<RaceTemplates> templates_;
  engine::BackendSet backends_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::BackendAttachment> attached_;
  MainScene scene_;
  std::vector<float> raceDistances_;  // per level of the set
  // Per level of the set: where the autopilot steers through the level's maze, if it has one.
  std::vector<std::optional<engine::Vector3>> mazeExits_;
  Autopilot* pilot_ = nullptr;
  RaceReporter* report_ = nullptr;
};
