#pragma once
// A path-following agent: plans a path on the navigation mesh (see
// navigation_system.h) to its destination and drives its object's Rigidbody
// along the path's corners.
//
// Planning runs in FixedUpdate from the object's position. The agent re-plans
// when the destination moves more than 0.25 m from where the path was planned
// to, when the mesh is rescanned, when the object is more than 2 m off its
// current leg (knocked away), and every 0.5 s while no path is found. A path
// that begins further than that from the object (the mesh's nearest point to
// it, when it stands off the mesh) is walked from its first corner: the
// object goes onto the path before it follows it, and is not lost meanwhile.
//
// Moving: each FixedUpdate the agent sets the body's horizontal velocity,
// changing it by at most acceleration·dt towards maxSpeed along the leg to
// the next corner (slowing down to arrive at the last one), and keeps the
// body's vertical velocity, so gravity still applies. It stops at
// stoppingDistance from the end of the path. It does not steer:
//   - while canMove is false: it leaves the body alone, Velocity() reads zero;
//   - while the body is kinematic or missing: Velocity() reads zero;
//   - while the body is airborne, i.e. a ray cast down from the object's
//     position meets no collider on groundLayers (other than the body's own) within
//     groundProbe metres below the body's lowest collider: Velocity() then
//     reads the body's own velocity.
// Making way: agents do not steer round each other, so two that head for the
// same corner side by side can hold each other against a wall's end for good.
// An agent that has been held back for kBlockedSeconds (moving at under half
// the speed it asks for, and under 0.5 m/s) brakes to a stop for
// kYieldSeconds, letting the other go first, when the other is a moving agent
// close beside it (centres within twice the mesh's agent radius plus 0.1 m)
// that has less of its path left, is held back too, and touches a box on the
// navigation system's wallLayers. Away from such walls agents never make way,
// whatever they bump into. A corner overshot (pushed on past it round a
// wall's end) counts as passed only when no such wall stands between the
// agent and the corner after it; otherwise the agent goes back to it first.
// The agent needs a Rigidbody on its object to move; without one it still
// plans.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/math/math.h"

namespace engine {

class Collider;
class NavigationSystem;
class Rigidbody;

class NavMeshAgent final : public Component {
 public:
  static constexpr float kBlockedSeconds = 0.5f;
  static constexpr float kYieldSeconds = 0.5f;

  ~NavMeshAgent() override;

  // Highest speed along the path, m/s.
  float maxSpeed = 3.5f;
  // Most the horizontal velocity changes per second, m/s².
  float acceleration = 8.0f;
  // The agent stops this many metres (along the path) short of its end.
  float stoppingDistance = 0.0f;
  // Off: the agent keeps planning but does not touch the body.
  bool canMove = true;
  // Metres below the body's lowest collider within which it counts as on
  // the ground.
  float groundProbe = 0.2f;
  // The layers whose colliders count as ground for that ray; all by default.
  LayerMask groundLayers = LayerMask::All();

  // World velocity the agent is moving with (see the rules above), m/s.
  Vector3 Velocity() const { return velocity_; }

  // Sets the point to go to; plans at once when the agent is awake and a mesh
  // exists.
  void SetDestination(Vector3 destination);
  Vector3 Destination() const { return destination_; }
  bool HasDestination() const { return hasDestination_; }
  // Forgets the destination and the path; the agent then brakes to a stop.
  void ResetPath();

  // A path (possibly ending short of an unreachable destination) is planned.
  bool HasPath() const { return !corners_.empty(); }
  // The path's corners from the start it was planned at, world space.
  const std::vector<Vector3>& PathCorners() const { return corners_; }
  // The horizontal length of what is left of the path from the object's
  // position, metres; 0 without a path.
  float RemainingDistance() const;
  // Paths planned so far (each SetDestination or re-plan that ran a query).
  int64_t PlanCount() const { return planCount_; }

  // Making way for another agent (see above); false otherwise.
  bool Yielding() const { return yieldTimer_ > 0; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Plan();
  bool NeedsPlan() const;
  // Horizontal distance from `position` to the leg being walked; 0 before the first.
  float LegDistance(Vector3 position) const;
  bool Grounded(const Rigidbody& body) const;
  float RemainingFrom(Vector3 position) const;
  // The body's move this step was held back against `desired`: counts up the
  // time blocked, and starts making way when an agent ahead is the cause.
  void CheckBlocked(Vector3 current, Vector3 desired, float dt);
  bool Moving() const;
  // Where the body meets a low wall: one agent radius above its lowest point.
  Vector3 WallProbe(const NavigationSystem& nav, const Rigidbody& body) const;
  // Its body touches a box on the navigation's wall layers.
  bool AgainstWall(const NavigationSystem& nav) const;
  // A box on the navigation's wall layers stands in the body's way from where
  // it is straight to `to`.
  bool WallBefore(const Rigidbody& body, Vector3 to) const;
  // The Rigidbody on this object, found on first need and kept while it lives.
  Rigidbody* Body() const;

  mutable Handle<Rigidbody> body_;
  Vector3 destination_{0, 0, 0};
  Vector3 plannedFor_{0, 0, 0};
  Vector3 velocity_{0, 0, 0};
  std::vector<Vector3> corners_;
  size_t next_ = 0;  // the corner being walked to
  int64_t meshVersion_ = -1;
  int64_t planCount_ = 0;
  float retryTimer_ = 0;
  float blockedTime_ = 0;
  float yieldTimer_ = 0;
  bool hasDestination_ = false;
  bool planFailed_ = false;
};

}  // namespace engine
