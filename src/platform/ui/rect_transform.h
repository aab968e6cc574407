#pragma once
// The layout of an interface element: a rectangle placed relative to its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta. It sits alongside the object's
// Transform and places that Transform's local x and y; the Transform keeps its local z,
// rotation and scale, which apply to the rectangle as to any child.
//
// Units are canvas units (see Canvas: below an overlay canvas, world space is screen pixels).
// Anchors and pivot are fractions of a rectangle, (0, 0) its lower-left corner, (1, 1) its
// upper-right one. With P the parent's rect in the parent's local space (P.min = -parentPivot *
// parentSize) and a = anchorMin, b = anchorMax, p = pivot:
//
//     size              = parentSize * (b - a) + sizeDelta
//     anchor reference  = P.min + parentSize * (a + (b - a) * p)
//     local position xy = anchor reference + anchoredPosition      (where the pivot sits)
//     rect (own space)  = (-p * size, size)
//     offsetMin         = anchoredPosition - sizeDelta * p         (lower-left corner from the
//                                                                   lower-left anchor)
//     offsetMax         = anchoredPosition + sizeDelta * (1 - p)   (upper-right corner from the
//                                                                   upper-right anchor)
//
// With a = b the anchors are a point and sizeDelta is the size; with a = (0, 0), b = (1, 1) the
// element stretches over its parent and sizeDelta is how much larger it is. The parent rect
// comes from the RectTransform on the direct parent object, or from the canvas when the parent
// is a canvas; an element whose parent has no RectTransform has a zero-sized parent at its
// parent's origin. Defaults: anchors and pivot (0.5, 0.5), anchoredPosition (0, 0), sizeDelta
// (100, 100).
//
// Keeping the Transform in step. Whatever moved the Transform last wins:
// - Setters write the Transform's local x, y at once.
// - A move of the Transform made elsewhere (a tween of the local position, SetPosition,
//   reparenting) is taken up the next time this RectTransform is read or laid out: the anchored
//   position becomes local position - anchor reference (against the parent's rect at that time).
//   Until this RectTransform first writes the Transform, the Transform's local position counts
//   as such a move, so an element keeps where it was put before it had a RectTransform.
// - A change of the parent's rect (its size, pivot, the screen) moves the element, keeping its
//   anchored position, the next time it is read or laid out. The UI system lays out every
//   active canvas in each frame's input and render phases, so Transforms read directly are in
//   step from then on; the getters below that report positions lay out this element and its
//   parents first, so they are always in step. (The UI system's passes do only the work that a
//   change calls for: this element tells it of a move made elsewhere and of a change of its
//   rect's shape, see UiSystem.)
// Setting the pivot or the anchors keeps the anchored position and the size delta: the rectangle
// moves or resizes (as in code, not as an editor that compensates would).
//
// Anchors and pivots outside [0, 1], or an anchorMin above anchorMax, are allowed and follow the
// same formulas; a rect whose size comes out negative contains no point.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/ui/ui_rect.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

class RectTransform final : public Component, private TransformWatcher {
 public:
  ~RectTransform() override;

  enum class Axis { Horizontal, Vertical };

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // The corners relative to the anchors (formulas above). Setting one moves that corner and
  // keeps the other: size delta and anchored position change together.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);
  // Makes the size along one axis `size` with the anchors as they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in this element's own local space, the pivot at the origin.
  UiRect Rect() const;
  Vector2 Size() const;

  // The RectTransform on the direct parent object, or nullptr.
  RectTransform* ParentRect() const;
  // The nearest canvas on this object or above it, or nullptr.
  Canvas* GetCanvas() const;

  // World positions of the corners, clockwise from the lower-left: lower-left, upper-left,
  // upper-right, lower-right. Below an overlay canvas these are screen pixels.
  std::array<Vector3, 4> WorldCorners() const;
  // The bounding box of the corners in screen pixels (x, y of the world corners).
  UiRect ScreenRect() const;
  // Where the pivot is on the screen, in pixels.
  Vector2 ScreenPosition() const;

  // Where a screen point falls in this element's local space, found by running a line from the
  // point along the screen's depth axis (world z) into the element's plane, as for an overlay
  // canvas. False, with localPoint untouched, when the element's plane is edge-on to the screen.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
  // The screen point lies within Rect() (half-open, see UiRect).
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  // Brings the Transforms of this element and of its parents in step (see above).
  void UpdateLayout() const;

  void Awake() override;

 private:
  friend class UiSystem;

  // A move of the Transform: one made elsewhere is handed to the UI system's next pass.
  void LocalPositionSet() override;
  // The rect's size or pivot changed, so the elements below may have to move.
  void ShapeChanged() const;

  // The root canvas on this object that drives this rect, or nullptr.
  const Canvas* DrivingCanvas() const;
  Vector2 EffectivePivot() const;
  Vector2 AnchorReference() const;
  // Takes up a move of the Transform made elsewhere.
  void Adopt() const;
  // Writes the local x, y for the current anchored position.
  void Place() const;
  // Adopt and Place for this element alone, its parents assumed in step.
  void LayOutSelf() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // Layout state: the anchored position and what was last written to (or taken from) the
  // Transform, so that a later difference reads as a move made elsewhere. Mutable because the
  // getters lay out first.
  mutable Vector2 anchoredPosition_{0, 0};
  mutable Vector2 placedLocal_{0, 0};
  mutable const Transform* placedParent_ = nullptr;
  mutable bool placed_ = false;
  // Bookkeeping of the UI system's passes: waiting in its list of moved elements, and the
  // number of the last walk of the whole tree that reached this element.
  bool queued_ = false;
  uint64_t walk_ = 0;
};

// A new child of `parent` with a RectTransform, at anchored position (0, 0).
RectTransform& CreateUiObject(GameObject& parent, std::string_view name);

}  // namespace engine
