// The physics world's setup and its registered contents: colliders and bodies
// joining and leaving Bullet, each collider's shape, the settings of bodies and
// of the world (gravity, the layer matrix).

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_internal.h"

namespace engine::physics_detail {
namespace {

// Shapes are never thinner than this, so Bullet never sees a degenerate one.
constexpr float kMinDimension = 1e-4f;
// Bullet's default convex margin; thinner boxes get a smaller one, since a box's
// margin lies inside its extents and must not exceed them.
constexpr float kBoxMargin = 0.04f;
// Bullet treats a mass of zero as immovable, so ApplyMass raises zero, negative and NaN masses of
// dynamic bodies to this floor.
constexpr float kMinMass = 1e-6f;

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
  switch (d.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
      const float thinnest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
      // Half extents of (0.5, 0.02, 0.5) give a margin of min(0.04, 0.01) = 0.01.
      box->setMargin(std::min(kBoxMargin, thinnest * 0.5f));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(d.radius);
    case ShapeKind::Capsule: {
      // Bullet's capsule takes the distance between the two cap centres, not the total height.
      // halfHeight already leaves out the caps, so doubling it is enough.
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
  // A drag of 2 gives d = 0.865, and a step of 0.5 s then keeps 0.135^0.5 = 0.368 of the velocity,
  // which is exp(-1). Zero, negative and NaN drags give no damping.
  return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f;
}

// Admits a broadphase pair only when it can ever report or respond.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  // An admitted pair is not asked about again while its boxes overlap, so a change of layer or
  // matrix has to go through Reinsert or ReinsertBody to take effect on it.
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const ObjectRecord* r0 = RecordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectRecord* r1 = RecordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!r0 || !r1) return false;
    if (!r0->body && !r1->body) return false;
    // A body's triggers carry its body pointer too, so they do not pair with their own body or
    // with each other.
    if (r0->body && r0->body == r1->body) return false;
    return world_.LayersCollide(r0->layer, r1->layer);
  }

 private:
  const PhysicsWorld& world_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Poses and shapes

Pose WorldPose(const Collider& c) {
  return {c.transform().TransformPoint(c.center), c.transform().Rotation()};
}

// Built from local values only, so it does not pick up float noise while the
// body moves.
Pose RelativePose(const Collider& c, const Transform& bodyTransform) {
  Vector3 p = c.center;
  Quaternion r = QuaternionIdentity();
  // Climbs from the collider to the body, taking the point through each local transform in turn.
  // The body's own local transform is left out, and its lossy scale is applied last instead. For a
  // child at (0, 1, 0) with scale 2 and centre (1, 0, 0), under a body scaled by 3, p becomes (2,
  // 1, 0) and then (6, 3, 0). A collider on the body's own object skips the loop.
  for (const Transform* t = &c.transform(); t && t != &bodyTransform; t = t->Parent()) {
    p = t->LocalPosition() + Rotate(t->LocalRotation(), t->LocalScale() * p);
    r = t->LocalRotation() * r;
  }
  return {bodyTransform.LossyScale() * p, glm::normalize(r)};
}

Pose TransformPose(const Transform& t) {
  return {t.Position(), t.Rotation()};
}

ColliderFields PhysicsWorld::FieldsOf(const Collider& collider) {
  ColliderFields f;
  f.center = collider.center;
  switch (collider.shape_) {
    case Collider::Shape::Box:
      f.size = static_cast<const BoxCollider&>(collider).size;
      break;
    case Collider::Shape::Sphere:
      f.radius = static_cast<const SphereCollider&>(collider).radius;
      break;
    case Collider::Shape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      f.radius = capsule.radius;
      f.height = capsule.height;
      f.direction = capsule.direction;
      break;
    }
  }
  return f;
}

// Depends only on the component's fields and the given scale, so Collider::Bounds can use it for a
// collider outside the world. Sync compares its result with the stored one to see when a shape
// must be replaced.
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
      // The modulo steps pick the other two axes. With radius 0.5, height 2, direction y and scale
      // (1, 2, 3), along is 2 and across is 3, so the radius is 1.5 and halfHeight is 2 * 2 * 0.5
      // - 1.5 = 0.5.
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
  capsuleBox_ = std::make_unique<CapsuleBoxCollision>(*configuration_);
  capsuleBox_->Register(*dispatcher_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // The solver stops iterating once no contact's correction in a pass exceeds
  // about 0.3 mm/s (the threshold bounds its square) instead of always running
  // its ten passes: most steps are runners resting on floors, settled after
  // one or two passes.
  world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-7f;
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
    // Removal shortens the list, which ends the loop. With the colliders gone first, RemoveBody
    // has none left to attach elsewhere.
    RemoveCollider(*colliders_.back()->owner);
  }
  while (!bodies_.empty()) {
    RemoveBody(*bodies_.back()->owner);
  }
}

// Finds the nearest registered body at or above the collider. A Rigidbody without state_ is passed
// over and the search goes on to the parents; AddBody and RemoveBody rely on this when they hand
// colliders over.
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
  // The state lives on the heap, so the address put in colliders_ stays good after ownership moves
  // to the component.
  collider.state_ = std::move(state);
  colliders_.push_back(&c);
  Attach(c, FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderState* c = collider.state_.get();
  if (!c) return;
  // Detach comes first, because until then Bullet still points at this state's shape.
  Detach(*c);
  std::erase(colliders_, c);
  // Its contacts end here, silently: the other party gets no exit event.
  std::erase_if(previous_, [c](const Contact& k) { return k.a == c || k.b == c; });
  collider.state_.reset();
}

// Puts a detached collider into one of two forms. A solid collider under a body becomes a compound
// child and leaves its record empty, because Bullet reports the body's object for it. Any other
// collider gets a collision object whose user pointer is the record here. The shape made earlier
// is reused.
void PhysicsWorld::Attach(ColliderState& c, BodyState* body) {
  c.body = body;
  c.record = {};
  if (body && !c.trigger) {
    c.pose = RelativePose(*c.owner, body->owner->transform());
    // Kept sorted by serial, so child indices follow creation order however often colliders are
    // attached again.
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
  // The object leaves the world before it is freed, since Bullet holds its address. The state
  // itself survives, so Attach can put the collider back in another form and contacts remembered
  // in previous_ still match it.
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
  b.direct = b.children.size() == 1 && b.children[0]->pose == Pose{};
  b.body->setCollisionShape(b.direct ? b.children[0]->shape.get()
                                     : static_cast<btCollisionShape*>(&compound));
  ApplyMass(b);
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle()) {
    // Cached pair algorithms still describe the old children.
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    world_->updateSingleAabb(b.body.get());
  }
}

void PhysicsWorld::ReplaceShape(ColliderState& c) {
  // The old shape is held until the function returns, because the object or compound points at it
  // until the new one is in place.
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
  // Removal drops the object's pairs and adding it finds them anew, so PairFilter is asked again
  // under the current layers.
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
  // ApplyMass gives a kinematic body no mass, so the flag is lowered while the body is added and
  // restored right after; ApplyKinematic then sets flags, mass and gravity for the real mode.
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
  b.gyroscopic = (b.body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0;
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
  // A copy, because Detach edits both lists while the loop runs.
  std::vector<ColliderState*> members = b.children;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderState* c : members) {
    Detach(*c);
  }
  world_->removeRigidBody(b.body.get());
  std::erase(bodies_, &b);
  for (ColliderState* c : members) {
    // The collider falls to the next registered body up the parents, or becomes static if there is
    // none.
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
    // Without children the inertia stays zero, which Bullet turns into zero inverse inertia, so
    // torques do not turn the body.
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
  // The flag stops Bullet from writing world gravity to the body when the body is added or the
  // world's gravity changes. The vector is set as well, since the flag alone does not clear the
  // one already stored.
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
  // Bodies do not fall asleep, so nothing here has to wake one after changing its fields, its pose
  // or the gravity.
  body.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::ApplyConstraints(BodyState& b) {
  auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    // A frozen axis gets factor 0 and a free one 1. Freezing x gives (0, 1, 1), which turns a
    // velocity of (3, 4, 0) into (0, 4, 0) below.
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
  // Equal values mean a change is due: the pair collides and is to be ignored, or the reverse.
  // Otherwise the matrix already says so, and returning saves reinserting the objects on these
  // layers.
  if (LayersCollide(a, b) != ignore) return;
  if (ignore) {
    // Both halves are written to keep the matrix symmetric. When a equals b, the two lines touch
    // the same bit.
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  for (ColliderState* c : colliders_) {
    // Compound children have no object of their own; the next loop covers them through their
    // body's layer.
    if (c->object && (c->layer == a || c->layer == b)) Reinsert(*c->object);
  }
  for (BodyState* body : bodies_) {
    if (body->layer == a || body->layer == b) ReinsertBody(*body);
  }
}

}  // namespace engine::physics_detail
