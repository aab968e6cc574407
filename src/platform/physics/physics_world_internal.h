#pragma once
// The physics world of one engine and the Bullet state behind each collider
// and body. Only the physics layer's own .cpp files include this.
//
// Bullet mapping:
//   - a Rigidbody is a btRigidBody whose shape is a btCompoundShape holding
//     one child per non-trigger collider on the body's object or below it;
//     a body whose one collider sits at the body's own origin uses that
//     collider's shape itself (compound contact algorithms cost more and
//     allocate as pairs come and go), the compound kept beside it for the
//     mass properties, so those do not depend on which shape Bullet sees;
//   - a static collider (no body up the chain) and every trigger (with or
//     without a body) is its own btCollisionObject; a trigger that belongs to
//     a body is moved with the body by this layer;
//   - each Bullet object's user pointer is the ObjectRecord of its state.
// Pairs are admitted by one broadphase filter (layer matrix, "at least one
// side has a body", "not a body against its own triggers"), so the filter
// groups and masks of Bullet are not used. Anything that changes the filter's
// answer for an object (its layer, the matrix) re-inserts the object, because
// the broadphase only asks the filter when a pair first appears.
//
// Capsule-box pairs get their contacts in closed form (capsule_box_collision.h).
//
// The world's work lives in one file per concept: physics_world.cpp (setup,
// colliders and bodies joining and leaving, settings), physics_step.cpp (push,
// step, pull), physics_contacts.cpp (the step's contact events and their
// delivery), physics_queries.cpp (ray casts, sphere overlaps).

#include <chrono>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/math/math.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/capsule_box_collision.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_detail {

// A tick count for timing short spans: the processor's time-stamp counter
// where there is one, which reads in a few nanoseconds (the steady clock takes
// tens, and a frame times about twenty spans, which would show in what is
// measured); elsewhere the steady clock's nanoseconds. Ticks become seconds
// by how many passed over a span the steady clock also timed.
inline uint64_t CostTicks() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
#endif
}

struct ColliderState;
struct BodyState;

// What one Bullet collision object stands for.
struct ObjectRecord {
  ColliderState* collider = nullptr;  // a collider's own object: static or trigger
  BodyState* body = nullptr;          // the body, or the body a trigger object follows
  int layer = 0;                      // the layer the broadphase filter sees
};

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape in world units (scale applied), about its own centre.
struct ShapeDims {
  ShapeKind kind = ShapeKind::Box;
  Vector3 halfExtents{0, 0, 0};  // box
  float radius = 0;              // sphere, capsule
  float halfHeight = 0;          // capsule: half the straight part between the caps
  int axis = 1;                  // capsule: 0, 1, 2 = local x, y, z
  friend bool operator==(const ShapeDims&, const ShapeDims&) = default;
};

struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  friend bool operator==(const Pose&, const Pose&) = default;
};

// What a collider's shape and pose are made from besides its transform: a
// static collider whose transform and fields are as they were needs nothing
// pushed.
struct ColliderFields {
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};  // box
  float radius = 0;       // sphere, capsule
  float height = 0;       // capsule
  int direction = 0;      // capsule
  friend bool operator==(const ColliderFields&, const ColliderFields&) = default;
};

struct ColliderState {
  Collider* owner = nullptr;
  uint64_t serial = 0;
  ObjectRecord record;
  ShapeDims dims;
  std::unique_ptr<btCollisionShape> shape;
  // Set for static colliders and triggers; compound children have none.
  std::unique_ptr<btCollisionObject> object;
  BodyState* body = nullptr;
  int childIndex = -1;  // place in the body's compound, for compound children
  bool trigger = false;
  int layer = 0;
  // The last pose pushed to Bullet: the world pose for a static collider, the
  // pose relative to the body's frame otherwise.
  Pose pose;
  // A static collider's transform count and fields when last pushed; the
  // count's start value is one no transform has read yet.
  uint32_t transformChanges = UINT32_MAX;
  ColliderFields fields;
};

struct BodyState {
  Rigidbody* owner = nullptr;
  ObjectRecord record;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  bool direct = false;                   // the body's shape is its one child's own (see above)
  std::vector<ColliderState*> children;  // compound order, sorted by serial
  std::vector<ColliderState*> triggers;  // trigger objects that follow the body
  int layer = 0;
  // The settings fields as last read; the world re-reads them before a step.
  float massField = 1;
  float dragField = 0;
  float angularDragField = 0;
  bool useGravity = true;
  bool kinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  bool gyroscopic = true;  // Bullet's own choice for the body (see Sync)
  // The transform's pose right after the world last wrote it: a different pose
  // before the next step means game code moved the body.
  Pose pulled;
  std::optional<Vector3> movePosition;
  std::optional<Quaternion> moveRotation;
  // Velocities before the last step, for the relative velocity of impacts.
  btVector3 linearBefore{0, 0, 0};
  btVector3 angularBefore{0, 0, 0};
};

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Engine& engine) { return engine.System<PhysicsWorld>(); }

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);

  // Apply a body's settings fields to Bullet now.
  void ApplyMass(BodyState& body);
  void ApplyDamping(BodyState& body);
  void ApplyGravity(BodyState& body);
  void ApplyKinematic(BodyState& body);
  void ApplyConstraints(BodyState& body);

  int Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::span<RaycastHit> hits,
              LayerMask mask, bool hitTriggers, const Rigidbody* ignore);
  int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                    bool hitTriggers);

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const { return (collides_[a] >> b) & 1u; }

  void SyncTransforms() { Sync(); }
  void Step(float seconds);

  void TrackCost(bool on) {
    trackCost_ = on;
    cost_ = {};
    stepTicks_ = queryTicks_ = 0;
    trackedSince_ = std::chrono::steady_clock::now();
    ticksSince_ = CostTicks();
  }
  PhysicsCost Cost() const;

  // The Bullet-free parts of a collider's geometry, shared with Collider.
  static ShapeDims ComputeDims(const Collider& collider, Vector3 lossyScale);
  static ColliderFields FieldsOf(const Collider& collider);
  static Collider* Owner(const ColliderState& state) { return state.owner; }
  static uint64_t SerialOf(const Collider& collider) { return collider.serial_; }
  static ColliderState* StateOf(const Collider& collider) { return collider.state_.get(); }
  static BodyState* StateOf(const Rigidbody& rigidbody) { return rigidbody.state_.get(); }

 private:
  struct Contact {
    ColliderState* a;  // the earlier-created collider of the pair
    ColliderState* b;
    bool trigger;
    btVector3 point;
    btVector3 normal;  // from b towards a
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Handle<Collider> a;
    Handle<Collider> b;
    Vector3 point;
    Vector3 normal;     // from b towards a
    Vector3 velocityA;  // point velocities before the step
    Vector3 velocityB;
  };

  BodyState* FindBody(const Collider& collider) const;
  void Attach(ColliderState& state, BodyState* body);
  void Detach(ColliderState& state);
  void RebuildCompound(BodyState& body);
  void ReplaceShape(ColliderState& state);
  void AddBodyToWorld(BodyState& body);
  void Reinsert(btCollisionObject& object);
  void ReinsertBody(BodyState& body);
  void PlaceTriggers(BodyState& body);
  void RemoveDestroyed();
  void Sync();
  void Pull();
  // The touching pairs of a step of `seconds`, and the events they make.
  void FindContacts(float seconds);
  void DeliverEvents();
  void Deliver(const Event& event, bool toFirst);

  Engine& engine_;
  int hookId_ = 0;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<CapsuleBoxCollision> capsuleBox_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  uint32_t collides_[32];
  std::vector<ColliderState*> colliders_;
  std::vector<BodyState*> bodies_;
  // Touching pairs of the last step and of this one, sorted by serials; the
  // buffers are reused so a step in a steady scene does not allocate.
  std::vector<Contact> previous_;
  std::vector<Contact> current_;
  std::vector<Event> events_;
  uint64_t sweptDestroyRequests_ = 0;
  bool trackCost_ = false;
  PhysicsCost cost_;  // the counts; the seconds come from the ticks
  uint64_t stepTicks_ = 0;
  uint64_t queryTicks_ = 0;
  std::chrono::steady_clock::time_point trackedSince_;
  uint64_t ticksSince_ = 0;
};

// Adds the time from its making to its end to `total` when `on`.
class CostTimer {
 public:
  CostTimer(bool on, uint64_t& total, int64_t& count) : total_(on ? &total : nullptr) {
    if (!total_) return;
    ++count;
    start_ = CostTicks();
  }
  ~CostTimer() {
    if (total_) *total_ += CostTicks() - start_;
  }
  CostTimer(const CostTimer&) = delete;
  CostTimer& operator=(const CostTimer&) = delete;

 private:
  uint64_t* total_;
  uint64_t start_ = 0;
};

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Vector3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion ToQuat(const btQuaternion& q) {
  return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z()));
}

// The record a Bullet object of this world stands for (its user pointer).
inline ObjectRecord* RecordOf(const btCollisionObject* object) {
  return object ? static_cast<ObjectRecord*>(object->getUserPointer()) : nullptr;
}

// The collider behind one side of a manifold point or a ray hit: the object's
// own collider, or the compound child the shape index names.
inline ColliderState* ResolveCollider(const ObjectRecord& r, int childIndex) {
  if (r.collider) return r.collider;
  if (!r.body) return nullptr;
  const auto& children = r.body->children;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size()) return children[childIndex];
  return children.size() == 1 ? children[0] : nullptr;
}

// The world pose of a static collider's shape centre.
Pose WorldPose(const Collider& collider);
// The pose of a collider's shape centre in the body's frame (the body object's
// world position and rotation, without its scale).
Pose RelativePose(const Collider& collider, const Transform& bodyTransform);
// A transform's world position and rotation.
Pose TransformPose(const Transform& transform);

}  // namespace engine::physics_detail
