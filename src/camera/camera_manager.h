#pragma once
// CameraManager: switches the race camera between its four framings (CameraMode), one per race phase.
//
// It sits on the camera rig: a pivot object whose pitch (rotation about its local x axis) sets the
// viewing angle, with the camera on a child object whose local z (negative: behind the pivot) sets the
// zoom. A framing is a pitch, a vertical field of view, a zoom and a blend time. A mode change sets the
// field of view at once and blends pitch and zoom with the engine's tweens (default ease), starting
// from wherever an earlier, unfinished blend left them: the running blend is killed in place, not
// completed. Following the action (moving the rig) is CameraFollow's job; while a blend runs, the
// blend pins the rig's world z to the z it had at the change, so the rig does not creep along the
// track mid-blend. Ending also slides the rig's world x to 0 (the finish is framed from the centre of
// the track); no other mode moves x back.
//
// Units: angles in degrees, zooms in world units along the camera's local z, durations in seconds of
// game time (blends stand still while the time scale is 0).
//
// DollyZOffset (default 2) is kept as a setting for scenes that carry it, but nothing reads it: a mode
// change tweens the rig's world z to the z it already has, never by this offset. Moving the rig along
// z on a mode change would fight CameraFollow, which owns the rig's z, so the offset stays inert until
// a framing is designed that needs it.
//
// Field of view on any screen shape: with `autoFov` set, a framing's field of view is read as the one
// for that component's reference screen (9:16 by default) and fitted to the camera's aspect at each
// change, so every framing shows the reference screen's horizontal view; without it the framing's
// value is set as it is, and a screen of another shape sees more or less of the track's width.
//
// Misuse: `cam` is required. OnValidate fills it when empty; a rig without any camera on it or below
// it, or a scene that clears it, makes SetMode dereference nothing.

#include "camera/camera_auto_fov.h"
#include "camera/camera_mode.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"

class CameraManager : public engine::Component {
 public:
  // RunFov, SpringFov and EndingFov have no natural default: every scene sets them. 60 degrees (the
  // camera's own default) stands in, so a scene that forgets one still frames a usable view rather
  // than a 0-degree one. The other defaults are the framings the game is tuned for.
  static constexpr float kUnsetFov = 60;

  float StartAngle = 45;        // rig pitch in Start mode, degrees
  float StartFov = 60;          // vertical field of view in Start mode, degrees
  float StartZoom = -7;         // camera local z in Start mode
  float StartDuration = 0.25f;  // blend time into Start mode, seconds
  float RunAngle = 45;
  float RunFov = kUnsetFov;  // set per scene
  float RunZoom = -7;
  float Duration = 0.25f;  // blend time into Run mode
  float SpringAngle = 45;
  float SpringFov = kUnsetFov;  // set per scene
  float SpringZoom = -7;
  float SpringDuration = 0.5f;
  float EndingAngle = 75;       // Ending looks down more steeply...
  float EndingFov = kUnsetFov;  // set per scene
  float EndingZoom = -12;       // ...from farther away
  float EndDuration = 0.5f;

  // The current mode. A scene may start the rig in any mode; nothing is applied for it until the first
  // change to another mode, so the scene's transforms and field of view must already match it.
  CameraMode _mode = CameraMode::Run;
  // The camera whose field of view and local z change; required. Editable by the scene; when empty,
  // OnValidate fills it with the first camera on this object or below it, inactive objects included.
  engine::Handle<engine::Camera> cam;
  // Optional. Fits each framing's field of view to the camera's aspect (see the note at the top).
  engine::Handle<CameraAutoFOV> autoFov;
  // Not read; see the note at the top of this file.
  float DollyZOffset = 2;

  // Changes to `mode`: nothing at all happens when it is the current mode (no field of view is set and
  // a running blend goes on untouched). Otherwise the field of view is set at once (fitted through
  // autoFov when set), the tweens on the rig's and the camera's transforms (whoever started them) are
  // killed where they are, and pitch, zoom and the pinned world z blend over the framing's duration;
  // Ending also blends the rig's world x to 0.
  void SetMode(CameraMode mode);
  void SetStartMode();
  void SetRunMode();
  void SetSpringMode();
  void SetEndingMode();
  // Ending, or Run when already in Ending.
  void ToggleMode();

  void OnValidate() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};
