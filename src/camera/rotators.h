#pragma once
// Components that hold or spin their object's rotation every frame update.
// Turns "about the object's own axes" compose on the right of the current
// rotation, so they keep their meaning however the object already stands or
// its parent turns.

#include "platform/core/component.h"
#include "platform/math/math.h"

// Holds its object's world rotation at the value it had when the component
// was created, while the position still follows the parent: a label or a
// shadow on a turning runner that must stay level. The rotation is written in
// the frame update, so a parent turned later in the same frame shows through
// until the next one.
class LockRotation : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  engine::Quaternion initialRotation{1, 0, 0, 0};  // world rotation at creation; never updated
};

// Spins its object at constant rates about its own axes, in scaled game
// time: it stands still while the time scale is 0.
class AutoRotator : public engine::Component {
 public:
  // Degrees per second about the object's own x, y and z axes, applied each
  // frame as one Euler turn of Speed x frame time (z, then x, then y).
  // Default (0, 0, 0): no turn.
  engine::Vector3 Speed{0, 0, 0};

  void Update() override;
};

// Spins its object about its own vertical axis at kDegreesPerSecond, in
// scaled game time: a turntable for looking at a model from every side.
class DevCameraRotator : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 120;

  void Update() override;
};
