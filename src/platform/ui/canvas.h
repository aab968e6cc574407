#pragma once
// The root of an interface drawn as an overlay over the whole screen.
//
// Spaces. An overlay canvas places its object so that world space below it is screen space:
// the canvas object sits at the screen centre (width / 2, height / 2, 0), unrotated, scaled by
// the scale factor s on every axis. A position of an element below it, read from its Transform
// in world space, is therefore in screen pixels (origin bottom-left, y up), while its
// RectTransform values (sizes, anchored positions) are canvas units. One canvas unit covers s
// pixels; the whole canvas measures screen size / s units, and its rect is centred on its pivot.
//
// Scale factor, from the reference resolution R (the screen the interface was laid out for),
// the screen size S in pixels and the match factor m (0 follows the width, 1 the height):
//     s = 2 ^ ( (1 - m) * log2(S.x / R.x) + m * log2(S.y / R.y) )
// a blend in log space, so that for m = 0.5 a screen twice as wide and half as tall keeps s = 1.
// m is clamped to [0, 1]. When any of S or R is not positive the factor is 1.
//
// Screen size: the engine's Screen unless SetScreenSize overrides it.
//
// The canvas needs a RectTransform on its own object; Awake adds one if it is missing
// (CreateCanvas below makes both). The canvas drives that RectTransform and its own Transform:
// whatever they are set to, they read as described above. Canvases are not nested: a canvas
// below another is laid out as an ordinary element of the outer one and reports the outer one's
// scale factor.
//
// Draw and hit order: canvases with a higher sortingOrder are above lower ones; between equal
// orders, the canvas created later is above. An enabled canvas on an active object is listed in
// the render world (creation order), which is where the interface finds its canvases. Within a canvas, later
// in hierarchy order (depth first, children in sibling order) is above.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/render_world.h"

namespace engine {

class RectTransform;
class Scene;

class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};  // pixels of the screen the layout was made for
  float matchWidthOrHeight = 0;             // 0: follow the width, 1: the height
  int sortingOrder = 0;

  ~Canvas() override;

  // The screen this canvas covers, in pixels: the override if set, else the engine's Screen.
  Vector2 ScreenSize() const;
  void SetScreenSize(Vector2 pixels) { screenOverride_ = pixels; }
  void ClearScreenSize() { screenOverride_.reset(); }

  // Pixels per canvas unit (formula above). A nested canvas reports its root's.
  float ScaleFactor() const;
  // The canvas's size in canvas units: ScreenSize() / ScaleFactor().
  Vector2 Size() const;

  // Lengths: pixels = units * s.
  float PixelsToUnits(float pixels) const { return pixels / ScaleFactor(); }
  float UnitsToPixels(float units) const { return units * ScaleFactor(); }
  // Points: canvas-local coordinates have their origin at the screen centre, so
  //     canvasPoint = (screenPoint - ScreenSize() / 2) / s,
  // which is also the anchored position that puts a centre-anchored, centre-pivoted child of
  // the canvas over that screen point.
  Vector2 ScreenToCanvasPoint(Vector2 screenPoint) const;
  Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;

  // No canvas above this one. Worked out again only after the scene's tree changed: the layout
  // and the scale factor ask it every pass.
  bool IsRootCanvas() const;
  // The outermost canvas on this object or above it (this one when it is a root).
  const Canvas& RootCanvas() const;

  // The RectTransform on this object, or nullptr before Awake added one.
  RectTransform* rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  friend class UiSystem;
  // Sets this root canvas's Transform to the screen-space pose described above.
  void DriveTransform() const;

  std::optional<Vector2> screenOverride_;
  RenderWorld::Membership membership_;
  // IsRootCanvas's answer and the scene's structure version it was found at.
  mutable uint64_t rootFoundAt_ = UINT64_MAX;
  mutable bool root_ = true;
};

// A scene root with a Canvas and its RectTransform.
Canvas& CreateCanvas(Scene& scene, std::string_view name);

}  // namespace engine
