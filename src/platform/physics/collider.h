#pragma once
// Collision shapes. A Collider gives its GameObject a shape in the physics
// world; which role it plays depends on where it sits:
//   - on an object that has a Rigidbody, or under one (on a child at any
//     depth), it is part of that body's shape: every collider of a body makes
//     one compound shape that moves with the body;
//   - with no Rigidbody anywhere up the parent chain it is static. A static
//     collider still follows its transform when game code moves it (the new
//     pose is pushed before each physics step).
// A trigger (isTrigger) takes part in no collision response: it only reports
// OnTriggerEnter/Stay/Exit. Triggers and colliders report contacts only when at
// least one of the two has a Rigidbody (kinematic or dynamic); two static
// colliders never report anything.
//
// Units are metres. Sizes are in the object's local space and are scaled by
// the object's lossy (world) scale: a box by each axis, a sphere's radius by
// the largest axis, a capsule's radius by the larger of its two cross axes
// and its height by its own axis. Negative scales count as positive.
//
// Fields are read when the collider enters the world (its OnEnable) and
// re-read before every physics step, so a change made after AddComponent
// takes effect at the next step (or at physics SyncTransforms). Disabling the
// component, deactivating its object or destroying it removes the collider
// from the world at once; its current contacts end without OnTriggerExit.
//
// The contact layer of a collider is its GameObject's layer, except that the
// non-trigger colliders of one body collide as the body: with the layer of the
// body's object. Queries always use each collider's own layer.

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class PhysicsWorld;
struct ColliderState;
}  // namespace physics_detail

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0, 0, 0};
  // Half the size along each axis; never negative.
  Vector3 extents{0, 0, 0};

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  // True on the surface as well as inside.
  bool Contains(Vector3 point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  // Offset of the shape's centre from the object's origin, in the object's
  // local space (so it is scaled and rotated with the object).
  Vector3 center{0, 0, 0};

  // The tight world box around the shape as the transform and fields stand
  // now, whether or not the collider is enabled.
  ::engine::Bounds Bounds() const;
  // Bounds().Min().y, exactly, without the rest of the box: ground checks ask
  // it of every runner every step.
  float LowestY() const;

  // The body this collider is part of: the Rigidbody on this object or on the
  // nearest parent that has one, or nullptr for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // Sealed: they keep the world's registration in step with the lifecycle.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  enum class Shape { Box, Sphere, Capsule };
  explicit Collider(Shape shape);

 private:
  friend class physics_detail::PhysicsWorld;

  Shape shape_;
  // Creation order: contact events are delivered sorted by it.
  uint64_t serial_;
  std::unique_ptr<physics_detail::ColliderState> state_;  // set while in the world
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  // Full edge lengths along the object's local axes, metres.
  Vector3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  // Total height including both caps. A height below twice the radius gives a
  // sphere.
  float height = 2.0f;
  // The local axis the capsule runs along: 0 = x, 1 = y, 2 = z. Other values
  // are taken as y.
  int direction = 1;
};

}  // namespace engine
