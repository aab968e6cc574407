#pragma once
// TransfomController: moves and turns a transform on request, for scene
// wiring (buttons, channels, callback lists).
//
// `target` defaults to the component's own transform, filled in before the
// first frame; operations called before then need `target` set in the scene.
// The world position of `target` before the first frame is kept as the start
// position; SetStartPosition replaces it. Rotations are Euler angles in
// degrees (z, then x, then y). `target` must outlive the component.

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace Velmora {

class TransfomController : public engine::Component {
 public:
  engine::Transform* target = nullptr;

  void Start() override;

  void SetStartPosition(engine::Vector3 position);
  // World position := the start position.
  void ResetStartPosition();
  // Local position := the start position: the same vector, now taken relative
  // to the parent, even though it was recorded as a world position.
  void ResetStartLocalPosition();
  void ResetPosition();       // world position := (0, 0, 0)
  void ResetLocalPosition();  // local position := (0, 0, 0)
  void MoveTo(engine::Vector3 destination);
  void MoveToLocal(engine::Vector3 destination);
  void ResetRotation();       // world rotation := none
  void ResetLocalRotation();  // local rotation := none
  void RotateTo(engine::Vector3 rotation);
  void RotateToLocal(engine::Vector3 rotation);

 private:
  engine::Vector3 _startPosition{0, 0, 0};
};

}  // namespace Velmora
