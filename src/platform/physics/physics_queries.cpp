// Ray casts and sphere overlaps into the caller's buffers. Neither allocates:
// the collectors write straight into the given spans.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_internal.h"

namespace engine::physics_detail {
namespace {

// Whether a query may report this collider at all.
bool Admit(const ColliderState& c, LayerMask mask, bool hitTriggers) {
  const Collider& owner = *PhysicsWorld::Owner(c);
  if (owner.IsDestroyed()) return false;
  if (c.trigger && !hitTriggers) return false;
  return mask.Contains(owner.gameObject().layer());
}

// Keeps the nearest hits in the caller's buffer, sorted, and tells Bullet to
// skip anything farther than the farthest kept once the buffer is full.
btTransform ShapeTransform(const ColliderState& c);

class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(std::span<RaycastHit> hits, const btVector3& from, const btVector3& to, float length,
               LayerMask mask, bool hitTriggers)
      : hits_(hits), from_(from), to_(to), length_(length), mask_(mask), hitTriggers_(hitTriggers) {}

  int Count() const { return count_; }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return false;
    if (r->collider) {
      if (!Admit(*r->collider, mask_, hitTriggers_)) return false;
      // Bullet's ray test against a box (a sub-simplex cast) misses large
      // ones: down a 10 x 1 x 400 floor, rays from 1 m above went through it
      // at about one point in a hundred, and a runner's ground check then
      // read "airborne" for good. A static box is hit exactly here instead.
      // (Bullet asks through a const member; the hit is recorded all the same.)
      return r->collider->dims.kind != ShapeKind::Box ||
             !const_cast<RayCollector*>(this)->HitBox(*r->collider);
    }
    // Narrowphase is the costly part: skip a body none of whose colliders
    // could be reported (a runner's own body under its ground check).
    if (!r->body) return false;
    for (const ColliderState* c : r->body->children) {
      if (Admit(*c, mask_, hitTriggers_)) return true;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const ObjectRecord* r = RecordOf(result.m_collisionObject);
    if (!r) return m_closestHitFraction;
    ColliderState* c = r->collider;
    if (!c) {
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      c = ResolveCollider(*r, child);
      if (!c || !Admit(*c, mask_, hitTriggers_)) return m_closestHitFraction;
    }

    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    m_collisionObject = result.m_collisionObject;
    return Record(*c, result.m_hitFraction, normal);
  }

 private:
  // The ray against the box by slabs, in the box's own frame. False (so
  // Bullet decides) when the ray starts inside the box.
  bool HitBox(ColliderState& c) {
    const btTransform pose = ShapeTransform(c);
    const btVector3 origin = pose.invXform(from_);
    const btVector3 along = pose.getBasis().transpose() * (to_ - from_);
    const btVector3 h = ToBt(c.dims.halfExtents);
    btScalar enter = 0, leave = 1;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(along[axis]) < 1e-9f) {
        if (std::abs(origin[axis]) > h[axis]) return true;  // beside the slab: a miss, and no need for Bullet
        continue;
      }
      btScalar near = (-h[axis] - origin[axis]) / along[axis];
      btScalar far = (h[axis] - origin[axis]) / along[axis];
      if (near > far) std::swap(near, far);
      if (near > enter) {
        enter = near;
        enterAxis = axis;
      }
      leave = std::min(leave, far);
      if (enter > leave) return true;  // a miss
    }
    if (enterAxis < 0) return false;  // starts inside
    btVector3 normal(0, 0, 0);
    normal[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
    if (enter <= m_closestHitFraction) Record(c, enter, pose.getBasis() * normal);
    return true;
  }

  btScalar Record(ColliderState& c, btScalar fraction, btVector3 normal) {
    if (normal.length2() > 0) normal.normalize();
    RaycastHit hit;
    hit.point = ToVec(from_.lerp(to_, fraction));
    hit.normal = ToVec(normal);
    hit.distance = fraction * length_;
    hit.collider = PhysicsWorld::Owner(c);

    const int capacity = static_cast<int>(hits_.size());
    int at = count_ < capacity ? count_ : capacity - 1;
    if (count_ >= capacity && hits_[at].distance <= hit.distance) return m_closestHitFraction;
    while (at > 0 && hits_[at - 1].distance > hit.distance) {
      hits_[at] = hits_[at - 1];
      --at;
    }
    hits_[at] = hit;
    if (count_ < capacity) ++count_;
    if (count_ == capacity) m_closestHitFraction = hits_[capacity - 1].distance / length_;
    return m_closestHitFraction;
  }

  std::span<RaycastHit> hits_;
  btVector3 from_;
  btVector3 to_;
  float length_;
  LayerMask mask_;
  bool hitTriggers_;
  int count_ = 0;
};

btVector3 AxisVector(int axis) {
  btVector3 v(0, 0, 0);
  v[axis] = 1;
  return v;
}

// Squared distance from p to the segment a-b.
btScalar SegmentDistance2(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  btScalar t = len2 > 0 ? (p - a).dot(ab) / len2 : 0;
  t = std::clamp<btScalar>(t, 0, 1);
  return (p - (a + ab * t)).length2();
}

// Where a collider's shape is as Bullet holds it now: as of the last step or
// the last push.
btTransform ShapeTransform(const ColliderState& c) {
  if (c.object) return c.object->getWorldTransform();
  return c.body->body->getWorldTransform() * c.body->compound->getChildTransform(c.childIndex);
}

// True when the sphere touches or overlaps the shape.
bool ShapeTouchesSphere(const ShapeDims& d, const btTransform& pose, const btVector3& center, float radius) {
  const btVector3 local = pose.invXform(center);
  switch (d.kind) {
    case ShapeKind::Box: {
      const btVector3 h = ToBt(d.halfExtents);
      const btVector3 closest(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                              std::clamp(local.z(), -h.z(), h.z()));
      return (local - closest).length2() <= radius * radius;
    }
    case ShapeKind::Sphere: {
      const float reach = d.radius + radius;
      return local.length2() <= reach * reach;
    }
    case ShapeKind::Capsule: {
      const btVector3 half = AxisVector(d.axis) * d.halfHeight;
      const float reach = d.radius + radius;
      return SegmentDistance2(local, -half, half) <= reach * reach;
    }
  }
  return false;
}

// Tests the shapes whose boxes meet the sphere's box and keeps the
// earliest-created colliders that truly touch it.
class SphereCollector final : public btBroadphaseAabbCallback {
 public:
  SphereCollector(std::span<Collider*> results, const btVector3& center, float radius, LayerMask mask,
                  bool hitTriggers)
      : results_(results), center_(center), radius_(radius), mask_(mask), hitTriggers_(hitTriggers) {}

  int Count() const { return count_; }

  bool process(const btBroadphaseProxy* proxy) override {
    const ObjectRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return true;
    if (r->collider) {
      Consider(*r->collider);
    } else if (r->body) {
      for (ColliderState* c : r->body->children) {
        Consider(*c);
      }
    }
    return true;
  }

 private:
  void Consider(ColliderState& c) {
    if (!Admit(c, mask_, hitTriggers_)) return;
    if (!ShapeTouchesSphere(c.dims, ShapeTransform(c), center_, radius_)) return;
    const int capacity = static_cast<int>(results_.size());
    const uint64_t serial = c.serial;
    int at = count_ < capacity ? count_ : capacity - 1;
    if (count_ >= capacity && PhysicsWorld::SerialOf(*results_[at]) <= serial) return;
    while (at > 0 && PhysicsWorld::SerialOf(*results_[at - 1]) > serial) {
      results_[at] = results_[at - 1];
      --at;
    }
    results_[at] = PhysicsWorld::Owner(c);
    if (count_ < capacity) ++count_;
  }

  std::span<Collider*> results_;
  btVector3 center_;
  float radius_;
  LayerMask mask_;
  bool hitTriggers_;
  int count_ = 0;
};

}  // namespace

int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::span<RaycastHit> hits,
                          LayerMask mask, bool hitTriggers) {
  const float length = std::min(maxDistance, kMaxRayDistance);
  const Vector3 unit = Normalized(direction);
  if (hits.empty() || !(length > 0) || unit == Vector3Zero) return 0;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  RayCollector collector(hits, from, to, length, mask, hitTriggers);
  world_->rayTest(from, to, collector);
  return collector.Count();
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                bool hitTriggers) {
  if (results.empty() || !(radius >= 0)) return 0;
  const btVector3 c = ToBt(center);
  const btVector3 reach(radius, radius, radius);
  SphereCollector collector(results, c, radius, mask, hitTriggers);
  broadphase_->aabbTest(c - reach, c + reach, collector);
  return collector.Count();
}

}  // namespace engine::physics_detail
