#pragma once
// What a component's OnCollisionEnter learns about the contact that just began.
//
// Every field describes the OTHER party of the contact. The pointers are valid
// only during the callback: keep a Handle if the object is needed later.

#include "platform/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct Collision {
  // The other party's collider that touched.
  Collider* collider = nullptr;
  // The body that collider belongs to, or nullptr for a static collider.
  Rigidbody* rigidbody = nullptr;
  // The object that received the event on the other side: the body's object,
  // or the collider's own object when it has no body.
  GameObject* gameObject = nullptr;
  // The other party's velocity at the contact minus the receiver's, in m/s,
  // taken before the step that resolved the contact (so an impact reads as
  // its full speed, not the near-zero speed after the bounce was solved).
  Vector3 relativeVelocity{0, 0, 0};
  // A world point on the contact, in metres.
  Vector3 point{0, 0, 0};
  // Unit contact normal pointing from the other party towards the receiver
  // (a ball landing on a floor reads (0, 1, 0)).
  Vector3 normal{0, 0, 0};
};

}  // namespace engine
