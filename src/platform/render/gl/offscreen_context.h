#pragma once
// A GL 3.3 core or GL ES 3.0 context with no window and no display server (EGL surfaceless), drawing into a
// framebuffer object of a fixed size: for tests, screenshots and headless captures.
//
// Create makes the context current on the calling thread with its framebuffer bound, so a
// RenderBackend's Draw fills it. The framebuffer has an RGBA8 colour and a 24-bit depth buffer.
// Pixels read back are top-down rows of RGBA bytes (the first row is the top of the image),
// the layout PNG files and most image tools expect, unlike GL's bottom-up rows.
//
// Failure (no EGL, no surfaceless platform, no context of the asked API, an incomplete framebuffer) is
// reported as a failed result with the reason, never by throwing or aborting, so callers can skip.
// One context per thread at a time; destroying it releases the context and leaves no context
// current. The EGL display stays initialised for the rest of the process (other contexts may
// share it).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/graphics_api.h"

namespace engine {

class OffscreenContext {
 public:
  // width and height in pixels, at least 1 each. The context is never null on success.
  static Result<std::unique_ptr<OffscreenContext>> Create(int width, int height,
                                                          GraphicsApi api = GraphicsApi::OpenGl33);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Makes the context current again and binds its framebuffer (after another context was used).
  void MakeCurrent();

  // Waits for drawing to finish and reads the whole framebuffer: Width() * Height() * 4 bytes,
  // top-down rows. `rgba` is resized, so a kept vector reads without allocating again.
  void ReadPixels(std::vector<uint8_t>& rgba);

  // Waits until everything drawn so far is in the framebuffer (glFinish): a frame's end for
  // whoever times frames without reading them back.
  void Finish();

  // The renderer's own description of the context ("4.5 (Core Profile) Mesa ... llvmpipe").
  const std::string& Description() const { return description_; }

 private:
  struct Egl;
  OffscreenContext(int width, int height);

  std::unique_ptr<Egl> egl_;
  int width_;
  int height_;
  unsigned framebuffer_ = 0;
  unsigned colourBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  std::string description_;
};

}  // namespace engine
