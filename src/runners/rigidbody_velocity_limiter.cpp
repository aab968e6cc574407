/*
 * Limits the body's speed to currMaxVelocity each physics step; overrides change only that number,
 * and a routine restores the initial limit.
 */
#include "runners/rigidbody_velocity_limiter.h"

#include "platform/core/game_object.h"

void RigidbodyVelocityLimiter::OnValidate() {
  if (rigidbody.IsUnset()) rigidbody = gameObject().GetComponent<engine::Rigidbody>();
}

void RigidbodyVelocityLimiter::Awake() {
  currMaxVelocity = initialSpeedLimit = maxVelocity;
}

void RigidbodyVelocityLimiter::FixedUpdate() {
  engine::Rigidbody* body = rigidbody.Get();
  if (!body) return;
  const engine::Vector3 v = body->Velocity();
  // Scales the whole vector, vertical part included: with a cap of 10, (12, 0, 16) of length 20
  // becomes (6, 0, 8).
  if (engine::Magnitude(v) > currMaxVelocity) body->SetVelocity(engine::Normalized(v) * currMaxVelocity);
}

void RigidbodyVelocityLimiter::TemporarilyOverrideMaxVelocity(float newMax, float duration) {
  currMaxVelocity = newMax;
  // Stopping a routine that already ended does nothing, so the handle is
  // never cleared.
  if (tempVelocityRoutine) StopRoutine(tempVelocityRoutine);
  // Restarts the full duration; an earlier routine left running would end this override too soon.
  tempVelocityRoutine = StartRoutine(FallBackAfter(duration));
}

engine::Routine RigidbodyVelocityLimiter::FallBackAfter(float duration) {
  co_await engine::WaitForSecondsRealtime{duration};
  RestoreInitialLimit();
}
