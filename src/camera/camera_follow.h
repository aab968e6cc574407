#pragma once
// CameraFollow: moves the camera rig after a followed object, every physics step.
//
// Sideways the rig always follows the target's x. Along z it aims at the target's z minus
// `zFollowDistance` (with the default -4: four units ahead of the target along +z, the race
// direction) until the rig itself reaches the stop line, `zStopOffset` from the stop target's z; from
// then on it holds its z, forwards and back, so the finish stays framed. Height follows only
// with `freeYAxis`. Each step closes the fraction k = clamp(fixed step x followSpeed, 0, 1) of the
// gap, so the blend is frame-rate independent and a k of 1 or more jumps straight to the desired
// position.
//
// Both references are optional but the follow needs them both: while either is unassigned or reads
// as nothing (a destroyed object bound through a shared variable), the rig stays where it is. Either
// may hold a scene object or one of its components; the object's world position is used.

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "platform/shared/shared.h"

class CameraFollow : public engine::Component {
 public:
  engine::ObjectRef targetObject;  // the object followed; set per scene
  engine::ObjectRef zStopTarget;   // its world z marks where following along z stops; set per scene
  float zFollowDistance = -4;      // desired z = target z - this, world units
  float zStopOffset = -1;          // the stop line lies this far from the stop target along z
  float followSpeed = 10;          // blend rate per second; 0 or less freezes the rig
  bool freeYAxis = false;          // follow the target's height too

  // Puts the rig back where it stood when the component was created, and again one frame later, so a
  // follow step run in between is undone. Following is not suspended: from the next physics step on
  // the rig blends towards the target again unless the target was moved back too. Stopped with the
  // component's object (deactivated or destroyed) like any routine.
  void ResetToStartingPosition();

  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Routine ResetRoutine();

  engine::Vector3 startingPos{0, 0, 0};   // the rig's world position at creation; never updated
  engine::Vector3 camTargetPos{0, 0, 0};  // the desired position of the last follow step
};
