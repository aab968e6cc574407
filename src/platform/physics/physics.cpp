/*
 * Forwards each query and setting to the given engine's physics world and keeps no state here.
 * PhysicsWorld::Of is asked on every call and makes the world on first use, so even a getter can
 * create it. The single-hit Raycast and the layer query add a little logic of their own.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world_internal.h"

namespace engine {

using physics_detail::PhysicsWorld;

int RaycastNonAlloc(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance,
                    std::span<RaycastHit> hits, LayerMask mask, bool hitTriggers, const Rigidbody* ignore) {
  return PhysicsWorld::Of(engine).Raycast(origin, direction, maxDistance, hits, mask, hitTriggers, ignore);
}

bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
             LayerMask mask, bool hitTriggers) {
  RaycastHit nearest;
  // Given room for one hit the world keeps the nearest, so one local slot is enough; the null
  // ignore leaves no body out.
  const int n = PhysicsWorld::Of(engine).Raycast(origin, direction, maxDistance, std::span(&nearest, 1), mask,
                                                 hitTriggers, nullptr);
  // On a miss the caller's hit stays as it was.
  if (n > 0 && hit) *hit = nearest;
  return n > 0;
}

int OverlapSphereNonAlloc(Engine& engine, Vector3 center, float radius, std::span<Collider*> results,
                          LayerMask mask, bool hitTriggers) {
  return PhysicsWorld::Of(engine).OverlapSphere(center, radius, results, mask, hitTriggers);
}

Vector3 Gravity(Engine& engine) {
  return PhysicsWorld::Of(engine).Gravity();
}

void SetGravity(Engine& engine, Vector3 gravity) {
  PhysicsWorld::Of(engine).SetGravity(gravity);
}

void IgnoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore) {
  PhysicsWorld::Of(engine).IgnoreLayerCollision(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(Engine& engine, int layerA, int layerB) {
  // Layer -1 or 32 returns here, before the negation below and without making a world.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !PhysicsWorld::Of(engine).LayersCollide(layerA, layerB);
}

void SetPhysicsCostTracking(Engine& engine, bool on) {
  PhysicsWorld::Of(engine).TrackCost(on);
}

PhysicsCost GetPhysicsCost(Engine& engine) {
  return PhysicsWorld::Of(engine).Cost();
}

void SyncTransforms(Engine& engine) {
  PhysicsWorld::Of(engine).SyncTransforms();
}

}  // namespace engine
