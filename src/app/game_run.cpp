#include "app/game_run.h"

#include <iostream>

#include "app/headless_game.h"
#include "platform/app/headless_host.h"
#include "platform/core/log.h"

namespace {
// A level that has not ended after this long has stalled.
constexpr int64_t kFramesPerLevel = 120 * 60;
}  // namespace

int RunGame(const CommandLine& options, std::ostream& out) {
  std::string error;
  std::unique_ptr<HeadlessGame> game = HeadlessGame::Create(options, out, error);
  if (!game) {
    std::cerr << "sprung: " << error << "\n";
    return 2;
  }
  RaceReporter& report = game->report();
  engine::Engine& engine = game->engine();
  // The run ends with the last level's race, every runner in, as the
  // autopilot would go on to the next level.
  game->pilot().onRaceOver.Add([&] {
    if (report.LevelsEnded() >= options.levels) engine.RequestQuit();
  });
  const engine::HeadlessRun run =
      engine::RunHeadless(engine, kFramesPerLevel * options.levels, HeadlessGame::kFrameSeconds);
  report.PrintSummary();
  if (!run.quitRequested) {
    engine::Log::Error("the run stalled after " + std::to_string(report.LevelsEnded()) + " of " +
                       std::to_string(options.levels) + " levels");
    return 1;
  }
  return 0;
}
