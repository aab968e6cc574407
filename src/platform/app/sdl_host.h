#pragma once
// Drives an engine in a window: an SDL window with a GL 3.3 core context, the frame loop paced by
// the display's refresh (vsync), and SDL's events turned into input, pauses and quits.
//
// The backend set (backend_set.h) is attached to the engine for the run. Its renderer is made once
// the GL context is current and destroyed before the context; a set without one draws nothing.
//
// One frame: every pending event goes to the input (see platform/input/sdl_input.h) and to the
// host's own handling below; then Engine::Step with the real time since the previous frame (SDL's
// performance counter), at most kMaxFrameSeconds so a stall (a debugger, a window drag, a slow
// load) costs one long frame instead of a burst of catch-up; then the backend draws into the
// window's framebuffer at its drawable size in pixels; then the buffers swap.
//
// Handled by the host:
//   - window close (SDL_QUIT) ends the loop: WindowedExit::WindowClosed;
//   - Engine::RequestQuit ends it after the frame that asked: WindowedExit::QuitRequested;
//   - minimised, focus lost or the app sent to the background: SetApplicationPaused(true) and the
//     audio backend's PauseAll; restored, focus gained or back in the foreground:
//     SetApplicationPaused(false) and ResumeAll. Only changes count: losing focus and then being
//     minimised pauses once. While paused the game stands still: no Engine::Step runs, so no
//     game time passes and nobody races on. An unminimised paused window is still drawn, every
//     100 ms or at the next event; a minimised one is not drawn at all (nothing would be seen).
//     The first frame after a pause starts from a fresh clock rather than a clamped stall;
//   - F1 toggles the backend's debugOverlay (gizmos).
// The Pointer's screen is the drawable size, from the start and after every resize.
//
// SDL's video, events and game-controller subsystems are taken for the run and given back at the
// end (SDL counts them, so a caller that initialised SDL itself keeps it). Gamepad support
// missing is not an error; no window or no GL context is: the result says why, with SDL's
// message, and the caller can fall back to the headless host. A display without vsync gets the
// loop paced to 60 frames a second by sleeping instead.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/backend_set.h"
#include "platform/core/engine.h"
#include "platform/render/graphics_api.h"

namespace engine {

struct WindowOptions {
  // Window size in points; portrait 9:16 like the phones the game is made for. A display too
  // small for it gets a smaller window of the same shape.
  int width = 720;
  int height = 1280;
  std::string title = "Sprung";
  // The GL of the window's context. Unset: GL 3.3 core, and GL ES 3.0 when core cannot be made.
  std::optional<GraphicsApi> api;
};

enum class WindowedExit {
  QuitRequested,  // the game asked (Engine::RequestQuit)
  WindowClosed,   // the user closed the window (SDL_QUIT)
  Failed,         // no window or GL context could be made; see WindowedRun::error
};

struct WindowedRun {
  WindowedExit exit = WindowedExit::Failed;
  int64_t frames = 0;  // frames stepped (and drawn); a paused window's redraws do not count
  std::string error;   // for Failed: what could not be made, and SDL's reason
};

// The longest frame time handed to Engine::Step, in seconds.
inline constexpr float kMaxFrameSeconds = 0.1f;

WindowedRun RunWindowed(Engine& engine, BackendSet& backends, const WindowOptions& options = {});

// Whether a window can be shown to someone: SDL's video starts and its driver is a real one.
// With no X or Wayland display SDL falls back to its offscreen or dummy driver, which draws
// nowhere: that counts as no display, unless SDL_VIDEODRIVER names that driver explicitly (tests
// and captures run the windowed host offscreen on purpose). Neither DISPLAY nor WAYLAND_DISPLAY
// set, and no SDL_VIDEODRIVER: no display, without asking SDL (a console's KMS/DRM display
// needs SDL_VIDEODRIVER=kmsdrm).
bool DisplayAvailable();

}  // namespace engine
