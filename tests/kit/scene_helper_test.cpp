/*
 * Checks the SceneHelper functions against figures worked out by hand. The vector, angle, mapping,
 * clamp and projectile tests run without an engine; the transform tests share a child under a
 * moved, turned and scaled parent, so a mix-up of world and local values shows in the numbers.
 * Component setters take optionals, where an absent one keeps the old value and a present 0
 * replaces it.
 */
#include "kit/scene_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "kit_test_support.h"

namespace kit_test {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Opt = std::optional<float>;

const Vector3 kUp(0, 1, 0);
const Vector3 kRight(1, 0, 0);
const Vector3 kForward(0, 0, 1);
constexpr float kPi = std::numbers::pi_v<float>;

// ---------------------------------------------------------------------------
// Component replacement

TEST(SceneHelperChangeTest, PresentComponentsReplaceAndAbsentOnesKeep) {
  struct Case {
    Opt x, y, z;
    Vector3 expected;
  };
  const Case cases[] = {
      {{}, {}, {}, {1, 2, 3}},   {{}, 0.0f, {}, {1, 0, 3}},  // a present 0 replaces
      {7.0f, {}, {}, {7, 2, 3}}, {{}, {}, -4.0f, {1, 2, -4}}, {0.0f, 0.0f, 0.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.expected.x << "," << c.expected.y << "," << c.expected.z);
    const Vector3 actual = SceneHelper::Change3({1, 2, 3}, c.x, c.y, c.z);
    EXPECT_EQ(actual, c.expected);
  }
}

// Trailing components left out are absent as well, so a call with the vector alone gives it back
// unchanged, and an empty {} skips a component in the middle.
TEST(SceneHelperChangeTest, TwoAndFourComponentVectorsFollowTheSameRule) {
  EXPECT_EQ(SceneHelper::Change2({1, 2}), Vector2(1, 2));
  EXPECT_EQ(SceneHelper::Change2({1, 2}, {}, 0.0f), Vector2(1, 0));
  EXPECT_EQ(SceneHelper::Change2({1, 2}, 5.0f), Vector2(5, 2));
  EXPECT_EQ(SceneHelper::Change4({1, 2, 3, 4}), Vector4(1, 2, 3, 4));
  EXPECT_EQ(SceneHelper::Change4({1, 2, 3, 4}, {}, {}, {}, 0.0f), Vector4(1, 2, 3, 0));
  EXPECT_EQ(SceneHelper::Change4({1, 2, 3, 4}, 9.0f, {}, 8.0f), Vector4(9, 2, 8, 4));
}

TEST(SceneHelperChangeTest, ColoursKeepAbsentChannelsAndChangeAlphaAlwaysSetsAlpha) {
  const Color color{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(SceneHelper::Change(color), color);
  EXPECT_EQ(SceneHelper::Change(color, {}, 1.0f, {}, 0.0f), (Color{0.1f, 1.0f, 0.3f, 0.0f}));
  EXPECT_EQ(SceneHelper::ChangeAlpha(color, 0.0f), (Color{0.1f, 0.2f, 0.3f, 0.0f}));
  EXPECT_EQ(SceneHelper::ChangeAlpha(color, 0.4f), color);
}

// ---------------------------------------------------------------------------
// Transform setters and copies

// A child under a parent at (10, 0, 0), turned a quarter right, scaled by 2:
// the child's local (1, 0, 0) lies at world (10, 0, -2).
class SceneHelperTransformTest : public KitTest {
 protected:
  // The child's local position is set after parenting, so it is read in the parent's turned,
  // doubled space: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), and is added to (10, 0, 0).
  void SetUp() override {
    parent = &Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(AxisTurn(90, kUp));
    parent->transform().SetLocalScale({2, 2, 2});
    child = &Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
  }
  Transform& Child() { return child->transform(); }

  engine::GameObject* parent = nullptr;
  engine::GameObject* child = nullptr;
};

TEST_F(SceneHelperTransformTest, SettersReplaceOnlyTheGivenAxesAndReturnTheTransform) {
  ExpectNear(Child().Position(), {10, 0, -2});

  EXPECT_EQ(&SceneHelper::SetPosition(Child(), {}, 5.0f), &Child());
  ExpectNear(Child().Position(), {10, 5, -2});

  EXPECT_EQ(&SceneHelper::SetLocalPosition(Child(), 3.0f), &Child());
  ExpectNear(Child().LocalPosition(), {3, 2.5f, 0});  // world y 5 is local 2.5 under the scale of 2

  EXPECT_EQ(&SceneHelper::SetLocalScale(Child(), {}, {}, 0.0f), &Child());
  EXPECT_EQ(Child().LocalScale(), Vector3(1, 1, 0));
}

TEST_F(SceneHelperTransformTest, CallsChain) {
  SceneHelper::SetLocalScale(SceneHelper::SetLocalPosition(Child(), {}, {}, 4.0f), 3.0f);
  EXPECT_EQ(Child().LocalPosition(), Vector3(1, 0, 4));
  EXPECT_EQ(Child().LocalScale(), Vector3(3, 1, 1));
}

// The parents multiply to (2, 6, 0.5), so a world x of 6 needs a local 6 / 2 = 3 and a world z of
// 1 needs 1 / 0.5 = 2. The absent y keeps its world size of 6 * 5 = 30 and so its local 5.
TEST_F(SceneHelperTransformTest, LossyScaleSolvesTheLocalScaleFromEveryParent) {
  engine::GameObject& grandchild = Create("grandchild", child);
  child->transform().SetLocalScale({1, 3, 0.25f});  // world (2, 6, 0.5)
  grandchild.transform().SetLocalScale({5, 5, 5});

  SceneHelper::SetLossyScale(grandchild.transform(), 6.0f, {}, 1.0f);

  ExpectNear(grandchild.transform().LossyScale(), {6, 30, 1});
  ExpectNear(grandchild.transform().LocalScale(), {3, 5, 2});
}

TEST_F(SceneHelperTransformTest, EulerSettersReplaceOneAngleAndKeepTheOthers) {
  // World: the child's turn is the parent's quarter turn; only the yaw changes.
  SceneHelper::SetEulerAngles(Child(), {}, 30.0f);
  ExpectSameRotation(Child().Rotation(), AxisTurn(30, kUp));
  // The parent's own yaw is 90, so a world yaw of 30 leaves 30 - 90 = -60 for the local rotation.
  ExpectSameRotation(Child().LocalRotation(), AxisTurn(-60, kUp));

  // Local: z, then x, then y about the parent's axes.
  Child().SetLocalEulerAngles({10, 20, 30});
  SceneHelper::SetLocalEulerAngles(Child(), {}, 90.0f);
  ExpectSameRotation(Child().LocalRotation(),
                     AxisTurn(90, kUp) * AxisTurn(10, kRight) * AxisTurn(30, kForward));
}

TEST_F(SceneHelperTransformTest, EulerSetterWithNoAngleStillWritesWhatItRead) {
  // The negated identity is no turn but reads back from its Euler angles as
  // the plain identity: only a write can change the sign.
  Child().SetLocalRotation(Quaternion(-1, 0, 0, 0));
  // Guards the premise: if the transform had not stored the negative sign, the last check would
  // pass without any write.
  ASSERT_EQ(Child().LocalRotation().w, -1.0f);

  SceneHelper::SetLocalEulerAngles(Child());

  EXPECT_FLOAT_EQ(Child().LocalRotation().w, 1.0f);
}

TEST_F(SceneHelperTransformTest, CopiesTakeTheWorldOrTheLocalPose) {
  engine::GameObject& source = Create("source");
  source.transform().SetPosition({1, 2, 3});
  source.transform().SetRotation(AxisTurn(45, kRight));

  SceneHelper::CopyPositionAndRotatationFrom(Child(), source.transform());
  ExpectNear(Child().Position(), {1, 2, 3});
  ExpectSameRotation(Child().Rotation(), AxisTurn(45, kRight));

  // Local (1, 2, 3) doubles to (2, 4, 6), and the parent's quarter turn makes (6, 4, -2) of it
  // before (10, 0, 0) is added.
  SceneHelper::CopyLocalPositionAndRotatationFrom(Child(), source.transform());
  ExpectNear(Child().LocalPosition(), {1, 2, 3});
  ExpectSameRotation(Child().LocalRotation(), AxisTurn(45, kRight));
  // Under the parent the same local pose sits elsewhere in the world.
  ExpectNear(Child().Position(), {10 + 6, 4, -2});
}

// The new position is pivot + (position - pivot) * new x scale / old x scale, in the parent's
// space. From (3, 1, -1) about (1, 1, 1) with x going from 2 to 1, the offset (2, 0, -2) halves to
// (1, 0, -1) and gives (2, 1, 0).
TEST_F(SceneHelperTransformTest, ScaleAroundMovesByTheRatioOfTheXScales) {
  struct Case {
    Vector3 position, scale, pivot, newScale, expectedPosition;
  };
  const Case cases[] = {
      {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {2, 3, 4}, {4, 4, 4}},      // only the x ratio moves it
      {{3, 1, -1}, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, {2, 1, 0}},     // halved towards the pivot
      {{5, 5, 5}, {4, 1, 1}, {5, 5, 5}, {1, 9, 9}, {5, 5, 5}},      // the pivot itself stays
      {{1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-1, -1, -1}, {-1, 0, 0}},  // a mirror flips it over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "new scale " << c.newScale.x << "," << c.newScale.y << "," << c.newScale.z);
    // Both are written anew for each case, because the ratio is taken from the scale found on the
    // transform and the previous case has changed it.
    Child().SetLocalPosition(c.position);
    Child().SetLocalScale(c.scale);
    SceneHelper::ScaleAround(Child(), c.pivot, c.newScale);
    ExpectNear(Child().LocalPosition(), c.expectedPosition);
    EXPECT_EQ(Child().LocalScale(), c.newScale);
  }
}

// ---------------------------------------------------------------------------
// 2D rotation and angles

TEST(SceneHelperAngleTest, TurnsAreCounterClockwise) {
  struct Case {
    Vector2 v;
    float degrees;
    Vector2 expected;
  };
  const Case cases[] = {
      {{1, 0}, 90, {0, 1}},   {{0, 1}, 90, {-1, 0}},
      {{2, 0}, 180, {-2, 0}}, {{1, 1}, -45, {std::sqrt(2.0f), 0}},
      {{3, 4}, 0, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
    ExpectNear(SceneHelper::RotateDeg(c.v, c.degrees), c.expected);
    ExpectNear(SceneHelper::RotateRad(c.v, c.degrees * kPi / 180), c.expected);
  }
}

TEST(SceneHelperAngleTest, UnitVectorsAndAnglesFromTheXAxis) {
  ExpectNear(SceneHelper::CreateVector2AngleDeg(90), {0, 1});
  ExpectNear(SceneHelper::CreateVector2AngleDeg(-180), {-1, 0});
  ExpectNear(SceneHelper::CreateVector2AngleRad(kPi / 3), {0.5f, std::sqrt(3.0f) / 2});

  // Angles are signed from +x: +y is 90, -y is -90 rather than 270, and -x reads 180.
  EXPECT_NEAR(SceneHelper::GetAngleDeg({0, 1, 5}), 90, 1e-4);  // z plays no part
  EXPECT_NEAR(SceneHelper::GetAngleDeg({0, -1, 0}), -90, 1e-4);
  EXPECT_NEAR(SceneHelper::GetAngleDeg({-1, 0, 0}), 180, 1e-4);
  EXPECT_NEAR(SceneHelper::GetAngleRad({2, 2, -7}), kPi / 4, 1e-6);

  EXPECT_EQ(SceneHelper::XZ({1, 2, 3}), Vector2(1, 3));
}

// ---------------------------------------------------------------------------
// Comparisons and mapping

TEST(SceneHelperCompareTest, V3EqualComparesTheSquaredDistanceWithTheToleranceStrictly) {
  // The squared distance is set against the tolerance as given, so a tolerance of 0.04 accepts
  // points less than 0.2 apart. In the fourth row 0.1 on each axis gives about 0.03, which passes.
  struct Case {
    Vector3 a, b;
    float tolerancy;
    bool expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0.05f, 0, 0}, 0.01f, true},  // 0.0025 < 0.01
      {{0, 0, 0}, {0.1f, 0, 0}, 0.01f, false},  // the tolerance is not squared
      {{0, 0, 0}, {0.5f, 0, 0}, 0.25f, false},  // equal to the tolerance: not below it
      {{1, 2, 3}, {1.1f, 2.1f, 3.1f}, 0.04f, true},
      {{1, 2, 3}, {1, 2, 3}, 0.0f, false},  // strict even for the same point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tolerancy " << c.tolerancy << " b.x " << c.b.x);
    EXPECT_EQ(SceneHelper::V3Equal(c.a, c.b, c.tolerancy), c.expected);
    EXPECT_EQ(SceneHelper::V3Equal(c.b, c.a, c.tolerancy), c.expected);
  }
}

// 1 and 1.5 differ by exactly 0.5, which is not below the limit, and a limit of 0 rejects even
// equal numbers.
TEST(SceneHelperCompareTest, RoughlyEqualIsStrict) {
  EXPECT_FALSE(SceneHelper::RoughlyEqual(1, 1.5f, 0.5f));
  EXPECT_TRUE(SceneHelper::RoughlyEqual(1, 1.4f, 0.5f));
  EXPECT_TRUE(SceneHelper::RoughlyEqual(1, -1, 2.5f));
  EXPECT_FALSE(SceneHelper::RoughlyEqual(2, 2, 0));
}

// The position within the first range is carried to the second: 15 in 0..10 is 1.5 of the way,
// which makes 150 in 0..100. With the source reversed, 0 in 10..0 is the far end, (0 - 10) / (0 -
// 10) = 1.
TEST(SceneHelperCompareTest, RemapExtrapolatesOutsideTheRange) {
  struct Case {
    float value, from1, to1, from2, to2, expected;
  };
  const Case cases[] = {
      {15, 0, 10, 0, 100, 150},                                                  // no clamping
      {-5, 0, 10, 0, 100, -50}, {5, 0, 10, 100, 200, 150}, {0, 10, 0, 0, 1, 1},  // a reversed source range
      {2, 1, 3, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "value " << c.value);
    EXPECT_FLOAT_EQ(SceneHelper::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Rotation clamp

TEST(SceneHelperClampRotationTest, ClampsEachAxisToItsBound) {
  // Bounds are in degrees and hold on both sides of zero. A turn past 180 is taken the short way
  // round, so 190 clamps to the negative side while 170 clamps to the positive.
  struct Case {
    Quaternion q;
    Vector3 bounds;
    Quaternion expected;
  };
  const Case cases[] = {
      {AxisTurn(30, kUp), {0, 20, 0}, AxisTurn(20, kUp)},
      {AxisTurn(-30, kUp), {0, 20, 0}, AxisTurn(-20, kUp)},
      {AxisTurn(190, kUp), {0, 20, 0}, AxisTurn(-20, kUp)},  // seen as -170
      {AxisTurn(170, kUp), {0, 20, 0}, AxisTurn(20, kUp)},
      {AxisTurn(10, kUp), {0, 20, 0}, AxisTurn(10, kUp)},  // inside: kept
      {AxisTurn(170, kUp), {0, 180, 0}, AxisTurn(170, kUp)},
      {AxisTurn(50, kRight), {30, 0, 0}, AxisTurn(30, kRight)},
      {AxisTurn(-50, kForward), {0, 0, 45}, AxisTurn(-45, kForward)},
      {AxisTurn(40, kRight), {0, 90, 0}, AxisTurn(0, kUp)},  // a bound of 0 removes the turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "q " << c.q.x << "," << c.q.y << "," << c.q.z << "," << c.q.w);
    const Quaternion actual = SceneHelper::ClampRotation(c.q, c.bounds);
    // Checked apart from the rotation, because clamping single components changes the length
    // unless the result is normalised again.
    EXPECT_NEAR(glm::length(actual), 1.0f, 1e-6f);
    ExpectSameRotation(actual, c.expected, 1e-4f);
  }
}

// q and -q are the same rotation, so the sign of the input must not reach the result.
// AxisTurn(190, kUp) has the half angle 95 and thus a negative w, which its negation turns
// positive; comparing component by component also requires the same sign in both results.
TEST(SceneHelperClampRotationTest, AQuaternionAndItsNegationClampAlike) {
  const Quaternion cases[] = {
      AxisTurn(30, kUp),
      AxisTurn(190, kUp),
      AxisTurn(15, kUp) * AxisTurn(20, kRight) * AxisTurn(35, kForward),
      AxisTurn(-120, glm::normalize(Vector3(1, 2, 3))),
  };
  for (const Quaternion& q : cases) {
    SCOPED_TRACE(::testing::Message() << "q " << q.x << "," << q.y << "," << q.z << "," << q.w);
    const Quaternion a = SceneHelper::ClampRotation(q, {10, 20, 30});
    const Quaternion b = SceneHelper::ClampRotation(-q, {10, 20, 30});
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
    EXPECT_FLOAT_EQ(a.w, b.w);
  }
}

// A bound of 0 has to give an exact 0 in x and z, so those are compared without tolerance. For the
// yaw just the side and the limit are checked, not that it equals the 15 degrees put in.
TEST(SceneHelperClampRotationTest, AYawOnlyBoundDropsPitchAndRoll) {
  const Quaternion q = AxisTurn(15, kUp) * AxisTurn(20, kRight) * AxisTurn(35, kForward);
  const Quaternion actual = SceneHelper::ClampRotation(q, {0, 45, 0});
  EXPECT_EQ(actual.x, 0.0f);
  EXPECT_EQ(actual.z, 0.0f);
  EXPECT_NEAR(glm::length(actual), 1.0f, 1e-6f);
  // What is left is a yaw to the right, within the bound.
  const Vector3 forward = actual * kForward;
  EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
  // Heading of the turned forward axis: 0 is straight ahead, positive is towards +x.
  const float yaw = std::atan2(forward.x, forward.z) * 180 / kPi;
  EXPECT_GT(yaw, 0.0f);
  EXPECT_LE(yaw, 45.0f);
}

// The quaternion is written w, x, y, z, so y = 1 is a half turn about the up axis. Bounded to 20
// it becomes a turn of 20, and with bounds of 180 it stays whole.
TEST(SceneHelperClampRotationTest, AHalfTurnWithZeroComponentsStaysFinite) {
  // w = 0 with zero x and z: those axes read as no turn rather than 0 / 0.
  const Quaternion halfTurn(0, 0, 1, 0);
  ExpectSameRotation(SceneHelper::ClampRotation(halfTurn, {0, 20, 0}), AxisTurn(20, kUp), 1e-4f);
  ExpectSameRotation(SceneHelper::ClampRotation(halfTurn, {180, 180, 180}), AxisTurn(180, kUp), 1e-4f);
}

// ---------------------------------------------------------------------------
// Projectile and camera arithmetic

TEST(SceneHelperLaunchSpeedTest, MatchesTheKnownFigures) {
  // On level ground the speed squared is g * d / sin(2 * angle), which at 45 degrees is 98.1,
  // about 9.90 squared. A target 2 lower gives 981 / 12 = 81.75, about 9.04 squared.
  EXPECT_NEAR(SceneHelper::CalculateLaunchSpeed(10, 0, 9.81f, kPi / 4), std::sqrt(9.81f * 10), 1e-4);
  EXPECT_NEAR(SceneHelper::CalculateLaunchSpeed(10, 0, 9.81f, kPi / 4), 9.90f, 0.01);
  EXPECT_NEAR(SceneHelper::CalculateLaunchSpeed(10, 2, 9.81f, kPi / 4), 9.04f, 0.01);  // lower: slower
}

TEST(SceneHelperLaunchSpeedTest, TheArcPassesThroughTheTarget) {
  // A positive yOffset puts the target below the launch point. In each row distance * tan(angle)
  // lies above the target's height; otherwise no speed would bring the arc down onto it.
  struct Case {
    float distance, yOffset, gravity, angle;
  };
  const Case cases[] = {
      {10, 0, 9.81f, kPi / 4}, {10, 2, 9.81f, kPi / 4}, {10, -2, 9.81f, kPi / 3},
      {25, 5, 20.0f, kPi / 6}, {3, 0.5f, 9.81f, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " yOffset " << c.yOffset);
    // The speed is put back into the trajectory formula, so the check does not rely on how it was
    // solved.
    const double v = SceneHelper::CalculateLaunchSpeed(c.distance, c.yOffset, c.gravity, c.angle);
    // Height of the arc after `distance` horizontally, from the equations of motion.
    const double cosine = std::cos(c.angle);
    const double height =
        c.distance * std::tan(c.angle) - c.gravity * c.distance * c.distance / (2 * v * v * cosine * cosine);
    EXPECT_NEAR(height, -c.yOffset, 1e-3);
  }
}

// Height is 2 * tan(half the field of view) * distance, and width is height times aspect. At 90
// degrees and distance 1 the height is 2; a last argument of 2 gives width 4, while 0 falls back
// to the camera's 1.5 and gives 3.
TEST(SceneHelperViewportTest, SizeAtADistanceUsesTheGivenOrTheCameraAspect) {
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(90, 1.5f, 1, 2), {4, 2});
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(90, 1.5f, 1, 0), {3, 2});
  const float height = 2 * std::tan(30 * kPi / 180) * 10;
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(60, 16.0f / 9, 10, 0),
             {height * 16 / 9, height}, 1e-4f);
}

}  // namespace
}  // namespace kit_test
