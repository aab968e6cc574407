#pragma once
// SceneHelper: the kit's static helpers. No instances and no state; every
// operation is a static member, and none allocates.
//
// The operations are grouped by theme, one source file per group; a new group
// adds its declarations to this class and its definitions in a file of its own.
//
// Conventions shared by every operation here:
// - Angles named ...Deg, Euler angles and clamp bounds are degrees; angles
//   named ...Rad and the elevation of CalculateLaunchSpeed are radians.
//   Conversions use engine::kDeg2Rad (0.017453292) and engine::kRad2Deg
//   (57.29578), so results match the rest of the game to the bit.
// - An optional component that is absent keeps the existing value; a present
//   one replaces it whatever its value, 0 included.
// - Nothing checks its arguments: transforms must be live, and the ranges noted
//   on each operation are the caller's to keep (outside them the arithmetic
//   gives infinities or NaN rather than an error).

#include <optional>

#include "platform/core/transform.h"
#include "platform/math/math.h"

class SceneHelper {
 public:
  using Opt = std::optional<float>;

  SceneHelper() = delete;

  // --- Vectors, colours, rotations and transforms (scene_helper.cpp) -------

  // Component replacement: each present optional replaces that component.
  static engine::Vector2 Change2(engine::Vector2 vector, Opt x = {}, Opt y = {});
  static engine::Vector3 Change3(engine::Vector3 vector, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Vector4 Change4(engine::Vector4 vector, Opt x = {}, Opt y = {}, Opt z = {}, Opt w = {});
  static engine::Color Change(engine::Color color, Opt r = {}, Opt g = {}, Opt b = {}, Opt a = {});
  // Red, green and blue kept; alpha always set to `a`.
  static engine::Color ChangeAlpha(engine::Color color, float a);

  // Per-axis setters: read the current value, replace the present components as
  // Change3 does and write the result back, even when no component is present.
  // They return `transform`, so calls chain.
  static engine::Transform& SetPosition(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalPosition(engine::Transform& transform, Opt x = {}, Opt y = {},
                                             Opt z = {});
  static engine::Transform& SetLocalScale(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  // World scale as Transform::LossyScale reports it. The local scale is solved
  // from the scale the parents contribute, which must have no zero axis.
  static engine::Transform& SetLossyScale(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  // World and local rotation as Euler angles in degrees (z, then x, then y).
  static engine::Transform& SetEulerAngles(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalEulerAngles(engine::Transform& transform, Opt x = {}, Opt y = {},
                                                Opt z = {});

  // World position then world rotation of `transform` := those of `source`.
  static void CopyPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source);
  // Local position then local rotation of `transform` := those of `source`.
  static void CopyLocalPositionAndRotatationFrom(engine::Transform& transform,
                                                 const engine::Transform& source);
  // Sets the local scale to `newScale` and moves the object so that `pivot`, a
  // point in the parent's space, stays put. The move uses the ratio of the x
  // scales on all three axes, so the pivot stays exactly in place only for
  // uniform scales. The current local x scale must not be 0.
  static void ScaleAround(engine::Transform& target, engine::Vector3 pivot, engine::Vector3 newScale);

  // Counter-clockwise turn of a 2D vector.
  static engine::Vector2 RotateRad(engine::Vector2 v, float angleRad);
  static engine::Vector2 RotateDeg(engine::Vector2 v, float angleDeg);
  // Unit vector at the angle from the +x axis, counter-clockwise.
  static engine::Vector2 CreateVector2AngleRad(float angleRad);
  static engine::Vector2 CreateVector2AngleDeg(float angleDeg);
  // atan2(y, x) of the vector, in [-pi, pi] (or degrees); z plays no part.
  static float GetAngleRad(engine::Vector3 vector);
  static float GetAngleDeg(engine::Vector3 vector);
  // Projection onto the ground plane: (x, z).
  static engine::Vector2 XZ(engine::Vector3 vector);

  // True when the squared distance is below `tolerancy` (strictly). The squared
  // distance meets the tolerance itself, not its square: 0.01 admits 0.1 apart.
  static bool V3Equal(engine::Vector3 a, engine::Vector3 b, float tolerancy);
  // True when |a - b| < threshold (strictly).
  static bool RoughlyEqual(float a, float b, float threshold);
  // Linear map of [from1, to1] onto [from2, to2], extrapolating outside; from1
  // must differ from to1.
  static float Remap(float value, float from1, float to1, float from2, float to2);

  // Limits the turn about each axis separately to [-bounds, +bounds] degrees
  // (bounds non-negative) and returns a unit quaternion. Each axis reads its
  // angle from its own component of the half-angle form, so a turn of more than
  // 180 degrees reads as the shorter turn the other way (190 clamps like -170),
  // and q and -q give the same result. A bound of 0 removes the turn about that
  // axis: bounds (0, b, 0) keep a yaw of at most b degrees and nothing else.
  // A zero component of the vector part always reads as no turn about that
  // axis, also when q.w is 0 (a half turn), where the ratio would have no value.
  static engine::Quaternion ClampRotation(engine::Quaternion q, engine::Vector3 bounds);

  // Launch speed that carries a projectile launched at elevation `angle`
  // (radians above the horizontal) under gravity of magnitude `gravity` through
  // a point `distance` away horizontally and `yOffset` below the launch point
  // (negative when the target is higher). Needs cos(angle) > 0 and a reachable
  // target: distance * sin(angle) + yOffset * cos(angle) > 0.
  static float CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle);

  // Width and height in world units of a perspective view `distance` in front
  // of a camera with vertical field of view `fieldOfView` (degrees) and aspect
  // ratio `cameraAspect` (width over height). `aspectRatio` replaces the
  // camera's aspect unless it is exactly 0.
  static engine::Vector2 CalculateViewportWorldSizeAtDistance(float fieldOfView, float cameraAspect,
                                                              float distance, float aspectRatio);
};
