#pragma once
// An axis-aligned rectangle of the interface: a lower-left corner and a size, in whatever space
// its producer states (a RectTransform's local space, screen pixels).
//
// Contains is half-open, [xMin, xMax) by [yMin, yMax): two rectangles that share an edge never
// both contain a point on it, so neighbouring buttons never both take a press. A rectangle with a
// negative width or height contains nothing.

#include "platform/math/math.h"

namespace engine {

struct UiRect {
  float x = 0;  // left edge
  float y = 0;  // bottom edge
  float width = 0;
  float height = 0;

  static UiRect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
