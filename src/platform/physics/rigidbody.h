#pragma once
// A body the physics world moves. Its shape is made of the colliders on its
// object and on the object's children (see collider.h); a body without any
// collider still falls but touches nothing.
//
// Dynamic bodies are simulated: after each physics step the world writes their
// pose into the transform. Game code may still move a dynamic body's transform:
// the body is teleported there before the next step, keeping its velocity.
// Kinematic bodies are driven by game code: each step the world reads their
// transform (which may be a child of a moving object) or the pose given to
// MovePosition/MoveRotation, and pushes dynamic bodies out of the way. Bodies
// never sleep.
//
// Units: metres, kilograms, seconds; velocities in m/s; angular velocities in
// radians per second about the world axes. The centre of mass is the object's
// origin; the rotational inertia is that of a solid box around all the body's
// colliders.
//
// Disabling the component, deactivating its object or destroying it takes the
// body out of the world at once: its colliders then act as static ones (or
// join a body farther up the parent chain), and a body that comes back starts
// at rest.
//
// The settings are plain fields. They are read when the body enters the world
// (its OnEnable) and re-read before every physics step, so a field written
// after AddComponent takes effect at the next step; the setters write the field
// and apply it at once. Run-time operations on a body that is not in the world
// (not yet awake, disabled, on an inactive object) are ignored, except that the
// setters still store the value.

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

namespace physics_detail {
class PhysicsWorld;
struct BodyState;
}  // namespace physics_detail

// Axes a body may not move along or turn about (world axes). Combine with |.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                           static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
// True when every axis of `flags` is frozen in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) == flags;
}

enum class ForceMode {
  Force,          // newtons, spread over the next step (mass counts)
  Acceleration,   // m/s², spread over the next step (mass ignored)
  Impulse,        // N·s, applied at once (mass counts)
  VelocityChange  // m/s, applied at once (mass ignored)
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Kilograms; values below 1e-6 are taken as 1e-6.
  float mass = 1.0f;
  // Linear drag in 1/s: with no other force the speed decays as exp(-drag·t).
  // 0 is no drag. Bullet applies it as linear damping 1 - exp(-drag) (its
  // damping d scales velocity by (1 - d)^dt each step, which is the same decay).
  float drag = 0.0f;
  // The same for angular velocity.
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // Linear velocity, m/s. Setting it on a kinematic body does nothing: the
  // world derives a kinematic body's velocity from how it moves. Frozen axes
  // are zeroed.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about the world axes; frozen axes are zeroed.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);

  // Pushes the centre of mass. Does nothing on a kinematic body.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  bool IsKinematic() const { return isKinematic; }
  // Switches the body in place. Becoming kinematic stops it where it is;
  // becoming dynamic starts it with the velocity it was last moved at.
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool use);
  float Mass() const { return mass; }
  void SetMass(float kilograms);
  float Drag() const { return drag; }
  void SetDrag(float perSecond);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float perSecond);
  RigidbodyConstraints Constraints() const { return constraints; }
  void SetConstraints(RigidbodyConstraints frozen);

  // The pose of the body in the world: after a step, the pose it was written
  // into the transform with; before the body is in the world, the transform's.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Kinematic bodies: the pose to reach at the next physics step. The body
  // moves there during the step with the velocity that move implies, so the
  // dynamic bodies it meets are pushed (there is no sweep: a move much longer
  // than the body can pass through things); the transform is written after
  // the step. On a dynamic body the move is a teleport at the next step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // The lowest world height the body's own solid colliders (enabled, not
  // triggers) reach as their transforms and fields stand, or `none` when it
  // has no such collider. For ground checks, which
  // ask it every step: it walks the body's own list, not the hierarchy.
  float ColliderBottom(float none) const;

  // Bodies never sleep, so this does nothing; kept so game code that wakes
  // bodies reads naturally.
  void WakeUp() {}

  // Sealed: they keep the world's registration in step with the lifecycle.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::PhysicsWorld;
  std::unique_ptr<physics_detail::BodyState> state_;  // set while in the world
};

}  // namespace engine
