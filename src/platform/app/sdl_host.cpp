#include "platform/app/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/input/sdl_input.h"

namespace engine {

namespace {

// SDL's stand-ins when there is no display server: they accept windows and contexts but show
// nothing to anyone. (evdev is the dummy video driver with console input.)
bool IsStandInDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// SDL_VIDEODRIVER (read through its hint) may be a comma-separated list of names.
bool DriverRequested(std::string_view driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint) return false;
  std::string_view list(hint);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), driver.size()) == 0)
      return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

std::string SdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// Quits the subsystems it was given when the run ends, however it ends.
struct Subsystems {
  uint32_t flags = 0;
  ~Subsystems() {
    if (flags) SDL_QuitSubSystem(flags);
  }
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct GlContext {
  SDL_GLContext context = nullptr;
  ~GlContext() {
    if (context) SDL_GL_DeleteContext(context);
  }
};

// Shrinks the window, keeping its shape, when the first display's usable area is too small for it
// (a 1280-point-high portrait window on a 1080-line laptop screen). The 0.9 leaves room for the
// title bar, which the usable area does not count. Stand-in drivers get the size asked for, so
// captures are exact.
void FitToDisplay(int& width, int& height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || IsStandInDriver(driver)) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                0.9f * static_cast<float>(usable.h) / static_cast<float>(height)});
  width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
}

// How often a paused window is drawn again.
constexpr int kPausedRedrawMs = 100;

struct LoopState {
  bool minimised = false;
  bool closed = false;
};

// The app's pause reaches the components and the sound alike; repeats (focus lost, then minimised)
// change nothing.
void SetPaused(Engine& engine, bool paused) {
  if (engine.ApplicationPaused() == paused) return;
  AudioBackend& audio = Audio::Of(engine);
  if (paused) audio.PauseAll();
  engine.SetApplicationPaused(paused);
  if (!paused) audio.ResumeAll();
}

// What the host itself makes of an event; the input's share is SdlInput's.
void HandleHostEvent(const SDL_Event& event, Engine& engine, RenderBackend& backend, LoopState& state) {
  switch (event.type) {
    case SDL_QUIT:
      state.closed = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(engine, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(engine, false);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode == SDL_SCANCODE_F1 && !event.key.repeat)
        backend.debugOverlay = !backend.debugOverlay;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          state.minimised = true;
          SetPaused(engine, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          state.minimised = false;
          SetPaused(engine, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(engine, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(engine, false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

WindowedRun RunWindowed(Engine& engine, BackendSet& backends, const WindowOptions& options) {
  WindowedRun run;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    run.error = SdlError("SDL video");
    return run;
  }
  Subsystems video{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
  Subsystems pads;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    pads.flags = SDL_INIT_GAMECONTROLLER;
  } else {
    Log::Warning(SdlError("no gamepad support"));
  }

  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  // Phones keep the game upright; desktop window managers ignore this.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  int width = std::max(options.width, 1);
  int height = std::max(options.height, 1);
  FitToDisplay(width, height);
  const std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    run.error = SdlError("SDL_CreateWindow");
    return run;
  }
  // The API asked for, or core and then ES: a phone-class driver may offer only the latter.
  std::vector<GraphicsApi> tries{options.api.value_or(GraphicsApi::OpenGl33)};
  if (!options.api) tries.push_back(GraphicsApi::OpenGlEs30);
  GlContext gl{nullptr};
  std::string failures;
  for (GraphicsApi api : tries) {
    const bool es = api == GraphicsApi::OpenGlEs30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    gl.context = SDL_GL_CreateContext(window.get());
    if (gl.context) break;
    failures += (failures.empty() ? "" : "; ") + SdlError(GraphicsApiName(api));
  }
  if (!gl.context) {
    run.error = failures;
    return run;
  }
  const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync) Log::Info(SdlError("no vsync, pacing frames by sleeping"));

  // Declared after the context, so it is destroyed while its GL objects can still be deleted.
  std::unique_ptr<RenderBackend> backend = backends.makeRender ? backends.makeRender() : nullptr;
  if (!backend) backend = std::make_unique<NullRenderBackend>();
  const BackendAttachment attached(engine, backends);

  SdlInput input(engine);
  input.ReadWindowSize(SDL_GetWindowID(window.get()));

  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  const uint64_t framePeriod = SDL_GetPerformanceFrequency() / 60;  // without vsync
  uint64_t nextFrame = last;
  LoopState state;
  for (;;) {
    if (engine.QuitRequested()) {
      run.exit = WindowedExit::QuitRequested;
      break;
    }

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      input.Handle(event);
      HandleHostEvent(event, engine, *backend, state);
    }
    if (state.closed) {
      run.exit = WindowedExit::WindowClosed;
      break;
    }
    // Sleeps until an event (handled here, as the poll above would) or the timeout, which only
    // bounds how long a quit requested from elsewhere waits.
    const auto wait = [&](int milliseconds) {
      if (SDL_WaitEventTimeout(&event, milliseconds)) {
        input.Handle(event);
        HandleHostEvent(event, engine, *backend, state);
      }
      last = SDL_GetPerformanceCounter();
    };
    if (state.minimised) {
      wait(250);
      continue;
    }

    if (engine.ApplicationPaused()) {
      // Out of focus or in the background the game stands still, as a player who turned to
      // another window expects; the window is still drawn, a few times a second, so an
      // uncovered window shows the game rather than garbage.
      wait(kPausedRedrawMs);
      if (!engine.ApplicationPaused() || state.minimised || state.closed) continue;
    } else {
      const uint64_t now = SDL_GetPerformanceCounter();
      const float seconds = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
      last = now;
      engine.Step(std::min(seconds, kMaxFrameSeconds));
      ++run.frames;
    }

    int pixelWidth = 0, pixelHeight = 0;
    SDL_GL_GetDrawableSize(window.get(), &pixelWidth, &pixelHeight);
    backend->Draw(engine, pixelWidth, pixelHeight);
    SDL_GL_SwapWindow(window.get());

    if (!vsync) {
      // Sleep to a fixed schedule rather than for what is left of this frame, so SDL_Delay's
      // whole milliseconds and the loop's own cost do not add up to a slower rate.
      const uint64_t after = SDL_GetPerformanceCounter();
      nextFrame = std::max(nextFrame + framePeriod, after);
      if (nextFrame > after)
        SDL_Delay(static_cast<uint32_t>(static_cast<double>(nextFrame - after) * 1000.0 / ticksPerSecond));
    }
  }
  return run;
}

bool DisplayAvailable() {
  // Without a display server named in the environment SDL would only probe
  // and fall back to a stand-in driver; the probe itself prints errors
  // (Wayland's, about XDG_RUNTIME_DIR) that a headless run should not show.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const bool named = (requested && *requested) || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!named) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real =
      driver && SDL_GetNumVideoDisplays() > 0 && (!IsStandInDriver(driver) || DriverRequested(driver));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

}  // namespace engine
