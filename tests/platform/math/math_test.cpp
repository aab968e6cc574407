/*
 * Checks the scalar, vector, colour and matrix helpers of the math header against literal expected
 * values. Many tests walk a table whose rows hold the inputs and a result worked out by hand, with
 * SCOPED_TRACE naming the row in most loops so that a failure can be traced to it. Exact
 * comparisons cover results that must land on an end value or are representable in float; many
 * others allow a tolerance. The tests share no state, so they can run in any order.
 */
#include "platform/math/math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "expect_math.h"

namespace engine {
namespace {

using testing::ExpectVectorNear;
using testing::GlmAxisTurn;

// ---------------------------------------------------------------------------------------------
// Scalars

TEST(ScalarTest, DeltaAngleIsTheShortestTurnInHalfOpenRange) {
  struct Case {
    float a, b, expected;
  };
  // The range is (-180, 180], so a half turn is +180 whichever way it is written: 0 to -180 and
  // 180 to 0 both give 180. One degree further, 0 to 181, flips to -179. From -725 to 725 is 1450
  // degrees, and dropping four full turns leaves 10.
  const Case cases[] = {
      {0, 90, 90},   {90, 0, -90},    {350, 10, 20},  {10, 350, -20},        {0, 180, 180},
      {180, 0, 180}, {0, -180, 180},  {0, 181, -179}, {0, -179.5f, -179.5f}, {0, 540, 180},
      {720, 0, 0},   {-725, 725, 10}, {45, 45, 0},    {0, 359.5f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b);
    EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f);
  }
}

TEST(ScalarTest, RepeatWrapsIntoHalfOpenRange) {
  struct Case {
    float t, length, expected;
  };
  // The result does not follow the sign of t as fmod would: -10 in 360 gives 350 and -0.5 in 2
  // gives 1.5. Exact multiples, negative ones included, give 0 and not the length.
  const Case cases[] = {
      {370, 360, 10},  {-10, 360, 350},  {360, 360, 0}, {-360, 360, 0},      {720.5f, 360, 0.5f},
      {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {0, 360, 0},   {1e-3f, 360, 1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.t << " mod " << c.length);
    EXPECT_NEAR(Repeat(c.t, c.length), c.expected, 1e-4f);
  }
}

TEST(ScalarTest, RepeatNeverReturnsTheLengthOrNegativeZero) {
  // -1e-6 + 360 rounds to exactly 360 in float; the result must still be below the length.
  for (float t : {-1e-6f, -1e-9f, -FLT_MIN, -360.00001f, -0.0f}) {
    SCOPED_TRACE(t);
    // Floats near 360 are about 3e-5 apart, so -360.00001f is stored as -360 and acts as an exact
    // negative multiple.
    const float r = Repeat(t, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
    // -0.0 compares equal to 0 and passes the check for >= 0, so the sign bit needs a check of its
    // own.
    EXPECT_FALSE(std::signbit(r));
  }
}

TEST(ScalarTest, LerpClampsAndHitsEndsExactly) {
  // The ends need exact equality because a + (b - a) * t can miss b by a rounding step. Values of
  // t outside 0 to 1 must land on the same exact ends.
  EXPECT_EQ(Lerp(0.1f, 0.7f, 0.0f), 0.1f);
  EXPECT_EQ(Lerp(0.1f, 0.7f, 1.0f), 0.7f);
  EXPECT_EQ(Lerp(0.1f, 0.7f, -2.0f), 0.1f);
  EXPECT_EQ(Lerp(0.1f, 0.7f, 5.0f), 0.7f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Lerp(4.0f, 2.0f, 0.25f), 3.5f);
}

TEST(ScalarTest, InverseLerpClampsAndHandlesEqualEnds) {
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 2.5f), 0.25f);
  // The ends may run downwards: (2.5 - 4) / (2 - 4) = 0.75.
  EXPECT_FLOAT_EQ(InverseLerp(4, 2, 2.5f), 0.75f);
  EXPECT_EQ(InverseLerp(2, 4, 10), 1.0f);
  EXPECT_EQ(InverseLerp(2, 4, -10), 0.0f);
  // Equal ends leave a span of zero to divide by. The result is then 0, whether or not the value
  // matches the ends.
  EXPECT_EQ(InverseLerp(3, 3, 3), 0.0f);
  EXPECT_EQ(InverseLerp(3, 3, 7), 0.0f);
}

TEST(ScalarTest, Clamp) {
  EXPECT_EQ(Clamp(5, 0, 10), 5.0f);
  EXPECT_EQ(Clamp(-1, 0, 10), 0.0f);
  EXPECT_EQ(Clamp(11, 0, 10), 10.0f);
  EXPECT_EQ(Clamp(5, 7, 3), 7.0f);  // min wins when the bounds are crossed
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
}

TEST(ScalarTest, MoveTowardsNeverOvershoots) {
  struct Case {
    float current, target, max_delta, expected;
  };
  // A step longer than the remaining distance stops at the target, so 20 towards 10 gives 10. A
  // negative step moves away from the target: -2 gives -2.
  const Case cases[] = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {0, -10, 3, -3}, {5, 5, 1, 5}, {0, 10, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target << " by " << c.max_delta);
    EXPECT_EQ(MoveTowards(c.current, c.target, c.max_delta), c.expected);
  }
}

TEST(ScalarTest, ApproximatelyUsesRelativeToleranceWithAFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The tolerance grows with the values: at 1e6 a gap of 0.5 passes and 2 fails, while at 1 a gap
  // of 1e-5 already fails. Next to zero a purely relative tolerance would shrink to almost
  // nothing, so a floor lets 0 match 1e-7 but not 1e-5.
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},    {0.0f, 1e-7f, true},  {0.0f, 1e-5f, false},
      {1e6f, 1e6f + 0.5f, true},  {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false}, {0.0f, -0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Approximately(c.a, c.b), c.expected);
    EXPECT_EQ(Approximately(c.b, c.a), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(VectorTest, DirectionConstantsFormARightHandedFrame) {
  // A tolerance of 0 demands exact components. Swapping the two factors would give left instead of
  // right.
  ExpectVectorNear(glm::cross(Vector3Up, Vector3Forward), Vector3Right, 0);
  ExpectVectorNear(Vector3Back, -Vector3Forward, 0);
  ExpectVectorNear(Vector3Down, -Vector3Up, 0);
  ExpectVectorNear(Vector3Left, -Vector3Right, 0);
  ExpectVectorNear(Vector3Forward, {0, 0, 1}, 0);
  ExpectVectorNear(Vector3One - Vector3Zero, {1, 1, 1}, 0);
}

TEST(VectorTest, NormalizedKeepsZeroAndNeverProducesNaN) {
  struct Case {
    Vector3 v, expected;
  };
  // Vectors too short to give a direction become zero: a length of 1e-6 does, while 1e-4 is still
  // normalised. For 1e-30 the squared length underflows to 0 in float, and dividing by it would
  // give infinity or NaN.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{1e-6f, 0, 0}, {0, 0, 0}},   {{1e-30f, 1e-30f, 0}, {0, 0, 0}},
      {{1e-4f, 0, 0}, {1, 0, 0}}, {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, -5, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
    const Vector3 n = Normalized(c.v);
    ASSERT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
    ExpectVectorNear(n, c.expected);
  }
}

TEST(VectorTest, MagnitudeAndDistance) {
  EXPECT_FLOAT_EQ(Magnitude({3, 4, 12}), 13.0f);
  EXPECT_FLOAT_EQ(SqrMagnitude({3, 4, 12}), 169.0f);
  EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {4, 5, 13}), 13.0f);
}

TEST(VectorTest, AngleInDegreesAndZeroForZeroVectors) {
  struct Case {
    Vector3 a, b;
    float expected;
  };
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90},
      {{0, 0, 1}, {0, 0, -3}, 180},
      {{0, 0, 1}, {0, 0, 2}, 0},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {{0, 0, 0}, {1, 0, 0}, 0},
      {{0, 0, 0}, {0, 0, 0}, 0},
      // acos of a normalised dot would round both of these to exactly 0 or 180.
      {{1, 0, 0}, {1, 1e-4f, 0}, 5.729578e-3f},
      {{1, 0, 0}, {-1, 1e-4f, 0}, 180 - 5.729578e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.a.x << "," << c.a.y << "," << c.a.z << " / " << c.b.x << "," << c.b.y << "," << c.b.z);
    // The tolerance scales with the expected angle but stays at 1e-5 or more: 180 degrees gets
    // 1.8e-3, while the row of 1e-4 radians is still told apart from 0.
    EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-5f * std::max(1.0f, c.expected));
  }
}

TEST(VectorTest, SignedAngleIsPositiveForRightHandedTurnsAboutAxis) {
  struct Case {
    Vector3 from, to, axis;
    float expected;
  };
  // Reversing the axis or swapping the two vectors flips the sign. {1, 0, -1} lies 45 degrees
  // beyond right, hence 90 + 45 = 135.
  const Case cases[] = {
      {Vector3Forward, Vector3Right, Vector3Up, 90},  // turning right about up is positive
      {Vector3Forward, Vector3Left, Vector3Up, -90},
      {Vector3Forward, Vector3Right, Vector3Down, -90},
      {Vector3Right, Vector3Forward, Vector3Up, -90},
      {Vector3Forward, Vector3Down, Vector3Right, 90},  // matches positive pitch looking down
      {Vector3Forward, {1, 0, -1}, Vector3Up, 135},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f);
  }
}

TEST(VectorTest, ClampMagnitudeKeepsDirection) {
  ExpectVectorNear(ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0});
  ExpectVectorNear(ClampMagnitude({3, 4, 0}, 5.0f), {3, 4, 0});
  ExpectVectorNear(ClampMagnitude({3, 4, 0}, 100.0f), {3, 4, 0});
  // A negative limit acts as 0; scaling by it would turn the vector round.
  ExpectVectorNear(ClampMagnitude({3, 4, 0}, -1.0f), {0, 0, 0});
}

TEST(VectorTest, MoveTowardsStepsAlongTheLineAndLandsExactly) {
  ExpectVectorNear(MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), {3, 0, 0});
  // The way to go is (3, 4, 0), 5 long, so a step of 2.5 covers half of it.
  ExpectVectorNear(MoveTowards(Vector3{1, 1, 1}, Vector3{4, 5, 1}, 2.5f), {2.5f, 3, 1});
  const Vector3 target(0.1f, 0.2f, 0.3f);
  const Vector3 landed = MoveTowards(Vector3{0, 0, 0}, target, 1.0f);
  // The step of 1 exceeds the distance of about 0.37, so the target must come back bit for bit,
  // not recomputed with rounding.
  EXPECT_EQ(landed.x, target.x);
  EXPECT_EQ(landed.y, target.y);
  EXPECT_EQ(landed.z, target.z);
  // With no distance left there is no direction to divide out, and the target must still come back
  // unchanged.
  ExpectVectorNear(MoveTowards(target, target, 0.0f), target, 0);
}

TEST(VectorTest, ProjectOnPlaneRemovesTheNormalComponent) {
  // The normal need not have unit length. A zero normal defines no plane, so the vector passes
  // through unchanged.
  ExpectVectorNear(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3});
  ExpectVectorNear(ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3});
  const Vector3 n(1, 1, 0);
  // dot(v, n) / dot(n, n) = 2 / 2 = 1, so n is subtracted once: (2, 0, 5) - (1, 1, 0) = (1, -1,
  // 5).
  const Vector3 p = ProjectOnPlane({2, 0, 5}, n);
  EXPECT_NEAR(glm::dot(p, n), 0.0f, 1e-6f);
  ExpectVectorNear(p, {1, -1, 5});
}

TEST(VectorTest, LerpClampsAndHitsEndsExactly) {
  const Vector3 a(0.1f, -3, 7), b(0.7f, 5, -1);
  ExpectVectorNear(Lerp(a, b, 0.5f), {0.4f, 1, 3});
  ExpectVectorNear(Lerp(a, b, -1.0f), a, 0);
  ExpectVectorNear(Lerp(a, b, 1.0f), b, 0);
  ExpectVectorNear(Lerp(a, b, 4.0f), b, 0);
}

TEST(ColorTest, DefaultsToOpaqueBlackAndLerpsPerChannel) {
  EXPECT_EQ(Color{}, (Color{0, 0, 0, 1}));
  EXPECT_FALSE((Color{1, 0, 0, 1} == Color{1, 0, 0, 0.5f}));
  // Exact equality works because these channel values are binary fractions. Alpha is blended like
  // the other channels.
  EXPECT_EQ(Lerp(Color{0, 0.5f, 1, 0}, Color{1, 1, 0, 1}, 0.5f), (Color{0.5f, 0.75f, 0.5f, 0.5f}));
  EXPECT_EQ(Lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 3.0f), (Color{1, 1, 1, 1}));
}

// ---------------------------------------------------------------------------------------------
// Matrices

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
  const Vector3 position(10, 20, 30);
  const Quaternion yaw_right = GlmAxisTurn(90, {0, 1, 0});  // +z -> +x, +x -> -z
  const Matrix4 m = TRS(position, yaw_right, {2, 1, 3});
  struct Case {
    Vector3 local, point, direction;
  };
  // Local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved to (10, 20, 28). A
  // direction skips the translation but keeps the scale, so its length can change.
  const Case cases[] = {
      {{1, 0, 0}, {10, 20, 28}, {0, 0, -2}},
      {{0, 0, 1}, {13, 20, 30}, {3, 0, 0}},  // rotating before scaling would give 2 here
      {{0, 1, 0}, {10, 21, 30}, {0, 1, 0}},
      {{0, 0, 0}, {10, 20, 30}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.local.x << "," << c.local.y << "," << c.local.z);
    ExpectVectorNear(TransformPoint(m, c.local), c.point);
    ExpectVectorNear(TransformDirection(m, c.local), c.direction);
  }
}

TEST(MatrixTest, IdentityTrsLeavesPointsAlone) {
  const Matrix4 m = TRS(Vector3Zero, QuaternionIdentity(), Vector3One);
  ExpectVectorNear(TransformPoint(m, {1.5f, -2, 3}), {1.5f, -2, 3}, 0);
}

}  // namespace
}  // namespace engine
