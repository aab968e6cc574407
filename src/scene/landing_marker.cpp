/*
 * Predicts each frame where the aimed throw meets the ground. LateUpdate checks that the arc is
 * drawn, FindLanding walks the flight in short ray casts, and Place passes the outcome to the ring
 * and to HasLanding.
 */
#include "scene/landing_marker.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

void LandingMarker::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("trajectory", trajectory);
  check.Required("marker", marker);
}

void LandingMarker::Start() {
  Place(false);
}

bool LandingMarker::FindLanding(engine::Vector3& point) const {
  const Trajectory& arc = *trajectory;
  const engine::Transform& frame = arc.transform();
  const engine::Vector3 velocity = engine::Rotate(frame.Rotation(), arc.GetLaunchVelocity());
  const engine::Vector3 gravity = engine::Gravity(engine());
  const engine::Vector3 start = frame.Position() - engine::Vector3Up * feetBelowOrigin;
  // A zero or negative step would keep the loop below from ever ending.
  const float step = stepSeconds > 0.001f ? stepSeconds : 0.001f;
  engine::Vector3 from = start;
  // Half a step of slack keeps rounding in the summed time from dropping the last segment: 6 s at
  // 1/30 s gives 180 casts.
  for (float t = step; t <= maxFlightSeconds + step * 0.5f; t += step) {
    const engine::Vector3 to = start + velocity * t + gravity * (0.5f * t * t);
    const engine::Vector3 segment = to - from;
    const float length = engine::Magnitude(segment);
    engine::RaycastHit hit;
    if (length > 0 && engine::Raycast(engine(), from, segment / length, length, &hit, groundLayers,
                                      /*hitTriggers=*/false)) {
      point = hit.point + hit.normal * lift;
      return true;
    }
    from = to;
  }
  return false;
}

void LandingMarker::LateUpdate() {
  const Trajectory* arc = trajectory.Get();
  const engine::LineRenderer* line = arc ? arc->lineRenderer.Get() : nullptr;
  engine::Vector3 point{0, 0, 0};
  const bool found = line && line->enabled() && FindLanding(point);
  // A miss leaves the old point in place, so LandingPoint is current only while HasLanding is
  // true.
  if (found) landingPoint_ = point;
  Place(found);
}

void LandingMarker::Place(bool found) {
  hasLanding_ = found;
  engine::GameObject* ring = marker.Get();
  if (!ring) return;
  if (found) ring->transform().SetPosition(landingPoint_);
  if (ring->activeSelf() != found) ring->SetActive(found);
}
