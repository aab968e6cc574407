#pragma once
// UIScreenFromWorldTarget: keeps an interface element on the screen over a
// point of the world, such as a placement label over a runner.
//
// Every frame, after all frame updates (so the target has made this frame's
// move), the target's world position plus `worldOffset` is projected by the
// main camera and the element's anchored position is set to that screen
// point measured from the screen centre, in canvas units, plus `screenOffset`:
//
//     anchored = (screen point - camera pixel size / 2) / canvas scale factor + screenOffset.xy
//
// The element must therefore be anchored at the centre of a canvas that fills
// the screen (the default anchors of a RectTransform, directly below the
// canvas). The camera, the element's RectTransform and its canvas are taken
// once, before the first frame; the element has to be below its canvas by
// then. A target behind the camera is not tested for: it comes out mirrored
// through the screen centre, as the camera projects it.
//
// While the target is empty or destroyed, or there was no canvas, no
// RectTransform or no main camera before the first frame (or that camera is
// gone since), the element stays where it is.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

class UIScreenFromWorldTarget : public engine::Component {
 public:
  // The object whose transform is followed; may be empty. Held weakly: a
  // destroyed target reads as empty.
  engine::Handle<engine::GameObject> target;
  engine::Vector3 worldOffset{0, 0, 0};   // world units, added to the target's position
  engine::Vector3 screenOffset{0, 0, 0};  // canvas units, added to the anchored position; z unused

 private:
  engine::Handle<engine::Camera> cam;  // the main camera, taken before the first frame

 public:
  // Taken before the first frame: what is set here earlier is replaced.
  engine::Handle<engine::RectTransform> rect;  // the element moved: the one on this object
  engine::Handle<engine::Canvas> canvas;       // the nearest on this object or above it

  // target := the scene object `target`. Anything that is not a scene object
  // (nullptr included) empties the target, and the element stops following.
  void SetTargetObject(engine::Object* target);
  // target := the object of `targetTransform`; nullptr empties it.
  void SetTargetTransform(engine::Transform* targetTransform);

  void Start() override;
  void LateUpdate() override;
};
