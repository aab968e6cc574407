/*
 * Gives game code its handle on one simulated body. Enabling the component registers it with the
 * engine's physics world and disabling it takes it out; between the two, state_ leads to the
 * Bullet body, and velocity, force and pose calls go straight to that. The settings setters write
 * the component's own field first, then the copy in state_, and have the world apply it at once.
 * Without state_, setters keep just the field, velocities read as zero, the pose comes from the
 * transform, and forces and moves are dropped.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world_internal.h"

namespace engine {

using physics_detail::PhysicsWorld;
using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Normally gone at OnDisable; this covers a component torn down without it.
  if (state_) {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
  }
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(engine()).AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (!state_) return;
  // Looked up and tested for null, because the engine may have no physics world at this point.
  if (auto* world = engine().FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

Vector3 Rigidbody::Velocity() const {
  return state_ ? ToVec(state_->body->getLinearVelocity()) : Vector3Zero;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!state_ || state_->kinematic) return;
  btRigidBody& body = *state_->body;
  // Bullet applies the linear factor to forces and impulses but not to a velocity set directly, so
  // it is multiplied in here; an axis with factor 0 gets no velocity.
  body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
}

Vector3 Rigidbody::AngularVelocity() const {
  return state_ ? ToVec(state_->body->getAngularVelocity()) : Vector3Zero;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (!state_ || state_->kinematic) return;
  btRigidBody& body = *state_->body;
  body.setAngularVelocity(ToBt(radiansPerSecond) * body.getAngularFactor());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!state_ || state_->kinematic) return;
  btRigidBody& body = *state_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet takes forces only; its own mass is the clamped one.
      body.applyCentralForce(f / body.getInvMass());
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // The field is stored even when this returns early; the world is told only of a real change.
  if (!state_ || state_->kinematic == kinematic) return;
  state_->kinematic = kinematic;
  PhysicsWorld::Of(engine()).ApplyKinematic(*state_);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  if (!state_) return;
  state_->useGravity = use;
  PhysicsWorld::Of(engine()).ApplyGravity(*state_);
}

void Rigidbody::SetMass(float kilograms) {
  mass = kilograms;
  if (!state_) return;
  state_->massField = kilograms;
  PhysicsWorld::Of(engine()).ApplyMass(*state_);
}

void Rigidbody::SetDrag(float perSecond) {
  drag = perSecond;
  if (!state_) return;
  state_->dragField = perSecond;
  PhysicsWorld::Of(engine()).ApplyDamping(*state_);
}

void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag = perSecond;
  if (!state_) return;
  state_->angularDragField = perSecond;
  PhysicsWorld::Of(engine()).ApplyDamping(*state_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints frozen) {
  constraints = frozen;
  if (!state_) return;
  state_->constraints = frozen;
  PhysicsWorld::Of(engine()).ApplyConstraints(*state_);
}

Vector3 Rigidbody::Position() const {
  // Bullet's pose, which can differ from the transform's when game code has moved the object since
  // the last step.
  return state_ ? ToVec(state_->body->getWorldTransform().getOrigin()) : transform().Position();
}

Quaternion Rigidbody::Rotation() const {
  if (!state_) return transform().Rotation();
  return ToQuat(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(Vector3 position) {
  // Only a request: Position() is unchanged by this call, and a second call before the request is
  // used replaces the first.
  if (state_) state_->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (state_) state_->moveRotation = glm::normalize(rotation);
}

float Rigidbody::ColliderBottom(float none) const {
  if (!state_) return none;
  // Both lists, each collider by its field as it stands: one switched to or
  // from a trigger changes lists only at the next step.
  float lowest = std::numeric_limits<float>::infinity();
  // Starting from infinity, any finite height wins: solid colliders at 0.5 and 2 with a trigger at
  // -1 give 0.5.
  for (const auto* list : {&state_->children, &state_->triggers}) {
    for (const physics_detail::ColliderState* c : *list) {
      if (!c->owner->isTrigger) lowest = std::min(lowest, c->owner->LowestY());
    }
  }
  // Still infinity means no solid collider was found, so the caller's fallback is returned.
  return lowest == std::numeric_limits<float>::infinity() ? none : lowest;
}

}  // namespace engine
