#pragma once
// A polyline drawn as a camera-facing ribbon. Points are in world space, or
// in the object's local space when useWorldSpace is off. It shows while it
// is enabled on an active object (the render world lists it).

#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/render_world.h"

namespace engine {

class LineRenderer : public Component {
 public:
  ~LineRenderer() override;

  bool useWorldSpace = true;
  float width = 0.1f;  // world units
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  int PositionCount() const { return static_cast<int>(points_.size()); }
  // Grows with points at the origin or drops the last ones.
  void SetPositionCount(int count) {
    points_.resize(static_cast<size_t>(count < 0 ? 0 : count), Vector3(0, 0, 0));
  }
  // Out-of-range indices are ignored (reads give the origin).
  void SetPosition(int index, Vector3 point) {
    if (index >= 0 && index < PositionCount()) points_[static_cast<size_t>(index)] = point;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points_[static_cast<size_t>(index)] : Vector3(0, 0, 0);
  }
  // Sets as many points as given, up to the current count.
  void SetPositions(std::span<const Vector3> points) {
    for (size_t i = 0; i < points.size() && i < points_.size(); ++i)
      points_[i] = points[i];
  }
  const std::vector<Vector3>& Positions() const { return points_; }
  // The points in world space, whatever useWorldSpace says.
  Vector3 WorldPosition(int index) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vector3> points_;
  RenderWorld::Membership membership_;
};

}  // namespace engine
