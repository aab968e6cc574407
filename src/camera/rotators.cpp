/*
 * Rotations are written as world rotations: one class restores the value saved in Awake, the
 * others multiply a small turn onto the current one.
 */
#include "camera/rotators.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void LockRotation::Awake() {
  initialRotation = transform().Rotation();
}

void LockRotation::Update() {
  transform().SetRotation(initialRotation);
}

void AutoRotator::Update() {
  transform().SetRotation(transform().Rotation() * engine::EulerToQuaternion(Speed * time().deltaTime));
}

void DevCameraRotator::Update() {
  // A frame of 0.02 s turns 120 x 0.02 = 2.4 degrees.
  const engine::Vector3 turn(0, time().deltaTime * kDegreesPerSecond, 0);
  transform().SetRotation(transform().Rotation() * engine::EulerToQuaternion(turn));
}
