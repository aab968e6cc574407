// Contacts of a step: the touching pairs found in Bullet's manifolds, compared
// with the last step's, and the events that follow delivered to both parties.
//
// Pairs are ordered by the colliders' creation serials, never taken in
// Bullet's manifold order: that is the order the broadphase happened to meet
// the pairs in, which changes with where objects stand and with what met and
// parted before, so game code that reacts to several contacts of one step (two
// pads' volumes reaching one runner) would act differently in the same scene
// laid out another way. Keeping both steps' pairs sorted also lets one merge
// tell begun, lasting and ended pairs apart, in buffers reused from step to
// step.
//
// A step's events are all collected before the first is delivered: a
// callback may destroy, deactivate or add colliders and bodies, and Bullet's
// manifolds must not change under the loop that reads them.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world_internal.h"

namespace engine::physics_detail {
namespace {

// A manifold point within this distance counts as touching. Bullet keeps
// points up to its contact breaking threshold (a few centimetres) apart, so
// "a manifold exists" is not "the shapes touch"; resting contacts settle a
// fraction of a millimetre either side of zero.
constexpr float kTouchDistance = 0.005f;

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

bool Alive(const Collider* c) {
  return c && !c->IsDestroyed() && PhysicsWorld::StateOf(*c) && c->IsActiveAndEnabled();
}

GameObject& ReceiverOf(const Collider& c) {
  const BodyState* body = PhysicsWorld::StateOf(c)->body;
  return body ? body->owner->gameObject() : c.gameObject();
}

}  // namespace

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

void PhysicsWorld::DeliverEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    // A copy: a callback may run queries or add colliders, but the event list
    // itself is only rebuilt by the next step.
    const Event e = events_[i];
    Deliver(e, true);
    Deliver(e, false);
  }
}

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

}  // namespace engine::physics_detail
