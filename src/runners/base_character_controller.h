#pragma once
// Knows whether a runner stands on ground and pushes its rigid body towards a
// wanted ground velocity, in the physics step. All movement is in world
// space: x sideways, z along the race, -y down.

#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "runners/character_settings.h"

namespace Velmora {

class BaseCharacterController : public engine::Component {
 public:
  CharacterSettings* settings = nullptr;            // required
  float groundCheckDistance = 1;                    // length of each ground ray
  engine::Vector3 groundCheckLocalOrigin{0, 0, 0};  // centre of the rays, runner's local space
  engine::Handle<engine::Rigidbody> rb;             // the body on this object, fetched before the first frame
  bool isGrounded = false;
  // Reused by every ground ray so the check never allocates.
  std::array<engine::RaycastHit, 3> hitInfo{};
  engine::Vector3 origin{0, 0, 0};  // world centre of the latest ground check

  // The rays the latest ground check cast, in order, for the debug view: the
  // check stops at the first hit, so there are one to three.
  struct GroundRay {
    engine::Vector3 start{0, 0, 0};
    bool hit = false;
  };
  std::array<GroundRay, 3> lastGroundRays{};
  int lastGroundRayCount = 0;

  engine::Vector3 Velocity() const;
  bool IsGrounded() const { return isGrounded; }

  // Runs the ground check at once.
  void ForceUpdateGround() { CheckGround(); }
  // One blend step towards (direction.x, direction.y) x speed on world x and z.
  void UpdateMovement(engine::Vector2 direction, float speed, float lerp, float delta, bool grounded);
  // The step with the settings' speed and blend and the latest ground result.
  void Move(engine::Vector2 direction);
  void ResetVelocity();
  // Puts the runner at the world origin and stops it.
  void ResetData();

  // settings, and a rigid body on this object for rb.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Start() override;
  void FixedUpdate() override { CheckGround(); }
  // The latest check's rays, each from its start straight down for
  // groundCheckDistance: green where it hit, red where it missed.
  void OnDrawGizmos() override;

 private:
  void CheckGround();
  void ResetPosition();
};

}  // namespace Velmora
