#include "platform/math/math.h"

#include <bit>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

// Pitch this close to straight up/down (horizontal part of the forward axis below this) is treated
// as gimbal lock. A float quaternion built for exactly +-90 degrees still leaves ~1e-7 of
// horizontal forward from rounding; splitting yaw and roll from that would be exact but arbitrary
// (90/30/0 would read back as 90/105/75). Inside the threshold roll is pinned to 0, which
// costs at most 1e-5 rad of accuracy.
constexpr double kGimbalLockHorizontal = 1e-5;

// Below this |sin| two unit directions count as parallel; the cross product no longer defines a
// trustworthy axis.
constexpr double kParallelSine = 1e-6;

float WrapDegrees(double radians) {
  // Wrap in float as well: a double just below 360 rounds up to 360.0f on conversion.
  return Repeat(static_cast<float>(radians * static_cast<double>(kRad2Deg)), 360.0f);
}

Quaternion ToQuaternion(const glm::dquat& q) {
  return glm::normalize(Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                                   static_cast<float>(q.z)));
}

// Any unit vector perpendicular to the unit vector v.
glm::dvec3 Perpendicular(const glm::dvec3& v) {
  glm::dvec3 axis = glm::cross(v, glm::dvec3(1.0, 0.0, 0.0));
  if (glm::dot(axis, axis) < 1e-6) axis = glm::cross(v, glm::dvec3(0.0, 1.0, 0.0));
  return glm::normalize(axis);
}

// Direction of v in double precision, or zero when v is too short to have one.
glm::dvec3 UnitOrZero(Vector3 v) {
  const glm::dvec3 d(v);
  const double length = glm::length(d);
  return length > static_cast<double>(kNormalizeEpsilon) ? d / length : glm::dvec3(0.0);
}

glm::dquat ShortestArc(const glm::dvec3& from, const glm::dvec3& to) {
  // Half-way construction: (1 + cos, sin * axis) normalises to the half-angle quaternion without
  // any trigonometry, and stays accurate for small angles.
  const double w = 1.0 + glm::dot(from, to);
  const glm::dvec3 axis = glm::cross(from, to);
  if (w < kParallelSine * kParallelSine) {
    const glm::dvec3 half_turn_axis = Perpendicular(from);
    return glm::dquat(0.0, half_turn_axis.x, half_turn_axis.y, half_turn_axis.z);
  }
  return glm::normalize(glm::dquat(w, axis.x, axis.y, axis.z));
}

}  // namespace

namespace {

// Closed form of Ry * Rx * Rz from the half angles, in double so that large or combined angles
// do not accumulate float error before the single rounding at the end.
template <class CosSin>
Quaternion EulerToQuaternionWith(const Vector3& degrees, CosSin&& cosSin) {
  const double half = 0.5 * static_cast<double>(kDeg2Rad);
  const double hx = degrees.x * half;
  const double hy = degrees.y * half;
  const double hz = degrees.z * half;
  // Most rotations turn about one axis (a pitch, a yaw, a roll): the other two
  // half angles are 0, whose cosine and sine are exactly 1 and 0, and skipping
  // them skips most of the cost of an animated pose.
  const auto axis = [&cosSin](double a, double& c, double& s) {
    if (a == 0) {
      c = 1;
      s = 0;
    } else {
      cosSin(a, c, s);
    }
  };
  double cx, sx, cy, sy, cz, sz;
  axis(hx, cx, sx);
  axis(hy, cy, sy);
  axis(hz, cz, sz);
  return ToQuaternion(glm::dquat(cy * cx * cz + sy * sx * sz,    // w
                                 cy * sx * cz + sy * cx * sz,    // x
                                 sy * cx * cz - cy * sx * sz,    // y
                                 cy * cx * sz - sy * sx * cz));  // z
}

}  // namespace

Quaternion EulerToQuaternion(Vector3 degrees) {
  return EulerToQuaternionWith(degrees, [](double a, double& c, double& s) {
    c = std::cos(a);
    s = std::sin(a);
  });
}

Quaternion EulerToQuaternion(const Vector3& degrees, EulerMemo& memo) {
  return EulerToQuaternionWith(degrees, [&memo](double a, double& c, double& s) { memo.CosSin(a, c, s); });
}

void EulerMemo::CosSin(double angle, double& c, double& s) {
  // A swing turns its left and right limbs by opposite angles: one entry serves both, as the
  // library's cosine is even and its sine odd to the bit within a half turn (the tests hold it to
  // that). Beyond, each sign keeps its own entry.
  const bool fold = angle < 0 && angle >= -std::numbers::pi;
  const double key = fold ? -angle : angle;
  // Fibonacci hashing of the bits: nearby angles land far apart.
  const auto bits = std::bit_cast<uint64_t>(key);
  Entry& e = entries_[static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
  if (e.angle != key) {
    e.angle = key;
    e.c = std::cos(key);
    e.s = std::sin(key);
  }
  c = e.c;
  s = fold ? -e.s : e.s;
}

Vector3 QuaternionToEuler(Quaternion rotation) {
  // In double: near the lock yaw and roll come from entries of size cos(pitch), and float
  // rounding of those would be amplified by 1 / cos(pitch).
  const glm::dquat q = glm::normalize(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z));
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  // Rotation matrix entries r<row><col> that are needed. For M = Ry(b) Rx(a) Rz(c):
  //   forward column (r02, r12, r22) = (sin b cos a, -sin a, cos b cos a)
  //   middle row     (r10, r11)      = (cos a sin c, cos a cos c)
  const double r00 = 1.0 - 2.0 * (y * y + z * z);
  const double r02 = 2.0 * (x * z + w * y);
  const double r10 = 2.0 * (x * y + w * z);
  const double r11 = 1.0 - 2.0 * (x * x + z * z);
  const double r12 = 2.0 * (y * z - w * x);
  const double r20 = 2.0 * (x * z - w * y);
  const double r22 = 1.0 - 2.0 * (x * x + y * y);

  const double horizontal = std::sqrt(r02 * r02 + r22 * r22);
  if (horizontal < kGimbalLockHorizontal) {
    // Nose straight up or down: yaw and roll share an axis. With roll 0, M = Ry(b) Rx(+-90) and
    // the right column is (cos b, 0, -sin b).
    const double pitch = r12 < 0.0 ? 0.5 * glm::pi<double>() : -0.5 * glm::pi<double>();
    return {WrapDegrees(pitch), WrapDegrees(std::atan2(-r20, r00)), 0.0f};
  }

  // atan2 against the horizontal length rather than asin(-r12): asin loses precision near +-1.
  const double pitch = std::atan2(-r12, horizontal);
  return {WrapDegrees(pitch), WrapDegrees(std::atan2(r02, r22)), WrapDegrees(std::atan2(r10, r11))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const glm::dvec3 f = UnitOrZero(forward);
  if (f == glm::dvec3(0.0)) return QuaternionIdentity();
  const glm::dvec3 right = glm::cross(UnitOrZero(up), f);
  const double right_length = glm::length(right);
  if (right_length < kParallelSine) return ToQuaternion(ShortestArc(glm::dvec3(0.0, 0.0, 1.0), f));
  const glm::dvec3 r = right / right_length;
  const glm::dvec3 u = glm::cross(f, r);
  return ToQuaternion(glm::quat_cast(glm::dmat3(r, u, f)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  const glm::dvec3 f = UnitOrZero(from);
  const glm::dvec3 t = UnitOrZero(to);
  if (f == glm::dvec3(0.0) || t == glm::dvec3(0.0)) return QuaternionIdentity();
  return ToQuaternion(ShortestArc(f, t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& to, float t) {
  Quaternion b = to;
  float cosine = glm::dot(a, b);
  // q and -q are the same rotation; pick the sign that makes the arc the shorter one.
  if (cosine < 0.0f) {
    b = -b;
    cosine = -cosine;
  }
  if (cosine > 0.9995f) {
    // Nearly equal: sin(theta) is tiny and the weights lose precision; a normalised lerp is
    // indistinguishable here.
    return glm::normalize(a + (b - a) * t);
  }
  const float theta = std::acos(cosine);
  const float sine = std::sin(theta);
  return glm::normalize(a * (std::sin((1.0f - t) * theta) / sine) + b * (std::sin(t * theta) / sine));
}

float Angle(Quaternion a, Quaternion b) {
  // The relative rotation's half angle via atan2 stays accurate near 0; 2 * acos(|dot|) in float
  // cannot tell angles below about 0.04 degrees from 0.
  const Quaternion d = glm::conjugate(a) * b;
  const float vector_part = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(vector_part, std::fabs(d.w)) * kRad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  Matrix4 m(1.0f);
  m[0] = Vector4(r[0] * scale.x, 0.0f);
  m[1] = Vector4(r[1] * scale.y, 0.0f);
  m[2] = Vector4(r[2] * scale.z, 0.0f);
  m[3] = Vector4(position, 1.0f);
  return m;
}

}  // namespace engine
