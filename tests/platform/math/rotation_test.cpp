/*
 * Checks the rotation functions against turns built directly with GLM and against hand-worked
 * tables. Angles are in degrees, and an Euler vector holds pitch, yaw and roll as turns about x, y
 * and z, with +z ahead, +y up and +x to the right. Rotations are mostly compared by where they
 * carry the axes, so q and -q count as equal. Many cases sit where formulas tend to break: half
 * turns, parallel or zero vectors, tiny angles and gimbal lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "expect_math.h"
#include "platform/math/math.h"

namespace engine {
namespace {

using testing::ExpectSameRotation;
using testing::ExpectVectorNear;
using testing::GlmAxisTurn;

const Vector3 kX(1, 0, 0);
const Vector3 kY(0, 1, 0);
const Vector3 kZ(0, 0, 1);

// Distance between two angles on the circle, in degrees.
float CircularDifference(float a, float b) {
  // fmod drops whole turns, then the shorter way round is taken: 359.9 and 0.1 differ by 359.8,
  // which becomes 0.2. The result lies in 0 to 180.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// ---------------------------------------------------------------------------------------------
// Euler angles

TEST(EulerTest, SingleAxesFollowTheGameConventions) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, kZ, kX},    // yaw right turns the nose to +x
      {{0, -90, 0}, kZ, -kX},  // yaw left
      {{90, 0, 0}, kZ, -kY},   // positive pitch looks down
      {{-90, 0, 0}, kZ, kY},   // negative pitch looks up
      {{0, 0, 90}, kX, kY},    // positive roll lifts the right side
      {{0, 180, 0}, kZ, -kZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVectorNear(Rotate(EulerToQuaternion(c.euler), c.input), c.expected);
  }
}

TEST(EulerTest, AppliesRollThenPitchThenYawAboutWorldAxes) {
  const Vector3 cases[] = {{30, 45, 60}, {-20, 170, 95}, {80, -135, 10}, {400, -30, 725}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    // The rightmost factor of a quaternion product acts first: roll about z, then pitch about x,
    // then yaw about y.
    const Quaternion by_hand = GlmAxisTurn(e.y, kY) * GlmAxisTurn(e.x, kX) * GlmAxisTurn(e.z, kZ);
    ExpectSameRotation(EulerToQuaternion(e), by_hand);
  }
  // The order matters for these angles, so the table above would catch a different one.
  const Quaternion other_order = GlmAxisTurn(30, kX) * GlmAxisTurn(45, kY) * GlmAxisTurn(60, kZ);
  // With these angles the two orders send +z to about (0.61, -0.5, 0.61) and (0.71, -0.35, 0.61),
  // some 0.17 apart.
  EXPECT_GT(glm::length(Rotate(EulerToQuaternion({30, 45, 60}), kZ) - other_order * kZ), 0.1f);
}

TEST(EulerTest, RoundTripReturnsTheSameAnglesInCanonicalRange) {
  // Pitch within (-90, 90), i.e. [0, 90) or (270, 360); then the angles are unique.
  const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},    {45, 270, 359}, {300, 10, 200},
                           {89.5f, 5, 5},  {270.5f, 90, 1}, {0, 359.9f, 0}, {1e-3f, 1e-3f, 1e-3f},
                           {85, 180, 180}, {359, 0, 0}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    const Vector3 back = QuaternionToEuler(EulerToQuaternion(e));
    // Compared on the circle, because an angle of 0 may come back as a hair under 360.
    EXPECT_LT(CircularDifference(back.x, e.x), 1e-3f);
    EXPECT_LT(CircularDifference(back.y, e.y), 1e-3f);
    EXPECT_LT(CircularDifference(back.z, e.z), 1e-3f);
  }
}

// A memo only saves work: the rotations are bit for bit those without it, whether the angles
// repeat (a pose held), vary (a swing), come in opposite pairs (left and right limbs), lie beyond
// a half turn, share a slot of the memo, or turn about several axes.
TEST(EulerTest, AMemoGivesExactlyTheRotationsWithoutIt) {
  std::vector<Vector3> angles = {{8, 0, 0},     {-5, 0, 0},      {0, 0, 5},         {-40, 0, -5},
                                 {40, 0, 5},    {400, -30, 725}, {-400, 30, -725},  {1e-3f, 0, 0},
                                 {0, -0.0f, 0}, {90, 180, 270},  {-90, -180, -270}, {-360, 359.9f, -359.9f},
                                 {-5, 0, 0},    {8, 0, 0}};
  for (int i = 0; i < 400; ++i) {  // many more angles than the memo has room for
    // s swings between -1 and 1, so the angles below sweep back and forth, while the unchanging
    // {8, 0, 0} keeps coming back between them like a held pose.
    const float s = std::sin(0.37f * static_cast<float>(i));
    angles.push_back({35 * s, 0, 0});
    angles.push_back({-35 * s, 0, 0});
    angles.push_back({-40 * s, 10 * s, -5});
    angles.push_back({40 * s, -10 * s, 5});
    angles.push_back({-165 + 15 * s, 0, -10});
    angles.push_back({8, 0, 0});
  }
  // One memo serves both rounds, so the second starts with what the first left behind after 14 +
  // 400 * 6 = 2414 angles.
  EulerMemo memo;
  for (int round = 0; round < 2; ++round) {
    for (const Vector3& e : angles) {
      const Quaternion plain = EulerToQuaternion(e);
      const Quaternion remembered = EulerToQuaternion(e, memo);
      ASSERT_TRUE(plain.w == remembered.w && plain.x == remembered.x && plain.y == remembered.y &&
                  plain.z == remembered.z)
          << e.x << "," << e.y << "," << e.z;
    }
  }
}

TEST(EulerTest, IdentityGivesExactZeros) {
  // Exact, because a rounding error just below zero would wrap to nearly 360.
  const Vector3 e = QuaternionToEuler(QuaternionIdentity());
  EXPECT_EQ(e.x, 0.0f);
  EXPECT_EQ(e.y, 0.0f);
  EXPECT_EQ(e.z, 0.0f);
}

// With pitch at 90 or -90, yaw and roll turn about the same world axis, so only their difference
// or sum can be recovered. {90, 30, 40} gives 30 - 40 = -10, reported as 350; {270, 200, 100} is a
// pitch of -90 and gives 200 + 100 = 300.
TEST(EulerTest, GimbalLockPutsTheWholeTurnIntoYaw) {
  struct Case {
    Vector3 euler;
    Vector3 expected;  // roll 0, yaw = yaw - roll when looking down, yaw + roll when looking up
  };
  const Case cases[] = {
      {{90, 30, 0}, {90, 30, 0}},    {{90, 30, 40}, {90, 350, 0}}, {{-90, 45, 0}, {270, 45, 0}},
      {{-90, 30, 40}, {270, 70, 0}}, {{90, 0, 0}, {90, 0, 0}},     {{270, 200, 100}, {270, 300, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    const Quaternion q = EulerToQuaternion(c.euler);
    const Vector3 e = QuaternionToEuler(q);
    EXPECT_LT(CircularDifference(e.x, c.expected.x), 1e-3f);
    EXPECT_LT(CircularDifference(e.y, c.expected.y), 1e-3f);
    EXPECT_EQ(e.z, 0.0f);
    ExpectSameRotation(EulerToQuaternion(e), q, 1e-4f);
  }
}

TEST(EulerTest, SweepStaysInRangeAndReproducesTheRotation) {
  // Includes pitch beyond +-90 (reported the other way round), the lock and its close neighbours.
  const float pitches[] = {-180, -135, -90.001f, -90, -89.999f, -45, -1e-4f,
                           0,    30,   89.99f,   90,  90.0005f, 135};
  for (float pitch : pitches) {
    // 22.5 is exact in binary, so the steps add up without error and 180 itself is reached.
    for (float yaw = -180; yaw <= 180; yaw += 22.5f) {
      for (float roll = -180; roll <= 180; roll += 22.5f) {
        SCOPED_TRACE(::testing::Message() << pitch << "," << yaw << "," << roll);
        const Quaternion q = EulerToQuaternion({pitch, yaw, roll});
        for (Quaternion sign_variant : {q, -q}) {
          const Vector3 e = QuaternionToEuler(sign_variant);
          for (float angle : {e.x, e.y, e.z}) {
            ASSERT_GE(angle, 0.0f);
            // Strictly below 360: a tiny negative angle such as -1e-6 plus 360 rounds to exactly
            // 360 in float, which is out of range.
            ASSERT_LT(angle, 360.0f);
          }
          // A pitch of 135 has to come back as 45, with yaw and roll each turned by 180.
          ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
          ExpectSameRotation(EulerToQuaternion(e), q, 1e-4f);
          // The EXPECTs in the helper do not stop the test, so it leaves here instead of repeating
          // a failure for thousands of combinations.
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// AngleAxis, LookRotation, FromToRotation

TEST(AngleAxisTest, AcceptsAnyAxisLengthAndZeroAxisIsIdentity) {
  ExpectSameRotation(AngleAxis(90, {0, 5, 0}), GlmAxisTurn(90, kY));
  ExpectSameRotation(AngleAxis(-30, {2, 0, 0}), GlmAxisTurn(-30, kX));
  ExpectSameRotation(AngleAxis(45, Vector3Zero), QuaternionIdentity());
}

TEST(LookRotationTest, MapsForwardAndKeepsUpAsCloseAsPossible) {
  struct Case {
    const char* name;
    Vector3 forward;
    Vector3 up;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 1}, {0, 1, 0}},
      {"right", {1, 0, 0}, {0, 1, 0}},
      {"back", {0, 0, -1}, {0, 1, 0}},
      {"diagonal", {1, 1, 1}, {0, 1, 0}},
      {"unnormalised", {0, 0, 5}, {0, 3, 0}},
      {"rolled up", {0, 0, 1}, {1, 1, 0}},
      {"upside down", {0, 0, 1}, {0, -1, 0}},
      {"up not perpendicular", {0, -1, 1}, {0, 1, 0}},
      {"nearly parallel", {0, 1, 1e-3f}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quaternion q = LookRotation(c.forward, c.up);
    const Vector3 f = glm::normalize(c.forward);
    // The part of up at right angles to forward. For forward (0, -1, 1) and up (0, 1, 0) it is (0,
    // 0.5, 0.5), normalised to (0, 0.71, 0.71). No case here may have up parallel to forward, or
    // nothing would be left to normalise.
    const Vector3 expected_up = glm::normalize(c.up - f * glm::dot(c.up, f));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectVectorNear(q * kZ, f);
    // Looser, because in the nearly parallel case the subtraction above cancels most of up.
    ExpectVectorNear(q * kY, expected_up, 1e-4f);
  }
}

TEST(LookRotationTest, DegenerateInputsStillGiveValidRotations) {
  ExpectSameRotation(LookRotation(Vector3Zero), QuaternionIdentity());
  ExpectSameRotation(LookRotation(Vector3Zero, kX), QuaternionIdentity());

  struct Case {
    const char* name;
    Vector3 forward;
    Vector3 up;
  };
  const Case cases[] = {
      {"forward along up", {0, 1, 0}, {0, 1, 0}},
      {"forward along down", {0, -2, 0}, {0, 1, 0}},
      {"forward against up", {0, 0, -1}, {0, 0, 1}},
      {"zero up", {1, 0, 0}, {0, 0, 0}},
  };
  // With up zero or parallel to forward, the roll about forward is open, so the test asks just for
  // unit length, the right forward and an up perpendicular to it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quaternion q = LookRotation(c.forward, c.up);
    ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectVectorNear(q * kZ, glm::normalize(c.forward));
    EXPECT_NEAR(glm::dot(q * kY, q * kZ), 0.0f, 1e-5f);
  }
}

TEST(FromToRotationTest, TurnsFromOntoToTheShortWay) {
  struct Case {
    Vector3 from;
    Vector3 to;
    float expected_degrees;
  };
  // Lengths do not count: {0, 0, 2} to {0, 3, 3} is 45 degrees. The last case misses a half turn
  // by atan(1e-4), about 0.006 degrees, where the cross product of the two is nearly zero.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90},   {{0, 0, 2}, {0, 3, 3}, 45},
      {{1, 2, 3}, {1, 2, 3}, 0},    {{0, 0, 1}, {0, 0, -1}, 180},
      {{1, 0, 0}, {-4, 0, 0}, 180}, {{1, 2, 3}, {-1, -2, -3}, 180},
      {{0, 1, 0}, {0, -1, 0}, 180}, {{1, 0, 0}, {-1, 1e-4f, 0}, 179.994f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x
                                      << "," << c.to.y << "," << c.to.z);
    // For exactly opposite vectors any perpendicular axis gives a right answer, so the test checks
    // where from lands and how far it turned, not the axis.
    const Quaternion q = FromToRotation(c.from, c.to);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectVectorNear(q * glm::normalize(c.from), glm::normalize(c.to));
    // w is the cosine of half the turn: 45 degrees gives cos(22.5) = 0.924. fabs makes q and -q
    // read alike, and min keeps a w rounded just above 1 from making acos return NaN.
    const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(q.w))) * 57.29578f;
    EXPECT_NEAR(turned, c.expected_degrees, 2e-2f);
  }
}

TEST(FromToRotationTest, ZeroVectorsGiveIdentity) {
  ExpectSameRotation(FromToRotation(Vector3Zero, kX), QuaternionIdentity());
  ExpectSameRotation(FromToRotation(kX, Vector3Zero), QuaternionIdentity());
}

// ---------------------------------------------------------------------------------------------
// Interpolation and angles between rotations

TEST(SlerpTest, ClampsTAndHitsTheEnds) {
  const Quaternion a = GlmAxisTurn(20, kY);
  const Quaternion b = GlmAxisTurn(100, kX);
  ExpectSameRotation(Slerp(a, b, 0), a);
  ExpectSameRotation(Slerp(a, b, 1), b);
  ExpectSameRotation(Slerp(a, b, -3), a);
  ExpectSameRotation(Slerp(a, b, 7), b);
}

TEST(SlerpTest, InterpolatesAlongTheShorterArc) {
  struct Case {
    const char* name;
    Quaternion a;
    Quaternion b;
    float t;
    Quaternion expected;
  };
  // A negated target is the same rotation, but interpolating straight to it would go the long way
  // and be at -135 degrees halfway, not 45. From 10 to 350 the short way is 20 degrees back
  // through 0, so a quarter of it ends at 5.
  const Case cases[] = {
      {"quarter turn halfway", QuaternionIdentity(), GlmAxisTurn(90, kY), 0.5f, GlmAxisTurn(45, kY)},
      {"negated target", QuaternionIdentity(), -GlmAxisTurn(90, kY), 0.5f, GlmAxisTurn(45, kY)},
      {"across 360", GlmAxisTurn(10, kY), GlmAxisTurn(350, kY), 0.5f, QuaternionIdentity()},
      {"across 360, quarter", GlmAxisTurn(10, kY), GlmAxisTurn(350, kY), 0.25f, GlmAxisTurn(5, kY)},
      {"tiny angle", QuaternionIdentity(), GlmAxisTurn(1, kX), 0.5f, GlmAxisTurn(0.5f, kX)},
      {"near half turn", QuaternionIdentity(), GlmAxisTurn(179, kZ), 0.5f, GlmAxisTurn(89.5f, kZ)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameRotation(Slerp(c.a, c.b, c.t), c.expected);
  }
}

TEST(SlerpTest, UnclampedExtrapolates) {
  // t scales the angle even outside 0 to 1: 90 * 2 = 180 and 90 * -0.5 = -45. The half-degree case
  // covers a tiny arc, where the sine in the usual slerp weights is close to zero.
  ExpectSameRotation(SlerpUnclamped(QuaternionIdentity(), GlmAxisTurn(90, kY), 2.0f), GlmAxisTurn(180, kY));
  ExpectSameRotation(SlerpUnclamped(QuaternionIdentity(), GlmAxisTurn(90, kY), -0.5f), GlmAxisTurn(-45, kY));
  ExpectSameRotation(SlerpUnclamped(QuaternionIdentity(), GlmAxisTurn(0.5f, kY), 3.0f),
                     GlmAxisTurn(1.5f, kY));
}

TEST(QuaternionAngleTest, IsTheSmallerAngleAndPreciseNearZero) {
  struct Case {
    const char* name;
    Quaternion a;
    Quaternion b;
    float expected;
    float tolerance;
  };
  // For 0.01 degrees, w is cos(0.005 degrees), within 4e-9 of 1, which a float rounds to 1; an
  // angle taken from w alone would read 0. That case therefore has the tighter tolerance.
  const Case cases[] = {
      {"quarter turn", QuaternionIdentity(), GlmAxisTurn(90, kY), 90, 1e-3f},
      {"across 360", GlmAxisTurn(10, kY), GlmAxisTurn(350, kY), 20, 1e-3f},
      {"three quarter turn is a quarter", QuaternionIdentity(), GlmAxisTurn(270, kX), 90, 1e-3f},
      {"negated", GlmAxisTurn(40, kZ), -GlmAxisTurn(40, kZ), 0, 1e-3f},
      {"half turn", GlmAxisTurn(30, kX), GlmAxisTurn(210, kX), 180, 1e-3f},
      {"hundredth of a degree", QuaternionIdentity(), GlmAxisTurn(0.01f, kY), 0.01f, 1e-4f},
      {"relative to a turned start", GlmAxisTurn(60, kY), GlmAxisTurn(60, kY) * GlmAxisTurn(25, kX), 25,
       1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Angle(c.a, c.b), c.expected, c.tolerance);
    EXPECT_NEAR(Angle(c.b, c.a), c.expected, c.tolerance);
  }
}

TEST(RotateTowardsTest, StepsByAtMostMaxDegreesAndLandsExactly) {
  const Quaternion from = QuaternionIdentity();
  const Quaternion to = GlmAxisTurn(90, kY);
  ExpectSameRotation(RotateTowards(from, to, 30), GlmAxisTurn(30, kY));
  ExpectSameRotation(RotateTowards(from, to, 90), to);
  ExpectSameRotation(RotateTowards(from, to, 500), to);
  ExpectSameRotation(RotateTowards(from, to, 0), from);
  // A negative step turns away from the target, 30 degrees to the other side.
  ExpectSameRotation(RotateTowards(from, to, -30), GlmAxisTurn(-30, kY));
  // Already there: the remaining angle is zero and must not be divided by.
  ExpectSameRotation(RotateTowards(to, to, 10), to);
  // The shorter way round: 350 degrees of yaw is 10 to the left.
  ExpectSameRotation(RotateTowards(from, GlmAxisTurn(350, kY), 4), GlmAxisTurn(-4, kY));
}

}  // namespace
}  // namespace engine
