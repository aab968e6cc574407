/*
 * Registers a collider with its engine's physics world while it is enabled, and works out its
 * world-space reach directly from the transform and fields. A set state_ marks it as registered.
 * Bounds and LowestY both take scaled dimensions from ComputeDims, so they need no registration.
 */
#include "platform/physics/collider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world_internal.h"

namespace engine {
namespace {
uint64_t nextSerial = 0;
}

using physics_detail::PhysicsWorld;
using physics_detail::ShapeDims;
using physics_detail::ShapeKind;

Collider::Collider(Shape shape) : shape_(shape), serial_(++nextSerial) {}

Collider::~Collider() {
  // Normally gone at OnDisable; this covers a component torn down without it.
  if (state_) {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
  }
}

void Collider::OnEnable() {
  PhysicsWorld::Of(engine()).AddCollider(*this);
}

void Collider::OnDisable() {
  if (!state_) return;
  // Looked up without Of, which makes a world on first use, so removal never creates one.
  if (auto* world = engine().FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

Bounds Collider::Bounds() const {
  const Transform& t = transform();
  const ShapeDims d = PhysicsWorld::ComputeDims(*this, t.LossyScale());
  const glm::mat3 r = glm::mat3_cast(t.Rotation());
  // With absolute axes each half extent's reach adds up: half extents of 1 turned 45 degrees about
  // y reach 0.707 + 0.707 = 1.414 along x.
  const glm::mat3 absR(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
  engine::Bounds b;
  b.center = t.TransformPoint(center);
  switch (d.kind) {
    case ShapeKind::Box:
      b.extents = absR * d.halfExtents;
      break;
    case ShapeKind::Sphere:
      b.extents = Vector3(d.radius);
      break;
    case ShapeKind::Capsule:
      b.extents = glm::abs(r[d.axis]) * d.halfHeight + Vector3(d.radius);
      break;
  }
  return b;
}

float Collider::LowestY() const {
  const Transform& t = transform();
  const ShapeDims d = PhysicsWorld::ComputeDims(*this, t.LossyScale());
  const float y = t.TransformPoint(center).y;
  if (d.kind == ShapeKind::Sphere) return y - d.radius;
  const glm::mat3 r = glm::mat3_cast(t.Rotation());
  if (d.kind == ShapeKind::Capsule) return y - (std::fabs(r[d.axis].y) * d.halfHeight + d.radius);
  // This is the y row of the product in Bounds; change both together.
  return y - (std::fabs(r[0].y) * d.halfExtents.x + std::fabs(r[1].y) * d.halfExtents.y +
              std::fabs(r[2].y) * d.halfExtents.z);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // While registered, the world's record answers; otherwise the search climbs from this object
  // through its parents.
  if (state_) return state_->body ? state_->body->owner : nullptr;
  for (const Transform* t = &transform(); t; t = t->Parent()) {
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

}  // namespace engine
