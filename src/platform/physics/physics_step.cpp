// One physics step: game-side changes pushed into Bullet, the simulation
// step, the resulting poses pulled back into transforms, then the step's
// contacts.

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_internal.h"

namespace engine::physics_detail {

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
  // Nothing can have been marked since the last look while the count stands.
  const uint64_t destroyRequests = engine_.GetScene().DestroyRequests();
  if (destroyRequests != sweptDestroyRequests_) {
    sweptDestroyRequests_ = destroyRequests;
    RemoveDestroyed();
  }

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
      c.transformChanges = UINT32_MAX;  // a new object: pushed whole below
    }
    const int layer = collider.gameObject().layer();
    if (layer != c.layer) {
      c.layer = layer;
      if (c.object) {
        c.record.layer = layer;
        Reinsert(*c.object);
      }
    }
    if (!c.body) {
      // Most of a level is static boxes that never move: only a count and
      // the fields are looked at for them, so a long track costs no more per
      // step than a short one.
      const uint32_t changes = collider.transform().Changes();
      const ColliderFields fields = FieldsOf(collider);
      if (changes == c.transformChanges && fields == c.fields) continue;
      c.fields = fields;
    }
    const ShapeDims dims = ComputeDims(collider, collider.transform().LossyScale());
    if (!(dims == c.dims)) {
      c.dims = dims;
      ReplaceShape(c);
    }
    if (!c.body) {
      const Pose pose = WorldPose(collider);
      // The pose has just refreshed the world values, so the next change
      // raises the count again.
      c.transformChanges = collider.transform().Changes();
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
          BodyState& b = *c.body;
          if (b.direct || (b.children.size() == 1 && pose == Pose{})) {
            RebuildCompound(b);  // the collider moves off or onto the body's origin
          } else {
            b.compound->updateChildTransform(c.childIndex, ToBt(pose), true);
            world_->updateSingleAabb(b.body.get());
          }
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
    // Bullet's implicit gyroscopic term is a 3x3 solve per body and step, and
    // exactly zero for a body that neither turns nor is being turned (every
    // runner: its rotation is frozen), so it is asked for only otherwise.
    const bool turning = !body.getAngularVelocity().isZero() || !body.getTotalTorque().isZero();
    const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(b.gyroscopic && turning ? body.getFlags() | gyroscopic : body.getFlags() & ~gyroscopic);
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

PhysicsCost PhysicsWorld::Cost() const {
  PhysicsCost cost = cost_;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - trackedSince_).count();
  const uint64_t ticks = CostTicks() - ticksSince_;
  if (seconds > 0 && ticks > 0) {
    const double perTick = seconds / static_cast<double>(ticks);
    cost.stepSeconds = static_cast<double>(stepTicks_) * perTick;
    cost.querySeconds = static_cast<double>(queryTicks_) * perTick;
  }
  return cost;
}

void PhysicsWorld::Step(float seconds) {
  Sync();
  // No fixed sub-stepping: exactly one internal step of `seconds`.
  {
    const CostTimer timer(trackCost_, stepTicks_, cost_.steps);
    world_->stepSimulation(seconds, 0);
  }
  Pull();
  FindContacts(seconds);
  DeliverEvents();
}

}  // namespace engine::physics_detail
