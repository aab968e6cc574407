#pragma once
// The engine's math vocabulary: GLM types under game names plus the helpers game code reaches for.
//
// Axes: x right, y up, z forward; the race runs along +z. Rotations are right-handed, so a positive
// turn about Up swings Forward towards Right, and a positive turn about Right tilts Forward down.
// Every angle that crosses this API is in degrees (settings and tools speak degrees); radians stay
// inside. Quaternion arguments are expected to be unit length; results are always unit length.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Fixed conversion factors, so degree values round-trip identically on every platform.
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

inline constexpr Vector3 Vector3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3One{1.0f, 1.0f, 1.0f};

inline Quaternion QuaternionIdentity() {
  return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// Linear RGBA, each channel nominally in [0, 1]. Default-constructed it is opaque black.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
};

// ---------------------------------------------------------------------------------------------
// Scalars

// min wins when min > max.
inline float Clamp(float value, float min, float max) {
  return std::max(min, std::min(value, max));
}
inline float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

// t is clamped to [0, 1]; t = 0 gives exactly a and t = 1 exactly b.
inline float Lerp(float a, float b, float t) {
  t = Clamp01(t);
  return a * (1.0f - t) + b * t;
}

// Where value lies between a and b, clamped to [0, 1]. Returns 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

// Steps current towards target by at most maxDelta without overshooting. A negative maxDelta
// moves away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps t into [0, length). length must be positive. Never returns length itself, even where
// rounding a tiny negative t would land on it, and never -0.
inline float Repeat(float t, float length) {
  float r = std::fmod(t, length);  // exact, unlike t - floor(t / length) * length
  if (r < 0.0f) r += length;
  return r >= length ? 0.0f : r + 0.0f;  // + 0 turns -0 into +0
}

// Shortest signed turn from angle a to angle b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  const float d = Repeat(b - a, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

// Equality up to float noise: a relative tolerance of 1e-6, but never tighter than 8 float epsilons
// so values near zero still compare equal.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * FLT_EPSILON);
}

// ---------------------------------------------------------------------------------------------
// Vectors

inline float Magnitude(Vector3 v) {
  return glm::length(v);
}
inline float SqrMagnitude(Vector3 v) {
  return glm::dot(v, v);
}
inline float Distance(Vector3 a, Vector3 b) {
  return glm::length(b - a);
}

// Vectors shorter than this have no trustworthy direction; Normalized turns them into zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// Unit vector along v, or zero when v is shorter than kNormalizeEpsilon (never NaN).
inline Vector3 Normalized(Vector3 v) {
  const float length = glm::length(v);
  return length > kNormalizeEpsilon ? v / length : Vector3Zero;
}

inline float Magnitude(Vector2 v) {
  return glm::length(v);
}
inline float SqrMagnitude(Vector2 v) {
  return glm::dot(v, v);
}
inline Vector2 Normalized(Vector2 v) {
  const float length = glm::length(v);
  return length > kNormalizeEpsilon ? v / length : Vector2(0, 0);
}

// v shortened to at most maxLength (a negative maxLength counts as 0); direction is kept.
inline Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  maxLength = std::max(maxLength, 0.0f);
  const float sqr = SqrMagnitude(v);
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

// Steps current towards target by at most maxDelta along the straight line, never overshooting.
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + delta * (maxDelta / distance);
}

// v with its component along normal removed. normal need not be unit length; a zero normal
// leaves v unchanged.
inline Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
  const float sqr = SqrMagnitude(normal);
  if (sqr < FLT_MIN) return v;
  return v - normal * (glm::dot(v, normal) / sqr);
}

// t is clamped to [0, 1]; the ends are returned exactly.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  return a * (1.0f - t) + b * t;
}

inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Unsigned angle between a and b in degrees, [0, 180]. 0 when either is zero.
inline float Angle(Vector3 a, Vector3 b) {
  // atan2 keeps precision for nearly (anti)parallel vectors where acos(dot) would not.
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

// Angle(from, to), positive when the turn from `from` to `to` is counter-clockwise seen from the
// tip of axis (right-handed about axis), negative otherwise. The vectors are not projected onto
// the plane of axis, so out-of-plane components still count towards the size of the angle.
inline float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

// ---------------------------------------------------------------------------------------------
// Rotations

// Rotation by degrees about axis (right-handed). axis need not be unit length; a zero axis gives
// identity.
inline Quaternion AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = Normalized(axis);
  if (unit == Vector3Zero) return QuaternionIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, unit);
}

inline Vector3 Rotate(Quaternion rotation, Vector3 v) {
  return rotation * v;
}

// Euler angles (x, y, z) in degrees, applied about the fixed world axes z first, then x, then y:
// EulerToQuaternion(e) == AngleAxis(e.y, Up) * AngleAxis(e.x, Right) * AngleAxis(e.z, Forward).
// So x is pitch (positive looks down), y is yaw (positive turns right), z is roll.
Quaternion EulerToQuaternion(Vector3 degrees);

// Remembers the cosines and sines of the last half angles an EulerToQuaternion turned: an
// animated pose converts the same constant angles (a lean, a tilt, a pose held at its last key)
// and opposite ones (left and right limbs swinging) every frame, and a lookup costs a fraction
// of computing the pair. The quaternions come out
// exactly as without it. Fixed in size; one per user (an animator), not shared between threads.
class EulerMemo {
 public:
  // The cosine and sine of `angle` radians, computed on a miss.
  void CosSin(double angle, double& c, double& s);

 private:
  struct Entry {
    double angle = 0;  // 0 is never asked for, so an empty entry never matches
    double c = 1;
    double s = 0;
  };
  static constexpr int kBits = 6;
  std::array<Entry, size_t{1} << kBits> entries_{};
};
Quaternion EulerToQuaternion(const Vector3& degrees, EulerMemo& memo);

// Inverse of EulerToQuaternion with each angle in [0, 360); pitch comes out in [0, 90] or
// [270, 360). With the nose straight up or down yaw and roll turn about the same axis; the roll
// is then reported as 0 and the whole turn as yaw.
Vector3 QuaternionToEuler(Quaternion rotation);

// Rotation that maps Forward onto forward and Up as close to up as possible. A zero forward
// (shorter than kNormalizeEpsilon) gives identity; when up is zero or parallel to forward, the
// shortest turn from Forward is used, so the result is still a valid rotation.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3Up);

// Shortest rotation turning direction from onto direction to (lengths ignored). Identity if either
// is zero (shorter than kNormalizeEpsilon); for opposite directions a half turn about some axis
// perpendicular to from.
Quaternion FromToRotation(Vector3 from, Vector3 to);

// Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

// Spherical interpolation along the shorter arc, t clamped to [0, 1].
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

// Angle in degrees of the smallest rotation turning a into b, [0, 180].
float Angle(Quaternion a, Quaternion b);

// Turns from towards to by at most maxDegrees without overshooting. A negative maxDegrees turns away.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

// ---------------------------------------------------------------------------------------------
// Matrices

// Translation * rotation * scale: scales first, then rotates, then moves to position.
Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

// Affine transform of a point (w = 1). Projective matrices are not divided by w.
inline Vector3 TransformPoint(const Matrix4& m, Vector3 point) {
  return Vector3(m * Vector4(point, 1.0f));
}

// Transform of a direction (w = 0): rotation and scale apply, translation does not. The result is
// not renormalised.
inline Vector3 TransformDirection(const Matrix4& m, Vector3 direction) {
  return Vector3(m * Vector4(direction, 0.0f));
}

}  // namespace engine
