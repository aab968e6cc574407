#pragma once
// CameraAutoFOV: fits the main camera's vertical field of view to the screen's shape, once, when the
// component is created, so every phone shows the same horizontal field of view as the reference screen.
// A taller screen gets a wider vertical view, a squatter one a narrower view; the sides of the track
// stay in sight either way.
//
// It acts on the scene's main camera (engine::Camera::Main), not on a camera of its own object, and
// reads that camera's aspect as it is at creation: the main camera and its aspect (or pixel size) must
// be in place before this component wakes. Without a main camera it does nothing. A later camera mode
// change (CameraManager) sets the field of view from the mode's settings and so replaces this value,
// unless the rig's CameraManager fits its framings through this component (CameraManager::autoFov),
// which keeps the reference screen's horizontal view for every framing on whatever shape the screen
// has at the change. It keeps no state and never acts again by itself.

#include "platform/core/component.h"

class CameraAutoFOV : public engine::Component {
 public:
  float referenceVerticalFOV = 60;       // degrees, on the reference screen
  float referenceAspectRatio = 0.5625f;  // width over height of the reference screen: 9:16 portrait

  // The vertical field of view, in degrees, that shows the reference screen's horizontal field of
  // view on a screen of `aspect` (width over height, positive).
  float VerticalFovFor(float aspect) const { return FitVerticalFov(referenceVerticalFOV, aspect); }
  // The vertical field of view, in degrees, that shows on a screen of `aspect` the horizontal view a
  // vertical field of view of `referenceFov` degrees shows on the reference screen. On a screen of
  // the reference aspect it is `referenceFov` itself.
  float FitVerticalFov(float referenceFov, float aspect) const;

  void Awake() override;
};
