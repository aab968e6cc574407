#pragma once
// Components that turn their object to face something: the main camera
// (billboards such as crowns and signs) or another object. Both turn in the
// late update, after every frame update, so they face where the camera and
// the target ended up in this frame rather than where they were in the last.
//
// "Facing" means the object's forward (+z) axis points at the position, with
// its up axis as close to `worldUp` as that allows. A further turn is then
// applied about the object's own axes, so a model authored facing away from
// +z can be corrected with a fixed Euler turn.

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/shared/shared.h"

// Turns its object to face the main camera every frame, after all updates.
//
// Needs a main camera (engine::Camera::Main); while there is none the object
// keeps its rotation. An object standing exactly at the camera's position has
// no direction to face: the facing turn is then taken as no turn, and the
// further turns below still apply, so the result stays the same from frame to
// frame instead of drifting.
class LookAtCamera : public engine::Component {
 public:
  // The up direction of the facing turn. A zero vector (a field cleared in
  // the editor) is replaced by (0, 1, 0) on the next late update and stays so.
  engine::Vector3 worldUp{0, 1, 0};
  // Applies the world rotation the object had just before its first frame on
  // top of the facing turn, in the object's own frame. Default false.
  bool KeepOriginalRotation = false;
  // Euler degrees (z, then x, then y), applied last about the object's own
  // axes. (0, 180, 0) shows the camera the object's back. Default none.
  engine::Vector3 additionalRotation{0, 0, 0};

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Quaternion _original{1, 0, 0, 0};  // world rotation before the first frame; never updated
};

// Turns its object to face another object every frame, after all updates.
//
// `target` is read each frame, so it can be rebound at any time. While it is
// unassigned or holds nothing (a destroyed object bound through a shared
// variable reads as nothing), the object keeps its rotation. The value may be
// a scene object or one of its components; either way its object's position
// is faced. A constant target is held as a plain pointer by ObjectRef: bind
// the reference to a shared variable when the target can be destroyed before
// this component. As with LookAtCamera, a target at the object's own position
// gives no facing turn, only `postRotation`.
class LookAtTargetObject : public engine::Component {
 public:
  engine::ObjectRef target;               // the object to face; set per scene
  engine::Vector3 worldUp{0, 1, 0};       // as LookAtCamera::worldUp
  engine::Vector3 postRotation{0, 0, 0};  // Euler degrees, applied after facing about own axes

  void LateUpdate() override;
};
