/*
 * Keeps a runner's ground state and turns a wanted direction into a velocity change on its rigid
 * body. The physics step refreshes isGrounded through CheckGround, and Move passes that latest
 * result to UpdateMovement, which pushes only on ground. The reset and velocity methods use rb
 * without a test, so Start must have fetched the body first.
 */
#include "runners/base_character_controller.h"

#include <algorithm>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/render/gizmos.h"

namespace Velmora {

namespace {
// The rays stand side by side along world x, so a runner with only an edge
// over the floor still counts as grounded.
constexpr float kRayOffsets[] = {-0.15f, 0.0f, 0.15f};
}  // namespace

void BaseCharacterController::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("settings", settings);
  // Start takes the body from this object, whatever rb held.
  check.Required("rb", gameObject().GetComponent<engine::Rigidbody>() != nullptr);
}

void BaseCharacterController::Start() {
  rb = gameObject().GetComponent<engine::Rigidbody>();
}

engine::Vector3 BaseCharacterController::Velocity() const {
  return rb->Velocity();
}

// Clears the previous result, then casts down from each offset until one ray hits. Later offsets
// are then not cast, so hitInfo holds what the last cast ray found.
void BaseCharacterController::CheckGround() {
  origin = transform().TransformPoint(groundCheckLocalOrigin);
  isGrounded = false;
  lastGroundRayCount = 0;
  for (float offset : kRayOffsets) {
    const engine::Vector3 start = origin + engine::Vector3Right * offset;
    const int hits =
        engine::RaycastNonAlloc(engine(), start, engine::Vector3Down, groundCheckDistance,
                                std::span<engine::RaycastHit>(hitInfo), settings->groundCheckLayer);
    // The index stays in bounds because kRayOffsets has three entries, as many as lastGroundRays;
    // a longer offset list needs a larger array.
    lastGroundRays[static_cast<size_t>(lastGroundRayCount++)] = {start, hits > 0};
    if (hits > 0) {
      isGrounded = true;
      return;
    }
  }
}

void BaseCharacterController::OnDrawGizmos() {
  engine::Gizmos& gizmos = engine::Gizmos::Of(engine());
  for (int i = 0; i < lastGroundRayCount; ++i) {
    const GroundRay& ray = lastGroundRays[static_cast<size_t>(i)];
    gizmos.color = ray.hit ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
    gizmos.DrawRay(ray.start, engine::Vector3Down * groundCheckDistance);
  }
}

void BaseCharacterController::UpdateMovement(engine::Vector2 direction, float speed, float lerp,
                                             float /*delta*/, bool grounded) {
  if (!enabled() || !grounded) return;
  const engine::Vector3 v = rb->Velocity();
  // Each axis closes the share lerp of its gap: at speed 5, lerp 0.3, direction.x 1 and v.x 2, x
  // gains (5 - 2) * 0.3 = 0.9. Vertical velocity is damped towards 0 without a clamp. speed must
  // not be negative, since std::clamp needs its lower bound first.
  const engine::Vector3 change(std::clamp((direction.x * speed - v.x) * lerp, -speed, speed),
                               (0 - v.y) * lerp,
                               std::clamp((direction.y * speed - v.z) * lerp, -speed, speed));
  // VelocityChange ignores mass and step length, so delta is not needed.
  rb->AddForce(change, engine::ForceMode::VelocityChange);
}

void BaseCharacterController::Move(engine::Vector2 direction) {
  UpdateMovement(direction, settings->speed, settings->lerpMovement, time().fixedDeltaTime, isGrounded);
}

void BaseCharacterController::ResetVelocity() {
  rb->SetVelocity(engine::Vector3Zero);
}

void BaseCharacterController::ResetPosition() {
  rb->gameObject().transform().SetPosition(engine::Vector3Zero);
}

void BaseCharacterController::ResetData() {
  ResetPosition();
  ResetVelocity();
}

}  // namespace Velmora
