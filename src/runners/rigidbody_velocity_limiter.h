#pragma once
// Caps the speed of the rigid body on its object each physics step, keeping
// its direction. The cap can be overridden for a while (falling back in real
// time, unaffected by pausing) or until further notice.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/rigidbody.h"

class RigidbodyVelocityLimiter : public engine::Component {
 public:
  float maxVelocity = 100;                      // the initial cap; read once, when the component is created
  engine::Handle<engine::Rigidbody> rigidbody;  // filled from this object when left empty

  void TemporarilyOverrideMaxVelocity(float newMax, float duration);
  void OverrideMaxVelocity(float newMax) { currMaxVelocity = newMax; }
  void RestoreInitialLimit() { currMaxVelocity = initialSpeedLimit; }

  float CurrentMaxVelocity() const { return currMaxVelocity; }

  void OnValidate() override;
  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Routine FallBackAfter(float duration);

  float currMaxVelocity = 100;
  float initialSpeedLimit = 100;
  engine::RoutineHandle tempVelocityRoutine;
};
