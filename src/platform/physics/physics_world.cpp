#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world_internal.h"

namespace engine::physics_detail {
namespace {

// A manifold point within this distance counts as touching. Bullet keeps
// points up to its contact breaking threshold (a few centimetres) apart, so
// "a manifold exists" is not "the shapes touch"; resting contacts settle a
// fraction of a millimetre either side of zero.
constexpr float kTouchDistance = 0.005f;
// Shapes are never thinner than this, so Bullet never sees a degenerate one.
constexpr float kMinDimension = 1e-4f;
// Bullet's default convex margin; thinner boxes get a smaller one, since a box's
// margin lies inside its extents and must not exceed them.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinMass = 1e-6f;

ObjectRecord* RecordOf(const btCollisionObject* object) {
  return object ? static_cast<ObjectRecord*>(object->getUserPointer()) : nullptr;
}

// The world pose of a static collider's shape centre.
Pose WorldPose(const Collider& c) {
  return {c.transform().TransformPoint(c.center), c.transform().Rotation()};
}

// The pose of a collider's shape centre in the body's frame (the body object's
// world position and rotation, without its scale). Built from local values
// only, so it does not pick up float noise while the body moves.
Pose RelativePose(const Collider& c, const Transform& bodyTransform) {
  Vector3 p = c.center;
  Quaternion r = QuaternionIdentity();
  for (const Transform* t = &c.transform(); t && t != &bodyTransform; t = t->Parent()) {
    p = t->LocalPosition() + Rotate(t->LocalRotation(), t->LocalScale() * p);
    r = t->LocalRotation() * r;
  }
  return {bodyTransform.LossyScale() * p, glm::normalize(r)};
}

Pose TransformPose(const Transform& t) {
  return {t.Position(), t.Rotation()};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
  switch (d.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
      const float thinnest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
      box->setMargin(std::min(kBoxMargin, thinnest * 0.5f));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(d.radius);
    case ShapeKind::Capsule: {
      const float straight = d.halfHeight * 2.0f;
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, straight);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, straight);
      return std::make_unique<btCapsuleShape>(d.radius, straight);
    }
  }
  return nullptr;
}

// Bullet scales velocity by (1 - d)^dt each step; d = 1 - exp(-drag) makes
// that exp(-drag·dt), the exact decay of dv/dt = -drag·v.
float DampingOf(float drag) {
  return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f;
}

bool IsDynamic(const ColliderState& c) {
  return c.body && !c.body->kinematic;
}

btVector3 PointVelocity(const ColliderState& c, const btVector3& point) {
  if (!c.body) return {0, 0, 0};
  const BodyState& b = *c.body;
  return b.linearBefore + b.angularBefore.cross(point - b.body->getWorldTransform().getOrigin());
}

bool PairLess(const ColliderState* a0, const ColliderState* b0, const ColliderState* a1,
              const ColliderState* b1) {
  if (a0->serial != a1->serial) return a0->serial < a1->serial;
  return b0->serial < b1->serial;
}

// The collider behind one side of a manifold point: the object's own collider,
// or the compound child the point's shape index names.
ColliderState* ResolveCollider(const ObjectRecord& r, int childIndex) {
  if (r.collider) return r.collider;
  if (!r.body) return nullptr;
  const auto& children = r.body->children;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size()) return children[childIndex];
  return children.size() == 1 ? children[0] : nullptr;
}

// Admits a broadphase pair only when it can ever report or respond.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const ObjectRecord* r0 = RecordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectRecord* r1 = RecordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!r0 || !r1) return false;
    if (!r0->body && !r1->body) return false;
    if (r0->body && r0->body == r1->body) return false;
    return world_.LayersCollide(r0->layer, r1->layer);
  }

 private:
  const PhysicsWorld& world_;
};

// Whether a query may report this collider at all.
bool Admit(const ColliderState& c, LayerMask mask, bool hitTriggers) {
  const Collider& owner = *PhysicsWorld::Owner(c);
  if (owner.IsDestroyed()) return false;
  if (c.trigger && !hitTriggers) return false;
  return mask.Contains(owner.gameObject().layer());
}

// Keeps the nearest hits in the caller's buffer, sorted, and tells Bullet to
// skip anything farther than the farthest kept once the buffer is full.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(std::span<RaycastHit> hits, const btVector3& from, const btVector3& to, float length,
               LayerMask mask, bool hitTriggers)
      : hits_(hits), from_(from), to_(to), length_(length), mask_(mask), hitTriggers_(hitTriggers) {}

  int Count() const { return count_; }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return false;
    if (r->collider) return Admit(*r->collider, mask_, hitTriggers_);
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

    const float fraction = result.m_hitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    if (normal.length2() > 0) normal.normalize();
    RaycastHit hit;
    hit.point = ToVec(from_.lerp(to_, fraction));
    hit.normal = ToVec(normal);
    hit.distance = fraction * length_;
    hit.collider = PhysicsWorld::Owner(*c);

    const int capacity = static_cast<int>(hits_.size());
    int at = count_ < capacity ? count_ : capacity - 1;
    if (count_ >= capacity && hits_[at].distance <= hit.distance) return m_closestHitFraction;
    while (at > 0 && hits_[at - 1].distance > hit.distance) {
      hits_[at] = hits_[at - 1];
      --at;
    }
    hits_[at] = hit;
    if (count_ < capacity) ++count_;
    m_collisionObject = result.m_collisionObject;
    if (count_ == capacity) m_closestHitFraction = hits_[capacity - 1].distance / length_;
    return m_closestHitFraction;
  }

 private:
  std::span<RaycastHit> hits_;
  btVector3 from_;
  btVector3 to_;
  float length_;
  LayerMask mask_;
  bool hitTriggers_;
  int count_ = 0;
};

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

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

btTransform ShapeTransform(const ColliderState& c) {
  if (c.object) return c.object->getWorldTransform();
  return c.body->body->getWorldTransform() * c.body->compound->getChildTransform(c.childIndex);
}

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

ShapeDims PhysicsWorld::ComputeDims(const Collider& collider, Vector3 lossyScale) {
  const Vector3 s = glm::abs(lossyScale);
  ShapeDims d;
  switch (collider.shape_) {
    case Collider::Shape::Box: {
      d.kind = ShapeKind::Box;
      const auto& box = static_cast<const BoxCollider&>(collider);
      d.halfExtents = glm::max(glm::abs(box.size) * s * 0.5f, Vector3(kMinDimension));
      break;
    }
    case Collider::Shape::Sphere: {
      d.kind = ShapeKind::Sphere;
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      d.radius = std::max(std::fabs(sphere.radius) * std::max({s.x, s.y, s.z}), kMinDimension);
      break;
    }
    case Collider::Shape::Capsule: {
      d.kind = ShapeKind::Capsule;
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      d.axis = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
      const float along = s[d.axis];
      const float across = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
      d.radius = std::max(std::fabs(capsule.radius) * across, kMinDimension);
      d.halfHeight = std::max(std::fabs(capsule.height) * along * 0.5f - d.radius, 0.0f);
      break;
    }
  }
  return d;
}

// ---------------------------------------------------------------------------
// World

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Static objects are kept out of the per-step box update; this layer
  // refreshes a static object's box whenever it moves one.
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  std::fill(std::begin(collides_), std::end(collides_), 0xFFFFFFFFu);
  hookId_ = engine_.AddPhaseHook(FramePhase::Physics, [this](float seconds) { Step(seconds); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemovePhaseHook(hookId_);
  // The scene is gone before the engine's systems, so normally nothing is
  // left; whatever is, leaves Bullet before the world does.
  while (!colliders_.empty()) {
    RemoveCollider(*colliders_.back()->owner);
  }
  while (!bodies_.empty()) {
    RemoveBody(*bodies_.back()->owner);
  }
}

BodyState* PhysicsWorld::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
    for (const auto& component : t->gameObject().Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb && rb->state_ && !rb->IsDestroyed()) return rb->state_.get();
    }
  }
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.state_) return;
  auto state = std::make_unique<ColliderState>();
  ColliderState& c = *state;
  c.owner = &collider;
  c.serial = collider.serial_;
  c.trigger = collider.isTrigger;
  c.layer = collider.gameObject().layer();
  c.dims = ComputeDims(collider, collider.transform().LossyScale());
  c.shape = MakeShape(c.dims);
  collider.state_ = std::move(state);
  colliders_.push_back(&c);
  Attach(c, FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderState* c = collider.state_.get();
  if (!c) return;
  Detach(*c);
  std::erase(colliders_, c);
  // Its contacts end here, silently: the other party gets no exit event.
  std::erase_if(previous_, [c](const Contact& k) { return k.a == c || k.b == c; });
  collider.state_.reset();
}

void PhysicsWorld::Attach(ColliderState& c, BodyState* body) {
  c.body = body;
  c.record = {};
  if (body && !c.trigger) {
    c.pose = RelativePose(*c.owner, body->owner->transform());
    auto at = std::upper_bound(body->children.begin(), body->children.end(), c.serial,
                               [](uint64_t serial, const ColliderState* k) { return serial < k->serial; });
    body->children.insert(at, &c);
    RebuildCompound(*body);
    return;
  }
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *c.object;
  object.setCollisionShape(c.shape.get());
  c.record.collider = &c;
  c.record.body = body;
  c.record.layer = c.layer;
  object.setUserPointer(&c.record);
  if (c.trigger) {
    object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  if (body) {
    c.pose = RelativePose(*c.owner, body->owner->transform());
    object.setWorldTransform(body->body->getWorldTransform() * ToBt(c.pose));
    // Must stay active: Bullet only tests pairs where one side is active, and
    // a body's trigger has to report against static colliders too.
    object.forceActivationState(DISABLE_DEACTIVATION);
    body->triggers.push_back(&c);
  } else {
    c.pose = WorldPose(*c.owner);
    object.setWorldTransform(ToBt(c.pose));
    // Asleep like Bullet's own static bodies: skipped by the per-step box
    // update, and never tested against another static object.
    object.forceActivationState(ISLAND_SLEEPING);
  }
  world_->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Detach(ColliderState& c) {
  if (c.object) {
    world_->removeCollisionObject(c.object.get());
    c.object.reset();
    if (c.body) std::erase(c.body->triggers, &c);
  } else if (c.body) {
    std::erase(c.body->children, &c);
    RebuildCompound(*c.body);
  }
  c.body = nullptr;
  c.childIndex = -1;
  c.record = {};
}

void PhysicsWorld::RebuildCompound(BodyState& b) {
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) {
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  }
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderState& c = *b.children[i];
    c.childIndex = static_cast<int>(i);
    compound.addChildShape(ToBt(c.pose), c.shape.get());
  }
  ApplyMass(b);
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle()) {
    // Cached pair algorithms still describe the old children.
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    world_->updateSingleAabb(b.body.get());
  }
}

void PhysicsWorld::ReplaceShape(ColliderState& c) {
  std::unique_ptr<btCollisionShape> old = std::move(c.shape);
  c.shape = MakeShape(c.dims);
  if (c.object) {
    c.object->setCollisionShape(c.shape.get());
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(),
                                                                dispatcher_.get());
    world_->updateSingleAabb(c.object.get());
  } else if (c.body) {
    RebuildCompound(*c.body);
  }
}

void PhysicsWorld::Reinsert(btCollisionObject& object) {
  world_->removeCollisionObject(&object);
  world_->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::ReinsertBody(BodyState& b) {
  world_->removeRigidBody(b.body.get());
  AddBodyToWorld(b);
}

void PhysicsWorld::AddBodyToWorld(BodyState& b) {
  btRigidBody& body = *b.body;
  // Bullet files a body as movable only if it has mass when added; a
  // kinematic body has none, so it is added as dynamic and switched after.
  body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  const bool kinematic = b.kinematic;
  b.kinematic = false;
  ApplyMass(b);
  world_->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.kinematic = kinematic;
  ApplyKinematic(b);
  ApplyGravity(b);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.state_) return;
  auto state = std::make_unique<BodyState>();
  BodyState& b = *state;
  b.owner = &rigidbody;
  b.compound.reset(new btCompoundShape(false, 0));
  // The mass is set properly once the body's shape is known (ApplyMass).
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
  b.body.reset(new btRigidBody(info));
  b.pulled = TransformPose(rigidbody.transform());
  b.body->setWorldTransform(ToBt(b.pulled));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  b.layer = rigidbody.gameObject().layer();
  b.record.body = &b;
  b.record.layer = b.layer;
  b.body->setUserPointer(&b.record);
  b.massField = rigidbody.mass;
  b.dragField = rigidbody.drag;
  b.angularDragField = rigidbody.angularDrag;
  b.useGravity = rigidbody.useGravity;
  b.kinematic = rigidbody.isKinematic;
  b.constraints = rigidbody.constraints;
  ApplyDamping(b);
  ApplyConstraints(b);
  rigidbody.state_ = std::move(state);
  bodies_.push_back(&b);
  AddBodyToWorld(b);

  // Colliders below this body that were static, or belonged to a body
  // farther up, now belong to it.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>(true)) {
    ColliderState* c = collider->state_.get();
    if (!c || c->body == &b) continue;
    if (FindBody(*collider) != &b) continue;
    Detach(*c);
    Attach(*c, &b);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  if (!rigidbody.state_) return;
  // Out of the component first, so FindBody no longer offers this body.
  std::unique_ptr<BodyState> state = std::move(rigidbody.state_);
  BodyState& b = *state;
  std::vector<ColliderState*> members = b.children;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderState* c : members) {
    Detach(*c);
  }
  world_->removeRigidBody(b.body.get());
  std::erase(bodies_, &b);
  for (ColliderState* c : members) {
    Attach(*c, FindBody(*c->owner));
  }
}

// ---------------------------------------------------------------------------
// Body settings

void PhysicsWorld::ApplyMass(BodyState& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float mass = b.massField > kMinMass ? b.massField : kMinMass;  // NaN too
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
}

void PhysicsWorld::ApplyDamping(BodyState& b) {
  b.body->setDamping(DampingOf(b.dragField), DampingOf(b.angularDragField));
}

void PhysicsWorld::ApplyGravity(BodyState& b) {
  btRigidBody& body = *b.body;
  if (b.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world_->getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::ApplyKinematic(BodyState& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.pulled = TransformPose(b.owner->transform());
  }
  ApplyMass(b);
  ApplyGravity(b);
  ApplyConstraints(b);
  // A kinematic body's velocity is derived from its last two poses; starting
  // both at the current one keeps the switch from reading as a jump.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::ApplyConstraints(BodyState& b) {
  auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasAll(b.constraints, x) ? 0.0f : 1.0f, HasAll(b.constraints, y) ? 0.0f : 1.0f,
                     HasAll(b.constraints, z) ? 0.0f : 1.0f);
  };
  using C = RigidbodyConstraints;
  const btVector3 linear = factor(C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
  const btVector3 angular = factor(C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
  btRigidBody& body = *b.body;
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  // Bullet's factors scale what forces and contacts add, not the velocity a
  // body already has on a newly frozen axis.
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
}

// ---------------------------------------------------------------------------
// Settings of the world

Vector3 PhysicsWorld::Gravity() const {
  return ToVec(world_->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  world_->setGravity(ToBt(gravity));
  for (BodyState* b : bodies_) {
    ApplyGravity(*b);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (LayersCollide(a, b) != ignore) return;
  if (ignore) {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  for (ColliderState* c : colliders_) {
    if (c->object && (c->layer == a || c->layer == b)) Reinsert(*c->object);
  }
  for (BodyState* body : bodies_) {
    if (body->layer == a || body->layer == b) ReinsertBody(*body);
  }
}

// ---------------------------------------------------------------------------
// The step

void PhysicsWorld::RemoveDestroyed() {
  // Colliders first, so a destroyed body does not hand its destroyed
  // colliders on to another owner just before they go too.
  for (size_t i = colliders_.size(); i-- > 0;) {
    if (i < colliders_.size() && colliders_[i]->owner->IsDestroyed()) RemoveCollider(*colliders_[i]->owner);
  }
  for (size_t i = bodies_.size(); i-- > 0;) {
    if (i < bodies_.size() && bodies_[i]->owner->IsDestroyed()) RemoveBody(*bodies_[i]->owner);
  }
}

void PhysicsWorld::PlaceTriggers(BodyState& b) {
  const btTransform& frame = b.body->getWorldTransform();
  for (ColliderState* t : b.triggers) {
    t->object->setWorldTransform(frame * ToBt(t->pose));
    world_->updateSingleAabb(t->object.get());
  }
}

void PhysicsWorld::Sync() {
  RemoveDestroyed();

  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyState& b = *bodies_[i];
    const Rigidbody& rb = *b.owner;
    if (rb.isKinematic != b.kinematic) {
      b.kinematic = rb.isKinematic;
      ApplyKinematic(b);
    }
    if (rb.mass != b.massField) {
      b.massField = rb.mass;
      ApplyMass(b);
    }
    if (rb.drag != b.dragField || rb.angularDrag != b.angularDragField) {
      b.dragField = rb.drag;
      b.angularDragField = rb.angularDrag;
      ApplyDamping(b);
    }
    if (rb.useGravity != b.useGravity) {
      b.useGravity = rb.useGravity;
      ApplyGravity(b);
    }
    if (rb.constraints != b.constraints) {
      b.constraints = rb.constraints;
      ApplyConstraints(b);
    }
    const int layer = rb.gameObject().layer();
    if (layer != b.layer) {
      b.layer = layer;
      b.record.layer = layer;
      ReinsertBody(b);
    }
  }

  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderState& c = *colliders_[i];
    const Collider& collider = *c.owner;
    if (collider.isTrigger != c.trigger) {
      Detach(c);
      c.trigger = collider.isTrigger;
      Attach(c, FindBody(collider));
    }
    const int layer = collider.gameObject().layer();
    if (layer != c.layer) {
      c.layer = layer;
      if (c.object) {
        c.record.layer = layer;
        Reinsert(*c.object);
      }
    }
    const ShapeDims dims = ComputeDims(collider, collider.transform().LossyScale());
    if (!(dims == c.dims)) {
      c.dims = dims;
      ReplaceShape(c);
    }
    if (!c.body) {
      const Pose pose = WorldPose(collider);
      if (!(pose == c.pose)) {
        c.pose = pose;
        c.object->setWorldTransform(ToBt(pose));
        world_->updateSingleAabb(c.object.get());
      }
    } else {
      const Pose pose = RelativePose(collider, c.body->owner->transform());
      if (!(pose == c.pose)) {
        c.pose = pose;
        if (!c.object) {
          c.body->compound->updateChildTransform(c.childIndex, ToBt(pose), true);
          world_->updateSingleAabb(c.body->body.get());
        }
      }
    }
  }

  for (BodyState* bp : bodies_) {
    BodyState& b = *bp;
    btRigidBody& body = *b.body;
    const Transform& t = b.owner->transform();
    Pose pose = TransformPose(t);
    if (b.kinematic) {
      // Placed every step: Bullet derives the velocity that pushes dynamic
      // bodies from the move since the last step.
      if (b.movePosition) pose.position = *b.movePosition;
      if (b.moveRotation) pose.rotation = *b.moveRotation;
      body.setWorldTransform(ToBt(pose));
      world_->updateSingleAabb(&body);
    } else {
      const bool moved = b.movePosition || b.moveRotation;
      if (b.movePosition) pose.position = *b.movePosition;
      if (b.moveRotation) pose.rotation = *b.moveRotation;
      b.movePosition.reset();
      b.moveRotation.reset();
      if (moved || !(pose == b.pulled)) {
        body.setWorldTransform(ToBt(pose));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        world_->updateSingleAabb(&body);
        if (moved) {
          b.owner->transform().SetPositionAndRotation(pose.position, pose.rotation);
          pose = TransformPose(b.owner->transform());
        }
        b.pulled = pose;
      }
    }
    PlaceTriggers(b);
    b.linearBefore = body.getLinearVelocity();
    b.angularBefore = body.getAngularVelocity();
  }
}

void PhysicsWorld::Pull() {
  for (BodyState* bp : bodies_) {
    BodyState& b = *bp;
    Transform& t = b.owner->transform();
    if (b.kinematic) {
      if (b.movePosition) t.SetPosition(*b.movePosition);
      if (b.moveRotation) t.SetRotation(*b.moveRotation);
      b.movePosition.reset();
      b.moveRotation.reset();
      continue;
    }
    const btTransform& pose = b.body->getWorldTransform();
    t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
    b.pulled = TransformPose(t);
    // Bullet refreshes boxes at the start of the next step; queries made
    // before it must already see the body where it now is.
    world_->updateSingleAabb(b.body.get());
    PlaceTriggers(b);
  }
}

void PhysicsWorld::FindContacts() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const ObjectRecord* r0 = RecordOf(m->getBody0());
    const ObjectRecord* r1 = RecordOf(m->getBody1());
    if (!r0 || !r1) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kTouchDistance) continue;
      ColliderState* c0 = ResolveCollider(*r0, p.m_index0);
      ColliderState* c1 = ResolveCollider(*r1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c1->serial < c0->serial;
      Contact contact;
      contact.a = swap ? c1 : c0;
      contact.b = swap ? c0 : c1;
      contact.trigger = c0->trigger || c1->trigger;
      contact.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from body 1 towards body 0.
      contact.normal = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
      current_.push_back(contact);
    }
  }
  std::sort(current_.begin(), current_.end(),
            [](const Contact& x, const Contact& y) { return PairLess(x.a, x.b, y.a, y.b); });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Contact& x, const Contact& y) { return x.a == y.a && x.b == y.b; }),
                 current_.end());

  events_.clear();
  auto emit = [&](EventKind kind, const Contact& k) {
    Event e;
    e.kind = kind;
    e.a = k.a->owner;
    e.b = k.b->owner;
    e.point = ToVec(k.point);
    e.normal = ToVec(k.normal);
    e.velocityA = ToVec(PointVelocity(*k.a, k.point));
    e.velocityB = ToVec(PointVelocity(*k.b, k.point));
    events_.push_back(e);
  };
  auto began = [&](const Contact& k) {
    if (k.trigger) {
      // The first step of an overlap is a step of the stay as well: a handler
      // that keeps its state in stay must see it in the step things begin.
      emit(EventKind::TriggerEnter, k);
      emit(EventKind::TriggerStay, k);
    } else if (IsDynamic(*k.a) || IsDynamic(*k.b)) {
      emit(EventKind::CollisionEnter, k);
    }
  };
  size_t i = 0;
  size_t j = 0;
  while (i < previous_.size() || j < current_.size()) {
    const bool takeOld =
        j == current_.size() ||
        (i < previous_.size() && PairLess(previous_[i].a, previous_[i].b, current_[j].a, current_[j].b));
    const bool takeNew =
        i == previous_.size() ||
        (j < current_.size() && PairLess(current_[j].a, current_[j].b, previous_[i].a, previous_[i].b));
    if (takeOld) {
      if (previous_[i].trigger) emit(EventKind::TriggerExit, previous_[i]);
      ++i;
    } else if (takeNew) {
      began(current_[j]);
      ++j;
    } else {
      if (previous_[i].trigger != current_[j].trigger) {
        if (previous_[i].trigger) emit(EventKind::TriggerExit, previous_[i]);
        began(current_[j]);
      } else if (current_[j].trigger) {
        emit(EventKind::TriggerStay, current_[j]);
      }
      ++i;
      ++j;
    }
  }
  previous_.swap(current_);
}

namespace {

bool Alive(const Collider* c) {
  return c && !c->IsDestroyed() && PhysicsWorld::StateOf(*c) && c->IsActiveAndEnabled();
}

GameObject& ReceiverOf(const Collider& c) {
  const BodyState* body = PhysicsWorld::StateOf(c)->body;
  return body ? body->owner->gameObject() : c.gameObject();
}

}  // namespace

void PhysicsWorld::Deliver(const Event& e, bool toFirst) {
  Collider* self = toFirst ? e.a.Get() : e.b.Get();
  Collider* other = toFirst ? e.b.Get() : e.a.Get();
  if (!Alive(self) || !Alive(other)) return;
  const Handle<GameObject> receiver(&ReceiverOf(*self));

  Collision collision;
  if (e.kind == EventKind::CollisionEnter) {
    const BodyState* otherBody = StateOf(*other)->body;
    collision.collider = other;
    collision.rigidbody = otherBody ? otherBody->owner : nullptr;
    collision.gameObject = &ReceiverOf(*other);
    collision.relativeVelocity = toFirst ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.point = e.point;
    collision.normal = toFirst ? e.normal : -e.normal;
  }
  // Indexed, re-checked each time: a callback may destroy or deactivate
  // either party, or add components to the receiver.
  for (size_t i = 0;; ++i) {
    GameObject* go = receiver.Get();
    if (!go || go->IsDestroyed() || !go->ActiveInHierarchy() || i >= go->Components().size()) return;
    if (!Alive(self) || !Alive(other)) return;
    Component& component = *go->Components()[i];
    if (component.IsDestroyed() || !component.IsActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        component.OnTriggerEnter(*other);
        break;
      case EventKind::TriggerStay:
        component.OnTriggerStay(*other);
        break;
      case EventKind::TriggerExit:
        component.OnTriggerExit(*other);
        break;
      case EventKind::CollisionEnter:
        component.OnCollisionEnter(collision);
        break;
    }
  }
}

void PhysicsWorld::Step(float seconds) {
  Sync();
  // No fixed sub-stepping: exactly one internal step of `seconds`.
  world_->stepSimulation(seconds, 0);
  Pull();
  FindContacts();
  for (size_t i = 0; i < events_.size(); ++i) {
    // A copy: a callback may run queries or add colliders, but the event list
    // itself is only rebuilt by the next step.
    const Event e = events_[i];
    Deliver(e, true);
    Deliver(e, false);
  }
}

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
