/*
 * Runs the windowed host for real, on SDL's offscreen driver, and checks how it reacts to events,
 * time and failures. A recording render backend notes the state of each drawn frame and then calls
 * the test's script, which pushes SDL events or asks the engine to quit. Because the script runs
 * inside Draw, its effects are looked for in the frame after. The tests then compare the recorded
 * frames with the result that RunWindowed returns.
 */
#include "platform/app/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/recording_audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/game_controller.h"
#include "support/windowed_test_support.h"

namespace engine::testing {
namespace {

using test_support::KeepGlDriverMapped;
using test_support::ScopedEnv;

// Takes the event by value because SDL_PushEvent wants a non-const pointer; SDL copies the event
// into its queue, so the local may go. A result of 1 means it was queued, while 0 means it was
// filtered out and a negative value is an error. A failed assertion leaves only this function, and
// the calling script carries on.
void Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
void PushType(uint32_t type) {
  SDL_Event e{};
  e.type = type;
  Push(e);
}
void PushWindow(uint8_t what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  Push(e);
}
// The repeat flag is what sets a key held down apart from a new press; no key-up is ever pushed.
void PushKey(SDL_Scancode code, bool repeat) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  Push(e);
}

// What each drawn frame looked like from the backend's side.
struct DrawnFrame {
  int width = 0, height = 0;
  // The size the engine reports, kept beside the one handed to Draw so that a test can see both
  // change in the same frame.
  Vector2 screen{0, 0};
  bool overlay = false;
  bool paused = false;
  float unscaledDelta = 0;
  int64_t gameFrame = 0;  // frames the engine has stepped
};

class RecordingBackend final : public RenderBackend {
 public:
  // frame counts from 1; runs after the frame is recorded, so what it pushes shows next frame.
  std::function<void(int frame)> script;
  // Not owned, and used without a null check, so it must be set before the first Draw and outlive
  // the backend.
  std::vector<DrawnFrame>* frames = nullptr;

  void Draw(Engine& engine, int width, int height) override {
    frames->push_back({width, height, Screen::Of(engine).Size(), debugOverlay, engine.ApplicationPaused(),
                       engine.GetTime().unscaledDeltaTime, engine.GetTime().frameCount});
    // The frame number is the length of the list, so a list reused for a second run must be
    // cleared or the script's count goes on from the old one.
    if (script) script(static_cast<int>(frames->size()));
  }
};

// Keeps each pause callback in order, repeats included, so a change delivered twice would show up
// as an extra entry.
class PauseRecorder final : public Component {
 public:
  explicit PauseRecorder(std::vector<bool>& calls) : calls_(calls) {}
  void OnApplicationPause(bool paused) override { calls_.push_back(paused); }

 private:
  std::vector<bool>& calls_;
};

// The host drawn offscreen: SDL's offscreen driver makes its GL context through EGL, so no display
// server is needed.
class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override { KeepGlDriverMapped(); }
  // Runs the host on the fixture's engine and options. The factory is only stored here; when the
  // host calls it, it notes whether a GL context is already current and then wires a new backend
  // to the shared frame list.
  WindowedRun Run(std::function<void(int frame)> script) {
    BackendSet backends = BackendSet::Null();
    backends.makeRender = [this, script]() -> std::unique_ptr<RenderBackend> {
      contextCurrentAtFactory = SDL_GL_GetCurrentContext() != nullptr;
      auto backend = std::make_unique<RecordingBackend>();
      backend->script = script;
      backend->frames = &frames;
      return backend;
    };
    return RunWindowed(engine, backends, options);
  }

  // Declared ahead of the engine, so it is in place before the engine is built and goes only after
  // the engine is destroyed.
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  WindowOptions options{90, 160, "Sprung test", {}};
  Engine engine;
  std::vector<DrawnFrame> frames;
  bool contextCurrentAtFactory = false;
};

TEST_F(SdlHostTest, ANullBackendRunsUntilTheGameAsksToQuit) {
  int stepped = 0;
  // Counts from the engine's own phase hook, since without a renderer there is no Draw to run a
  // script. The frame that asks to quit is still counted, hence 3.
  engine.AddPhaseHook(FramePhase::Render, [&](float) {
    if (++stepped == 3) engine.RequestQuit();
  });
  BackendSet backends;  // no renderer at all
  const WindowedRun run = RunWindowed(engine, backends, options);
  ASSERT_NE(run.exit, WindowedExit::Failed) << run.error;
  EXPECT_EQ(run.exit, WindowedExit::QuitRequested);
  EXPECT_EQ(run.frames, 3);
  EXPECT_EQ(engine.GetTime().frameCount, 3);
  EXPECT_EQ(GameController::Of(engine).DeviceCount(), 0);  // the host's input devices left with it
}

// Each API asked for is the window context's: what phones run (GL ES 3.0) and desktop GL 3.3 core.
TEST_F(SdlHostTest, TheWindowsContextIsOfTheApiAskedFor) {
  for (GraphicsApi api : {GraphicsApi::OpenGl33, GraphicsApi::OpenGlEs30}) {
    SCOPED_TRACE(GraphicsApiName(api));
    options.api = api;
    frames.clear();  // the script counts this run's frames
    std::string version;
    const WindowedRun run = Run([&](int frame) {
      if (frame != 1) return;
      // The context's own word, not the attribute asked for.
      using GetString = const unsigned char* (*)(unsigned);
      // The function is looked up through SDL in the current context, so the test calls GL without
      // linking to it.
      const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const auto* text =
          getString ? reinterpret_cast<const char*>(getString(0x1F02 /* GL_VERSION */)) : nullptr;
      // An ES context's version string begins with "OpenGL ES", while a desktop one begins with
      // the version number. A missing function or string gives "none", which matches neither
      // expectation and fails the test.
      version = !text ? "none" : std::string_view(text).starts_with("OpenGL ES") ? "es" : "core";
      PushType(SDL_QUIT);
    });
    ASSERT_NE(run.exit, WindowedExit::Failed) << run.error;
    EXPECT_EQ(version, api == GraphicsApi::OpenGlEs30 ? "es" : "core");
  }
}

TEST_F(SdlHostTest, ClosingTheWindowEndsTheRunAndTheDrawableSizeReachesScreenAndBackend) {
  const WindowedRun run = Run([](int frame) {
    // The host's window is reached through the GL context, which is current while Draw runs. Frame
    // 1 is already recorded at 90 by 160, so the new size shows from frame 2.
    if (frame == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 120, 200);
    // The quit event is queued during frame 3 and ends the run before a fourth frame is drawn.
    if (frame == 3) PushType(SDL_QUIT);
  });
  ASSERT_NE(run.exit, WindowedExit::Failed) << run.error;
  EXPECT_EQ(run.exit, WindowedExit::WindowClosed);
  EXPECT_TRUE(contextCurrentAtFactory);
  EXPECT_EQ(run.frames, 3);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].width, 90);
  EXPECT_EQ(frames[0].height, 160);
  EXPECT_EQ(frames[0].screen, Vector2(90, 160));
  for (int i : {1, 2}) {
    EXPECT_EQ(frames[i].width, 120);
    EXPECT_EQ(frames[i].height, 200);
    EXPECT_EQ(frames[i].screen, Vector2(120, 200));
  }
}

TEST_F(SdlHostTest, FramesRunOnMeasuredTimeAndAStallIsClamped) {
  const WindowedRun run = Run([this](int frame) {
    if (frame == 2) SDL_Delay(250);  // a stall: the next frame sees at least 0.25 s pass
    if (frame == 4) engine.RequestQuit();
  });
  ASSERT_NE(run.exit, WindowedExit::Failed) << run.error;
  ASSERT_EQ(frames.size(), 4u);
  // Index 2 is the third frame, the one that follows the delay. Exact equality fits because a
  // clamped step is the limit itself, not a measured value.
  EXPECT_EQ(frames[2].unscaledDelta, kMaxFrameSeconds);
  for (const DrawnFrame& f : frames) {
    EXPECT_GT(f.unscaledDelta, 0);  // measured, not a constant step
    EXPECT_LE(f.unscaledDelta, kMaxFrameSeconds);
  }
}

TEST_F(SdlHostTest, PauseAndResumeFollowTheWindowAndTheAppAndReachTheSound) {
  struct Case {
    const char* name;
    std::function<void()> pause, resume;
    bool sameFrame;  // a minimised window runs no frame until it is restored
  };
  const Case cases[] = {
      {"focus", [] { PushWindow(SDL_WINDOWEVENT_FOCUS_LOST); },
       [] { PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); }, false},
      {"background", [] { PushType(SDL_APP_WILLENTERBACKGROUND); },
       [] { PushType(SDL_APP_DIDENTERFOREGROUND); }, false},
      {"minimised", [] { PushWindow(SDL_WINDOWEVENT_MINIMIZED); },
       [] { PushWindow(SDL_WINDOWEVENT_RESTORED); }, true},
      // Two reasons to pause, two to resume: each change is delivered once.
      {"focus lost, then minimised",
       [] {
         // The first event pauses the game and the second must not report it again. After the
         // restore the focus is still missing, so only the focus gain resumes.
         PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
         PushWindow(SDL_WINDOWEVENT_MINIMIZED);
       },
       [] {
         PushWindow(SDL_WINDOWEVENT_RESTORED);
         PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own engine, so frame counts and pause calls start from nothing.
    Engine local;
    std::vector<bool> calls;
    local.GetScene().CreateObject("recorder").AddComponent<PauseRecorder>(calls);
    std::vector<DrawnFrame> drawn;
    BackendSet backends = BackendSet::Null();
    auto audio = std::make_unique<RecordingAudioBackend>();
    const RecordingAudioBackend& sound = *audio;
    backends.audio = std::move(audio);
    backends.makeRender = [&]() -> std::unique_ptr<RenderBackend> {
      auto backend = std::make_unique<RecordingBackend>();
      backend->frames = &drawn;
      backend->script = [&](int frame) {
        if (frame == 1) c.pause();
        // The script runs only from Draw, so a resume left for frame 3 would never come from a
        // minimised window. Those cases queue both halves in frame 1; the others pause from frame
        // 2 and resume for frame 4.
        if (frame == (c.sameFrame ? 1 : 3)) c.resume();
        if (frame == 4) local.RequestQuit();
      };
      return backend;
    };
    const WindowedRun run = RunWindowed(local, backends, options);
    ASSERT_NE(run.exit, WindowedExit::Failed) << run.error;
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(sound.Events(), (std::vector<AudioEvent>{AudioEvent::PausedAll(), AudioEvent::ResumedAll()}));
    ASSERT_EQ(drawn.size(), 4u);
    // When both halves are handled between frames 1 and 2, no drawn frame is paused, though the
    // component and the sound still get both calls.
    const std::vector<bool> expected = c.sameFrame ? std::vector<bool>{false, false, false, false}
                                                   : std::vector<bool>{false, true, true, false};
    // While paused the window is drawn but the game stands still.
    const std::vector<int64_t> stepped =
        c.sameFrame ? std::vector<int64_t>{1, 2, 3, 4} : std::vector<int64_t>{1, 1, 1, 2};
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].paused, expected[i]) << "frame " << i + 1;
      EXPECT_EQ(drawn[i].gameFrame, stepped[i]) << "frame " << i + 1;
    }
    // The run counts stepped frames, not drawn ones: the focus case draws 4 but reports 2.
    EXPECT_EQ(run.frames, stepped.back());
  }
}

TEST_F(SdlHostTest, F1TogglesTheDebugOverlayAndKeyRepeatDoesNot) {
  const WindowedRun run = Run([this](int frame) {
    // Each press shows one frame later: on in frame 2, still on in frame 3 after the repeat, off
    // in frame 4.
    if (frame == 1) PushKey(SDL_SCANCODE_F1, false);
    if (frame == 2) PushKey(SDL_SCANCODE_F1, true);
    if (frame == 3) PushKey(SDL_SCANCODE_F1, false);
    if (frame == 4) engine.RequestQuit();
  });
  ASSERT_NE(run.exit, WindowedExit::Failed) << run.error;
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_FALSE(frames[0].overlay);
  EXPECT_TRUE(frames[1].overlay);
  EXPECT_TRUE(frames[2].overlay);
  EXPECT_FALSE(frames[3].overlay);
}

TEST_F(SdlHostTest, NoWindowOrContextIsAnErrorWithSdlsReasonAndNoFrame) {
  struct Case {
    const char* driver;
    const char* why;
  };
  const Case cases[] = {
      {"dummy", "a driver without GL"},
      {"no-such-driver", "a driver SDL does not have"},
  };
  for (const Case& c : cases) {
    // Overrides the fixture's offscreen setting for this pass of the loop.
    ScopedEnv env("SDL_VIDEODRIVER", c.driver);
    Engine local;
    // Stays false only if the host gives up before it asks for a renderer.
    bool made = false;
    BackendSet backends = BackendSet::Null();
    backends.makeRender = [&]() -> std::unique_ptr<RenderBackend> {
      made = true;
      return nullptr;
    };
    const WindowedRun run = RunWindowed(local, backends, options);
    EXPECT_EQ(run.exit, WindowedExit::Failed) << c.why;
    EXPECT_NE(run.error.find(": "), std::string::npos) << run.error;
    // The text after the first ": " must not be empty. An error of "ab: " has size 4 and the
    // separator at 2, so 4 > 4 fails, while one more character passes.
    EXPECT_GT(run.error.size(), run.error.find(": ") + 2) << "SDL's message is missing: " << run.error;
    EXPECT_FALSE(made) << c.why;
    EXPECT_EQ(local.GetTime().frameCount, 0) << c.why;
  }
}

TEST(SdlDisplay, StandInDriversCountOnlyWhenAskedForByName) {
  {
    // The inner block ends this setting before the second half of the test changes the same
    // variable.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    EXPECT_TRUE(DisplayAvailable());
  }
  // With such a device the answer would depend on the machine. The skip leaves the test here,
  // after the first half has been checked.
  if (std::filesystem::exists("/dev/dri"))
    GTEST_SKIP() << "a console display may be reachable through KMSDRM";
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv x("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  // SDL itself falls back to the offscreen driver here, which shows nothing to anyone.
  EXPECT_FALSE(DisplayAvailable());
}

}  // namespace
}  // namespace engine::testing
