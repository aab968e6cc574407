#pragma once
// The screen an engine draws on: the framebuffer's size in pixels and the display's pixel
// density. One per engine, made on first use; the host sets it (the windowed host from the
// window's drawable, the headless and screenshot runs from their chosen size) and everything
// that measures in screen pixels reads it: the pointer's consumers, the on-screen stick, the
// cameras (their default pixel size and aspect) and the canvases (their scale factor).
//
// Until a host says otherwise the screen is a portrait phone, 1080 x 1920 pixels at density 1.
// Changes take effect at once for every reader; nothing is told of them (readers ask each time).

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

class Screen final : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit Screen(Engine& /*engine*/) {}
  static Screen& Of(Engine& engine) { return engine.System<Screen>(); }

  // Pixels. Values below 1 are taken as 1, so ratios of screen sizes stay finite.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Vector2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  // Pixels per point: 2 on a display that shows two pixels where a normal one shows one (the
  // window is measured in points, the framebuffer in pixels). A value that is not a positive,
  // finite number is taken as 1.
  void SetDensity(float pixelsPerPoint);
  float Density() const { return density_; }

  /// Whether anything shows the frames drawn on this screen; true until a host says otherwise.
  /// A headless run sets it false: nothing is seen, so work that only makes the picture may be
  /// skipped (animators keep their states, times and events but write no poses onto their
  /// bones). Set it back to true before drawing a frame that is looked at; the next frame then
  /// shows the poses as they would have been.
  void SetShown(bool shown) { shown_ = shown; }
  bool Shown() const { return shown_; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float density_ = 1;
  bool shown_ = true;
};

}  // namespace engine
