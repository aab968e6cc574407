#pragma once
// What draws an engine's scene: the GL backend into the current GL context,
// the null backend nowhere (headless runs).
//
// A host calls Draw once per frame, after the frame's updates, with the size
// in pixels of the framebuffer to fill, and keeps the engine's Screen at that
// size: the main camera's aspect follows the Screen unless the camera
// overrides it.

#include <memory>

#include "platform/math/math.h"

namespace engine {

class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(Engine& engine, int width, int height) = 0;

  // Gizmos are drawn only while the debug overlay is on.
  bool debugOverlay = false;
  // What each frame is cleared to before anything is drawn: a pale sky.
  Color backgroundColor{0.56f, 0.74f, 0.90f, 1};
};

class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(Engine&, int, int) override {}
};

}  // namespace engine
