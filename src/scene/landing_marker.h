#pragma once
// Marks where the player's aimed flight comes down: a flat ring laid on the ground where the
// runner's feet will meet it. The drawn arc stops at the launch height, which on a pad is in
// mid-air, so without this the player cannot tell where a launch lands.
//
// While the arc shows (the trajectory's line renderer is enabled) it follows the same throw the
// spring will give: the trajectory's launch velocity turned into the arc's frame, under the
// physics world's gravity, from `feetBelowOrigin` under the arc's origin. The path is cast against
// `groundLayers` (solid colliders only) in steps of `stepSeconds` for up to `maxFlightSeconds`;
// the ring goes to the first hit, lifted `lift` off the surface. No hit (the throw leaves the
// level), or the arc hidden: the ring is hidden. Runs after the updates, so it reads this
// frame's aim. The ring should be rotationally symmetric about its up axis: only its position is
// set, and it keeps the runner's yaw.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/math/math.h"
#include "springs/trajectory.h"

class LandingMarker : public engine::Component {
 public:
  engine::Handle<Trajectory> trajectory;      // required: the arc whose throw is followed
  engine::Handle<engine::GameObject> marker;  // required: the ring, moved in world space
  engine::LayerMask groundLayers = engine::LayerMask::All();
  float feetBelowOrigin = 0;      // world units from the arc's origin down to the runner's feet
  float stepSeconds = 1.0f / 30;  // flight time per cast segment
  float maxFlightSeconds = 6;     // flights longer than this count as leaving the level
  float lift = 0.04f;             // off the ground, so the ring does not flicker into it

  // Whether the ring stands on a landing point this frame, and where (world, on the ground).
  bool HasLanding() const { return hasLanding_; }
  engine::Vector3 LandingPoint() const { return landingPoint_; }

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Start() override;
  void LateUpdate() override;

 private:
  bool FindLanding(engine::Vector3& point) const;
  void Place(bool found);

  bool hasLanding_ = false;
  engine::Vector3 landingPoint_{0, 0, 0};
};
