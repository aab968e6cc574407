#pragma once
// One headless game, built and ready to step: the level set loaded, the main
// scene built, the autopilot playing and the reporter writing. The app, its
// end-to-end test and the benchmark all run this same scenario.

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

class HeadlessGame {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // Null, with the one-line reason in `error`, when the level set is refused.
  static std::unique_ptr<HeadlessGame> Create(const CommandLine& options, std::ostream& out,
                                              std::string& error);

  engine::Engine& engine() { return *engine_; }
  GameAssets& assets() { return *assets_; }
  RaceReporter& report() { return *report_; }
  Autopilot& pilot() { return *pilot_; }
  const MainScene& scene() const { return scene_; }
  void Step() { engine_->Step(kFrameSeconds); }

 private:
  HeadlessGame() = default;

  // Declaration order is teardown order in reverse: the engine (and so the
  // scene) goes before the templates and assets its components point at.
  std::unique_ptr<GameAssets> assets_;
  std::unique_ptr<RaceTemplates> templates_;
  std::unique_ptr<engine::Engine> engine_;
  MainScene scene_;
  Autopilot* pilot_ = nullptr;
  RaceReporter* report_ = nullptr;
};
