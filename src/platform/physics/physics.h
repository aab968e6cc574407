#pragma once
// Physics queries and world settings of one engine.
//
// The physics world of an engine is made on first use (the first collider,
// body, query or setting). It steps once per fixed step, in the engine's
// physics phase, after every FixedUpdate: it pushes moved static colliders and
// kinematic bodies, steps by exactly the fixed step, writes dynamic bodies'
// poses into their transforms, then delivers the contact events of that step.
// Those events describe the poses the step started from (the ones FixedUpdate
// saw), which are also the contacts the step's collision response used.
// Events go to every enabled component of the receiving object (the body's
// object, or the collider's own object when it has no body), for both
// parties, pairs in the colliders' creation order, the earlier-created party
// first. A callback may destroy or deactivate anything: events whose party is
// gone or inactive by then are skipped.
//
// A trigger pair gets OnTriggerStay on every step the two overlap, the first
// one included: that step delivers OnTriggerEnter, then OnTriggerStay. The
// first step they no longer overlap delivers OnTriggerExit. Two that overlap
// in no step's starting poses (a body crossing a trigger between two steps)
// report nothing. OnCollisionEnter comes once, in the step a contact begins.
//
// Queries see the world as of the last physics step, plus colliders and bodies
// added or removed since (those take effect at once). Transforms moved by game
// code and collider fields changed since the last step are seen once
// SyncTransforms has run. Disabled, inactive and destroyed colliders are never
// found. Queries do not allocate.
//
// Layers are 0..31; a layer outside that range is ignored by the layer matrix
// functions (they do nothing / report false).

#include <cstdint>
#include <span>

#include "platform/core/layer_mask.h"
#include "platform/math/math.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;

struct RaycastHit {
  Vector3 point{0, 0, 0};   // world point where the ray meets the surface
  Vector3 normal{0, 0, 0};  // unit surface normal at that point
  float distance = 0;       // metres from the ray's origin
  Collider* collider = nullptr;
};

// Rays longer than this (metres) are cut to it, so "infinite" rays work.
inline constexpr float kMaxRayDistance = 100000.0f;

// Every collider the ray meets within maxDistance, nearest first, written to
// `hits` up to its size; returns how many were written. When there are more
// hits than room, the nearest ones are kept. `direction` need not be unit
// length; a zero direction or a maxDistance <= 0 finds nothing. A ray that
// starts inside a collider does not hit that collider. Triggers are hit unless
// hitTriggers is false. Colliders of `ignore` (the colliders it carries and the
// triggers that move with it) are never met: a body's ground check passes
// through its own shape without the cost of testing it.
int RaycastNonAlloc(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance,
                    std::span<RaycastHit> hits, LayerMask mask = LayerMask::All(), bool hitTriggers = true,
                    const Rigidbody* ignore = nullptr);

// The nearest hit of RaycastNonAlloc. `hit` may be nullptr.
bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit = nullptr,
             LayerMask mask = LayerMask::All(), bool hitTriggers = true);

// Every collider whose shape overlaps the sphere (touching counts), each once,
// written to `results` up to its size in creation order; returns how many were
// written.
int OverlapSphereNonAlloc(Engine& engine, Vector3 center, float radius, std::span<Collider*> results,
                          LayerMask mask = LayerMask::All(), bool hitTriggers = true);

// World gravity in m/s², default (0, -9.81, 0).
Vector3 Gravity(Engine& engine);
void SetGravity(Engine& engine, Vector3 gravity);

// The layer collision matrix, symmetric, every pair colliding by default.
// Ignored pairs neither collide nor report contacts (trigger or collision);
// contacts already under way between them end at the next step.
void IgnoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(Engine& engine, int layerA, int layerB);

// Time the physics world spent inside Bullet, for profiling a run: how much of
// a frame is the simulation step, how much the queries, and so how much is the
// rest. Off by default; while on, each step and query reads the processor's
// tick counter twice (a few nanoseconds), turned into seconds against the
// steady clock over the time tracking has been on.
struct PhysicsCost {
  double stepSeconds = 0;   // Bullet's step: broadphase, contacts, solver, integration
  double querySeconds = 0;  // ray casts and sphere overlaps, with their filtering
  int64_t steps = 0;
  int64_t queries = 0;
};
// Turning tracking on starts the totals from zero.
void SetPhysicsCostTracking(Engine& engine, bool on);
PhysicsCost GetPhysicsCost(Engine& engine);

// Pushes transforms moved by game code (static colliders, kinematic bodies,
// teleported dynamic bodies) and changed collider fields into the world now,
// as the next step would, so queries see them before that step.
void SyncTransforms(Engine& engine);

}  // namespace engine
