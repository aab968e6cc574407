#include "app/game_run.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

#include "app/analytics_report.h"
#include "app/game_session.h"
#include "app/headless_limits.h"
#include "app/service_backends.h"
#include "platform/app/headless_host.h"
#include "platform/app/sdl_host.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/png_writer.h"

namespace {

// The run ended but the progress store could not save what it holds: tried once more,
// then said, with its own exit status so a script can tell it from a stalled run.
int ProgressStatus(GameSession& game, int status) {
  engine::PreferenceStore& prefs = engine::Preferences::Of(game.engine());
  if (!prefs.Unsaved() || prefs.RetrySave()) return status;
  std::cerr << "sprung: progress not saved: " << prefs.UnsavedReason() << "\n";
  return status == 0 ? kExitProgressNotSaved : status;
}

std::unique_ptr<GameSession> Session(const CommandLine& options, std::ostream& out,
                                     GameSession::Player player,
                                     engine::BackendSet backends = engine::BackendSet::Null()) {
  engine::Result<std::unique_ptr<GameSession>> game =
      GameSession::Create(options, out, player, std::move(backends));
  if (!game) {
    std::cerr << "sprung: " << game.error() << "\n";
    return nullptr;
  }
  return std::move(*game);
}

// Ends the run when a level takes longer than its track allows (see
// headless_limits.h), counted in frames so a frozen time scale cannot hold
// it off. The hook lives as long as the watchdog, which must not outlive the
// engine.
class LevelWatchdog {
 public:
  explicit LevelWatchdog(GameSession& game) : game_(game) {
    loaded_ = game.assets().onLevelLoaded.AddListener([this] {
      levelStart_ = game_.engine().GetTime().frameCount;
      limit_ = FramesFor(game_.RaceDistance(game_.assets().currentLevel.Value()));
    });
    hook_ = game.engine().AddPhaseHook(engine::FramePhase::Render, [this](float) {
      if (game_.engine().GetTime().frameCount - levelStart_ <= limit_) return;
      stalled_ = true;
      game_.engine().RequestQuit();
    });
  }
  ~LevelWatchdog() {
    game_.engine().RemovePhaseHook(hook_);
    game_.assets().onLevelLoaded.RemoveListener(loaded_);
  }
  LevelWatchdog(const LevelWatchdog&) = delete;
  LevelWatchdog& operator=(const LevelWatchdog&) = delete;

  bool Stalled() const { return stalled_; }

 private:
  static int64_t FramesFor(float raceDistance) {
    return static_cast<int64_t>(std::ceil(HeadlessLevelSeconds(raceDistance) / GameSession::kFrameSeconds));
  }

  GameSession& game_;
  engine::ListenerKey loaded_{};
  int hook_ = 0;
  int64_t levelStart_ = 0;
  int64_t limit_ = FramesFor(0);  // until the first level is loaded
  bool stalled_ = false;
};

int PlayHeadless(const CommandLine& options, std::ostream& out) {
  std::unique_ptr<GameSession> game =
      Session(options, out, GameSession::Player::Autopilot, MakeServiceBackends(options, RunPlace::Headless));
  if (!game) return 2;
  RaceReporter& report = game->report();
  engine::Engine& engine = game->engine();
  const int levels = HeadlessLevels(options);
  // The run ends with the last level's race, every runner in, as the
  // autopilot would go on to the next level.
  game->pilot()->onRaceOver.Add([&] {
    if (report.LevelsEnded() >= levels) engine.RequestQuit();
  });
  const LevelWatchdog watchdog(*game);
  engine::RunHeadless(engine, game->backends(), std::numeric_limits<int64_t>::max(),
                      GameSession::kFrameSeconds);
  report.PrintSummary();
  if (watchdog.Stalled()) {
    engine::Log::Error("the run stalled after " + std::to_string(report.LevelsEnded()) + " of " +
                       std::to_string(levels) + " levels");
    return ProgressStatus(*game, 1);
  }
  return ProgressStatus(*game, 0);
}

// The GL backend, made once the window's context is current. Without one the
// window stays blank rather than the run failing.
std::unique_ptr<engine::RenderBackend> MakeWindowRenderer() {
  engine::Result<std::unique_ptr<engine::RenderBackend>> backend = engine::MakeGlRenderBackend();
  if (!backend) {
    engine::Log::Error("no renderer: " + backend.error());
    return nullptr;
  }
  return std::move(*backend);
}

// A person plays in a window until it closes (or, with --levels, until they
// go on from the last level). Nothing is lost on closing: progress is
// written through as it changes. The window draws with GL, plays the sounds,
// rumbles a gamepad and records the progression events (service_backends.h).
int PlayInWindow(const CommandLine& options, std::ostream& out, bool& fellBack) {
  engine::BackendSet backends = MakeServiceBackends(options, RunPlace::Window);
  backends.makeRender = MakeWindowRenderer;
  std::unique_ptr<GameSession> game = Session(options, out, GameSession::Player::Person, std::move(backends));
  if (!game) return 2;
  RaceReporter& report = game->report();
  engine::Engine& engine = game->engine();
  if (options.levels > 0) {
    game->assets().requestNextLevel.AddListener([&] {
      if (report.LevelsEnded() >= options.levels) engine.RequestQuit();
    });
  }
  engine::WindowOptions window;
  window.api = options.graphicsApi;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  const engine::WindowedRun run = engine::RunWindowed(engine, game->backends(), window);
  if (run.exit == engine::WindowedExit::Failed) {
    engine::Log::Warning("no window (" + run.error + "): playing headless");
    fellBack = true;
    return 0;
  }
  report.PrintSummary();
  return ProgressStatus(*game, 0);
}

// The autopilot plays up to the moment asked for; that frame is drawn
// offscreen and written out.
int TakeScreenshot(const CommandLine& options, std::ostream& out) {
  std::unique_ptr<GameSession> game = Session(options, out, GameSession::Player::Autopilot);
  if (!game) return 2;
  const int width = options.windowWidth, height = options.windowHeight;
  engine::Result<std::unique_ptr<engine::OffscreenContext>> context = engine::OffscreenContext::Create(
      width, height, options.graphicsApi.value_or(engine::GraphicsApi::OpenGl33));
  // Unasked for, GL ES stands in where desktop GL cannot be had (a phone-class driver).
  if (!context && !options.graphicsApi)
    context = engine::OffscreenContext::Create(width, height, engine::GraphicsApi::OpenGlEs30);
  if (!context) {
    std::cerr << "sprung: cannot render offscreen: " << context.error() << "\n";
    return 1;
  }
  engine::Result<std::unique_ptr<engine::RenderBackend>> backend = engine::MakeGlRenderBackend();
  if (!backend) {
    std::cerr << "sprung: cannot render offscreen: " << backend.error() << "\n";
    return 1;
  }
  const auto frames =
      static_cast<int64_t>(std::ceil(options.screenshotAt / GameSession::kFrameSeconds - 1e-3));
  for (int64_t i = 0; i < frames && !game->engine().QuitRequested(); ++i)
    game->Step();
  (*backend)->Draw(game->engine(), width, height);
  std::vector<uint8_t> rgba;
  (*context)->ReadPixels(rgba);
  if (const engine::Status written = engine::WritePng(options.screenshotPath, width, height, rgba);
      !written) {
    std::cerr << "sprung: " << written.error() << "\n";
    return 1;
  }
  out << "screenshot: " << options.screenshotPath << " (" << width << "x" << height << ", at "
      << game->engine().GetTime().time << " s)\n";
  return 0;
}

// The run's lines are what a script reads: lost ones (a full disk, a closed
// pipe) make the run a failure, said on stderr.
int ReportWritten(std::ostream& out, int status) {
  errno = 0;
  if (out.flush()) return status;
  const int error = errno;
  std::cerr << "sprung: cannot write the race lines"
            << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
  return status == 0 ? 1 : status;
}

int Run(const CommandLine& options, std::ostream& out) {
  if (options.analyticsReport) return PrintAnalyticsReport(options, out);
  if (!options.screenshotPath.empty()) return TakeScreenshot(options, out);
  if (!options.headless) {
    if (!engine::DisplayAvailable()) {
      engine::Log::Info("no display: playing headless");
      return PlayHeadless(options, out);
    }
    bool fellBack = false;
    const int status = PlayInWindow(options, out, fellBack);
    if (!fellBack) return status;
  }
  return PlayHeadless(options, out);
}

}  // namespace

int RunGame(const CommandLine& options, std::ostream& out) {
  return ReportWritten(out, Run(options, out));
}
