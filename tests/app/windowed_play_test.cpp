// A person plays a level in a window: real SDL events (a click on the start
// prompt, the up arrow held, a press and release on each spring, a drag on the
// launch tutorial's frozen "SLIDE" prompt and a lift on "RELEASE TO JUMP", a
// click on the end panel's button) go through the windowed host, SDL's
// offscreen driver and the GL renderer, as they would from a desktop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "platform/app/sdl_host.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/ui/rect_transform.h"
#include "support/fresh_progress.h"
#include "support/windowed_test_support.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// How long a finger rests on a spring before lifting, in real seconds: frames
// here come as fast as the offscreen driver draws them.
constexpr double kHoldSeconds = 0.3;

void PushMouse(uint32_t type, engine::Vector2 pixelsYUp) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(pixelsYUp.x);
  e.button.y = kHeight - static_cast<int>(pixelsYUp.y);
  SDL_PushEvent(&e);
}

void PushDrag(engine::Vector2 pixelsYUp) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(pixelsYUp.x);
  e.motion.y = kHeight - static_cast<int>(pixelsYUp.y);
  SDL_PushEvent(&e);
}

void PushKey(uint32_t type, SDL_Scancode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  SDL_PushEvent(&e);
}

// What a person does, one step per frame: each moment queues its events for
// the host to poll at the start of the next frame.
class ScriptedPerson {
 public:
  explicit ScriptedPerson(GameSession& game) : game_(game) {
    GameAssets& a = game.assets();
    a.showTutorial.AddListener([this] { tapAt_ = Centre(); });
    a.playerLockedOnSpring.AddListener([this] { springFrames_ = 1; });
    a.requestNextLevel.AddListener([this] { game_.engine().RequestQuit(); });
  }

  void Frame() {
    if (!running_) {
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);  // held for the whole level
      running_ = true;
    }
    if (releaseTap_) {
      PushMouse(SDL_MOUSEBUTTONUP, *releaseTap_);
      releaseTap_.reset();
    } else if (tapAt_) {
      PushMouse(SDL_MOUSEBUTTONDOWN, *tapAt_);
      releaseTap_ = tapAt_;
      tapAt_.reset();
    }
    // On a spring: press, hold while the runner snaps on, lift to launch; or
    // do what the tutorial's prompt on the screen says.
    const double now = game_.engine().GetTime().unscaledTime;
    if (springFrames_ == 1) {
      PushMouse(SDL_MOUSEBUTTONDOWN, Centre());
      pressedAt_ = now;
      dragX_ = 0;
      springFrames_ = 2;
    } else if (springFrames_ == 2) {
      const std::string prompt = Prompt();
      if (prompt == "SLIDE") {
        dragX_ += 4;
        PushDrag(Centre() + engine::Vector2(dragX_, 0));
      } else if (prompt == "RELEASE TO JUMP" ||
                 (game_.engine().TimeScale() > 0 && now - pressedAt_ >= kHoldSeconds)) {
        PushMouse(SDL_MOUSEBUTTONUP, Centre() + engine::Vector2(dragX_, 0));
        springFrames_ = 0;
      }
    }
    // The end panel: once everyone is in, click its button.
    const GameAssets& a = game_.assets();
    for (engine::Button* button : {game_.scene().winNextButton, game_.scene().loseNextButton}) {
      if (clicked_ || !button->gameObject().ActiveInHierarchy()) continue;
      if (a.finishedRunners.Count() < a.allRunners.Count()) continue;
      tapAt_ = button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
      clicked_ = true;
    }
  }

 private:
  engine::Vector2 Centre() const { return engine::Screen::Of(game_.engine()).Size() * 0.5f; }
  // The prompt panel's text while it is up, as a person reads it.
  std::string Prompt() const {
    const Velmora::Widgets::TutorialManager* panel = game_.scene().tutorialPanel;
    if (!panel->IsShown() || !panel->label) return {};
    return panel->label->text;
  }

  GameSession& game_;
  bool running_ = false;
  bool clicked_ = false;
  int springFrames_ = 0;  // 1: to press, 2: held
  double pressedAt_ = 0;
  float dragX_ = 0;
  std::optional<engine::Vector2> tapAt_;
  std::optional<engine::Vector2> releaseTap_;
};

TEST(WindowedPlay, APersonFinishesTheFirstLevelWithMouseAndKeyboard) {
  test_support::KeepGlDriverMapped();
  test_support::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  CommandLine options;
  options.windowWidth = kWidth;
  options.windowHeight = kHeight;
  const FreshProgress progress("windowed");
  options.prefsPath = progress.Path();
  std::ostringstream out;
  bool drawn = false;
  engine::BackendSet backends = engine::BackendSet::Null();
  backends.makeRender = [&]() -> std::unique_ptr<engine::RenderBackend> {
    auto backend = engine::MakeGlRenderBackend();
    drawn = backend.ok();
    return backend ? std::move(*backend) : nullptr;
  };
  auto created = GameSession::Create(options, out, GameSession::Player::Person, std::move(backends));
  ASSERT_TRUE(created) << created.error();
  std::unique_ptr<GameSession> game = std::move(*created);
  ASSERT_EQ(game->pilot(), nullptr);

  ScriptedPerson person(*game);
  game->engine().AddPhaseHook(engine::FramePhase::Input, [&](float) {
    person.Frame();
    // A stuck script fails instead of running for ever; the level takes 15 s. Real time: a game
    // frozen by the tutorial's prompt stops game time.
    if (game->engine().GetTime().unscaledTime > 60) game->engine().RequestQuit();
  });
  const engine::WindowedRun run =
      engine::RunWindowed(game->engine(), game->backends(), {kWidth, kHeight, "Sprung test", {}});
  ASSERT_NE(run.exit, engine::WindowedExit::Failed) << run.error;
  EXPECT_TRUE(drawn);

  const std::string lines = out.str();
  EXPECT_NE(lines.find("prompt hidden"), std::string::npos) << lines;
  // The tutorial spring froze the game, the drag counted as the slide, the release prompt came
  // while the finger was down, and the lift launched the runner.
  const size_t frozen = lines.find("tutorial: frozen for the slide");
  const size_t slid = lines.find("tutorial: slid");
  const size_t prompt = lines.find("tutorial: release prompt");
  const size_t launch = lines.find("launch from 'Tutorial Spring'");
  ASSERT_NE(frozen, std::string::npos) << lines;
  EXPECT_LT(frozen, slid) << lines;
  EXPECT_LT(slid, prompt) << lines;
  EXPECT_NE(prompt, std::string::npos) << lines;
  EXPECT_LT(prompt, launch) << lines;
  EXPECT_NE(launch, std::string::npos) << lines;
  EXPECT_EQ(game->engine().TimeScale(), 1);
  EXPECT_NE(lines.find("finish 1: player"), std::string::npos) << lines;
  EXPECT_NE(lines.find("every runner finished"), std::string::npos) << lines;
  EXPECT_NE(lines.find("next level"), std::string::npos) << lines;
  std::filesystem::remove(options.prefsPath);
}

}  // namespace
