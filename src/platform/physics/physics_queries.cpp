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
               LayerMask mask, bool hitTriggers, const Rigidbody* ignore)
      : hits_(hits),
        from_(from),
        to_(to),
        length_(length),
        mask_(mask),
        hitTriggers_(hitTriggers),
        ignore_(ignore ? PhysicsWorld::StateOf(*ignore) : nullptr) {}

  int Count() const { return count_; }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return false;
    if (ignore_ && r->body == ignore_) return false;
    if (r->collider) {
      if (!Admit(*r->collider, mask_, hitTriggers_)) return false;
      // A box of its own (floors, walls, pads) is met in closed form here:
      // Bullet's narrowphase would walk towards it by iterations, and a long
      // floor under a ground check costs it thousands of instructions a ray.
      if (r->collider->object && r->collider->dims.kind == ShapeKind::Box) {
        CastAtBox(*r->collider);
        return false;
      }
      return true;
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
    const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : result.m_collisionObject->getWorldTransform().getBasis() *
                                                      result.m_hitNormalLocal;
    Keep(*c, result.m_collisionObject, result.m_hitFraction, normal);
    return m_closestHitFraction;
  }

 private:
  // The ray against a box in the box's own frame, where it is an aligned box:
  // entry through a face, or nothing when the ray starts inside (as Bullet's
  // convex casts have it) or misses.
  void CastAtBox(const ColliderState& c) const {
    const btTransform& pose = c.object->getWorldTransform();
    const btVector3 from = pose.invXform(from_);
    const btVector3 to = pose.invXform(to_);
    const btVector3 half = ToBt(c.dims.halfExtents);
    if (btOutcode(from, half) == 0) return;
    btScalar fraction = 1;
    btVector3 normal;
    if (!btRayAabb(from, to, -half, half, fraction, normal)) return;
    if (fraction >= m_closestHitFraction) return;
    // btRayAabb names the entered face by the axis pointing into the box.
    Keep(c, c.object.get(), fraction, pose.getBasis() * -normal);
  }

  // Bullet's callbacks are const where it asks and not where it reports; the
  // closed-form box test reports from the asking side. The collector itself
  // is never const (a local of Raycast), so writing through the cast is sound.
  void Keep(const ColliderState& c, const btCollisionObject* object, float fraction, btVector3 normal) const {
    auto& self = const_cast<RayCollector&>(*this);
    if (normal.length2() > 0) normal.normalize();
    RaycastHit hit;
    hit.point = ToVec(from_.lerp(to_, fraction));
    hit.normal = ToVec(normal);
    hit.distance = fraction * length_;
    hit.collider = PhysicsWorld::Owner(c);

    const int capacity = static_cast<int>(hits_.size());
    int at = count_ < capacity ? count_ : capacity - 1;
    if (count_ >= capacity && hits_[at].distance <= hit.distance) return;
    while (at > 0 && hits_[at - 1].distance > hit.distance) {
      hits_[at] = hits_[at - 1];
      --at;
    }
    hits_[at] = hit;
    if (count_ < capacity) ++self.count_;
    self.m_collisionObject = object;
    if (count_ == capacity) self.m_closestHitFraction = hits_[capacity - 1].distance / length_;
  }

  std::span<RaycastHit> hits_;
  btVector3 from_;
  btVector3 to_;
  float length_;
  LayerMask mask_;
  bool hitTriggers_;
  const BodyState* ignore_;
  int count_ = 0;
};

// Offers the broadphase's candidates to a ray collector the way Bullet's own
// ray walk does, but finds them with a box walk: the proxies whose boxes meet
// the ray's own box. For a short ray that is a small superset of the boxes the
// ray crosses, met in the same tree order, and a box test per tree node is
// far cheaper than a ray-box test; the exact test per candidate is Bullet's.
class RayCandidates final : public btBroadphaseAabbCallback {
 public:
  RayCandidates(RayCollector& collector, const btVector3& from, const btVector3& to)
      : collector_(collector),
        from_(btQuaternion::getIdentity(), from),
        to_(btQuaternion::getIdentity(), to) {}

  bool process(const btBroadphaseProxy* proxy) override {
    if (collector_.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (collector_.needsCollision(object->getBroadphaseHandle())) {
      btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(),
                                      object->getWorldTransform(), collector_);
    }
    return true;
  }

 private:
  RayCollector& collector_;
  btTransform from_;
  btTransform to_;
};

// Rays up to this long take the box walk; a longer one's box holds too much
// of the level, and Bullet's ray walk prunes better.
constexpr float kShortRay = 4.0f;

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
                          LayerMask mask, bool hitTriggers, const Rigidbody* ignore) {
  const CostTimer timer(trackCost_, queryTicks_, cost_.queries);
  const float length = std::min(maxDistance, kMaxRayDistance);
  const Vector3 unit = Normalized(direction);
  if (hits.empty() || !(length > 0) || unit == Vector3Zero) return 0;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  RayCollector collector(hits, from, to, length, mask, hitTriggers, ignore);
  if (length <= kShortRay) {
    RayCandidates candidates(collector, from, to);
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    broadphase_->aabbTest(low, high, candidates);
  } else {
    world_->rayTest(from, to, collector);
  }
  return collector.Count();
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                bool hitTriggers) {
  const CostTimer timer(trackCost_, queryTicks_, cost_.queries);
  if (results.empty() || !(radius >= 0)) return 0;
  const btVector3 c = ToBt(center);
  const btVector3 reach(radius, radius, radius);
  SphereCollector collector(results, c, radius, mask, hitTriggers);
  broadphase_->aabbTest(c - reach, c + reach, collector);
  return collector.Count();
}

}  // namespace engine::physics_detail
