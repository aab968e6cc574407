/*
 * Replaces single components of vectors, colours and transforms, and does small geometry sums. The
 * Change functions fall back to the existing value for an absent optional, and the per-axis
 * transform setters go through Change3: read, replace, write back. The degree versions convert
 * around their radian counterparts, which hold the trigonometry. Transforms are modified in place
 * through the reference; the other operations work on copies and return a result.
 */
#include "kit/scene_helper.h"

#include <cmath>

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

Vector2 SceneHelper::Change2(Vector2 vector, Opt x, Opt y) {
  return Vector2(x.value_or(vector.x), y.value_or(vector.y));
}

Vector3 SceneHelper::Change3(Vector3 vector, Opt x, Opt y, Opt z) {
  return Vector3(x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z));
}

Vector4 SceneHelper::Change4(Vector4 vector, Opt x, Opt y, Opt z, Opt w) {
  return Vector4(x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z), w.value_or(vector.w));
}

Color SceneHelper::Change(Color color, Opt r, Opt g, Opt b, Opt a) {
  return Color{r.value_or(color.r), g.value_or(color.g), b.value_or(color.b), a.value_or(color.a)};
}

Color SceneHelper::ChangeAlpha(Color color, float a) {
  return Color{color.r, color.g, color.b, a};
}

Transform& SceneHelper::SetPosition(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetPosition(Change3(transform.Position(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLocalPosition(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalPosition(Change3(transform.LocalPosition(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLocalScale(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalScale(Change3(transform.LocalScale(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLossyScale(Transform& transform, Opt x, Opt y, Opt z) {
  // Taken before the local scale is overwritten below, because an absent axis must keep the world
  // scale it had on entry.
  const Vector3 target = Change3(transform.LossyScale(), x, y, z);
  // With a unit local scale the world scale is what the parents contribute.
  transform.SetLocalScale(engine::Vector3One);
  const Vector3 parents = transform.LossyScale();
  // Divides out the parents' share: under parents that scale x by 2, a wanted world x of 6 becomes
  // a local 3.
  transform.SetLocalScale(Vector3(target.x / parents.x, target.y / parents.y, target.z / parents.z));
  return transform;
}

Transform& SceneHelper::SetEulerAngles(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetEulerAngles(Change3(transform.EulerAngles(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLocalEulerAngles(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalEulerAngles(Change3(transform.LocalEulerAngles(), x, y, z));
  return transform;
}

void SceneHelper::CopyPositionAndRotatationFrom(Transform& transform, const Transform& source) {
  transform.SetPosition(source.Position());
  transform.SetRotation(source.Rotation());
}

void SceneHelper::CopyLocalPositionAndRotatationFrom(Transform& transform, const Transform& source) {
  transform.SetLocalPosition(source.LocalPosition());
  transform.SetLocalRotation(source.LocalRotation());
}

void SceneHelper::ScaleAround(Transform& target, Vector3 pivot, Vector3 newScale) {
  const Vector3 a = target.LocalPosition();
  // Has to come before SetLocalScale, after which the quotient would be 1. With pivot x 1,
  // position x 3 and a scale going from 2 to 4, the ratio is 2 and the new x is 1 + 2 * 2 = 5.
  const float ratio = newScale.x / target.LocalScale().x;
  target.SetLocalScale(newScale);
  target.SetLocalPosition(pivot + (a - pivot) * ratio);
}

Vector2 SceneHelper::RotateRad(Vector2 v, float angleRad) {
  const float c = std::cos(angleRad);
  const float s = std::sin(angleRad);
  return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

Vector2 SceneHelper::RotateDeg(Vector2 v, float angleDeg) {
  return RotateRad(v, angleDeg * engine::kDeg2Rad);
}

Vector2 SceneHelper::CreateVector2AngleRad(float angleRad) {
  return Vector2(std::cos(angleRad), std::sin(angleRad));
}

Vector2 SceneHelper::CreateVector2AngleDeg(float angleDeg) {
  return CreateVector2AngleRad(angleDeg * engine::kDeg2Rad);
}

float SceneHelper::GetAngleRad(Vector3 vector) {
  return std::atan2(vector.y, vector.x);
}

float SceneHelper::GetAngleDeg(Vector3 vector) {
  return GetAngleRad(vector) * engine::kRad2Deg;
}

Vector2 SceneHelper::XZ(Vector3 vector) {
  return Vector2(vector.x, vector.z);
}

bool SceneHelper::V3Equal(Vector3 a, Vector3 b, float tolerancy) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < tolerancy;
}

bool SceneHelper::RoughlyEqual(float a, float b, float threshold) {
  return std::fabs(a - b) < threshold;
}

float SceneHelper::Remap(float value, float from1, float to1, float from2, float to2) {
  // 5 in [0, 10] is a fraction of 0.5 and lands on 150 in [100, 200]; 15 gives 1.5 and lands on
  // 250.
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

namespace {

// Twice the arctangent, in degrees: the turn whose half-angle tangent is `ratio`.
constexpr float kTwiceAtanToDegrees = 114.59156f;
// Half of a degree in radians.
constexpr float kHalfDegreeToRadians = 0.008726646f;

// The ratio of one vector-part component to w. A zero component is no turn
// about its axis whatever w is; without the test a half turn (w = 0) would give
// 0 / 0 and poison the whole result with NaN.
float HalfAngleTangent(float component, float w) {
  return component == 0.0f ? 0.0f : component / w;
}

float ClampAxis(float tangent, float bound) {
  // The arctangent stays within 90 degrees either way, so the doubled angle stays within 180. A 60
  // degree turn arrives as about 0.577; a bound of 45 cuts it to 45, and it leaves as tan(22.5
  // degrees), about 0.414.
  const float degrees = std::atan(tangent) * kTwiceAtanToDegrees;
  const float clamped = degrees < -bound ? -bound : (degrees > bound ? bound : degrees);
  return std::tan(clamped * kHalfDegreeToRadians);
}

}  // namespace

Quaternion SceneHelper::ClampRotation(Quaternion q, Vector3 bounds) {
  // Dividing by w makes q and -q give the same ratios, hence the same result.
  const float cx = ClampAxis(HalfAngleTangent(q.x, q.w), bounds.x);
  const float cy = ClampAxis(HalfAngleTangent(q.y, q.w), bounds.y);
  const float cz = ClampAxis(HalfAngleTangent(q.z, q.w), bounds.z);
  // With w set to 1 the clamped tangents serve directly as the vector part and only the length is
  // off; that length is at least 1, so normalize does not divide by zero.
  return glm::normalize(Quaternion(1.0f, cx, cy, cz));
}

// Solves the trajectory for speed: the flight lasts distance / (speed * cos(angle)), and by then
// gravity must have brought the projectile yOffset below its start. Gravity 10, distance 10,
// yOffset 0 and 45 degrees give about 10.
float SceneHelper::CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle) {
  // Always in this order (root of g times distance first): the order fixes the
  // float rounding, so a given launch gives the same speed bit for bit.
  return std::sqrt(gravity) * distance * std::sqrt(1.0f / std::cos(angle)) /
         std::sqrt(2.0f * distance * std::sin(angle) + 2.0f * yOffset * std::cos(angle));
}

Vector2 SceneHelper::CalculateViewportWorldSizeAtDistance(float fieldOfView, float cameraAspect,
                                                          float distance, float aspectRatio) {
  const float aspect = aspectRatio == 0.0f ? cameraAspect : aspectRatio;
  // Half the view angle spans half the height: 90 degrees at distance 5 gives 2 * tan(45 degrees)
  // * 5 = 10, and an aspect of 1.5 makes the width 15.
  const float height = 2.0f * std::tan(fieldOfView * 0.5f * engine::kDeg2Rad) * distance;
  return Vector2(aspect * height, height);
}
