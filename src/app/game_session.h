#pragma once
// One game, built and ready to step: the level set loaded, the main scene
// built and the reporter writing, played by the autopilot (headless runs,
// screenshots, their tests and the benchmarks) or by a person through the
// on-screen stick, the keyboard, a gamepad and the pointer. Every run of the
// app is this same scenario.

#include <memory>
#include <ostream>
#include <string>

#include "app/autopilot.h"
#include "app/command_line.h"
#include "app/race_reporter.h"
#include "platform/core/engine.h"
#include "scene/game_assets.h"
#include "scene/main_scene.h"
#include "scene/race_templates.h"

class GameSession {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  enum class Player { Autopilot, Person };

  // Null, with the one-line reason in `error`, when the level set is refused.
  // The screen is the options' window size from the start, so the scene's
  // camera is built for its shape.
  static std::unique_ptr<GameSession> Create(const CommandLine& options, std::ostream& out,
                                             std::string& error, Player player = Player::Autopilot);

  engine::Engine& engine() { return *engine_; }
  GameAssets& assets() { return *assets_; }
  RaceReporter& report() { return *report_; }
  // Null when a person plays.
  Autopilot* pilot() { return pilot_; }
  const MainScene& scene() const { return scene_; }
  void Step() { engine_->Step(kFrameSeconds); }

 private:
  GameSession() = default;

  // Declaration order is teardown order in reverse: the engine (and so the
  // scene) goes before the templates and assets its components point at.
  std::unique_ptr<GameAssets> assets_;
  std::unique_ptr<RaceTemplates> templates_;
  std::unique_ptr<engine::Engine> engine_;
  MainScene scene_;
  Autopilot* pilot_ = nullptr;
  RaceReporter* report_ = nullptr;
};
