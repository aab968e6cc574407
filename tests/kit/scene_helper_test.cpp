/*
 * Checks the scene helper functions family by family, from vector and rectangle arithmetic to
 * hierarchy walks and member copies. Pure arithmetic runs as plain tests, largely as tables whose
 * trace message identifies the failing row. Tests that need objects mostly use KitTest or a
 * fixture derived from it, so each starts with a fresh engine; they build a small scene, call the
 * helper and read the outcome through the engine's own accessors. Random helpers take the
 * generator as an argument, which lets a test copy it and foresee a draw. Destroyed objects
 * disappear only after a stepped frame.
 */
#include "kit/scene_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit_test_support.h"
#include "platform/core/handle.h"
#include "platform/core/member_table.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace kit_test {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::UiRect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Opt = std::optional<float>;

// AxisTurn needs a unit axis, so these three must keep length 1. With them a turn about up is a
// yaw, about right a pitch and about forward a roll.
const Vector3 kUp(0, 1, 0);
const Vector3 kRight(1, 0, 0);
const Vector3 kForward(0, 0, 1);
constexpr float kPi = std::numbers::pi_v<float>;

// ---------------------------------------------------------------------------
// Component replacement

TEST(SceneHelperChangeTest, PresentComponentsReplaceAndAbsentOnesKeep) {
  // Each row starts from (1, 2, 3). The three values differ and none is 0, so a component that
  // lands in the wrong slot or is wrongly kept shows up in the result.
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
    // Exact comparison is right here, because components are only picked and not computed.
    EXPECT_EQ(actual, c.expected);
  }
}

TEST(SceneHelperChangeTest, TwoAndFourComponentVectorsFollowTheSameRule) {
  // Arguments left off the end count as absent, so a call with the vector alone gives it back
  // unchanged.
  EXPECT_EQ(SceneHelper::Change2({1, 2}), Vector2(1, 2));
  EXPECT_EQ(SceneHelper::Change2({1, 2}, {}, 0.0f), Vector2(1, 0));
  EXPECT_EQ(SceneHelper::Change2({1, 2}, 5.0f), Vector2(5, 2));
  EXPECT_EQ(SceneHelper::Change4({1, 2, 3, 4}), Vector4(1, 2, 3, 4));
  EXPECT_EQ(SceneHelper::Change4({1, 2, 3, 4}, {}, {}, {}, 0.0f), Vector4(1, 2, 3, 0));
  // Only x and z are given: 9 and 8 go in, while 2 and 4 stay where they were.
  EXPECT_EQ(SceneHelper::Change4({1, 2, 3, 4}, 9.0f, {}, 8.0f), Vector4(9, 2, 8, 4));
}

TEST(SceneHelperChangeTest, ColoursKeepAbsentChannelsAndChangeAlphaAlwaysSetsAlpha) {
  const Color color{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(SceneHelper::Change(color), color);
  // Green and alpha are given, red and blue are not. The alpha of 0 has to replace 0.4, just as a
  // present 0 does in the vectors.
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
  // The parent scales the child's (1, 0, 0) to (2, 0, 0), its quarter turn about y takes that to
  // (0, 0, -2), and its position adds 10 to x. The child keeps an identity rotation and a scale of
  // 1, so its world rotation is the parent's.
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

  // The addresses are compared because the helper must return the very transform it was given;
  // chained calls would otherwise write somewhere else.
  EXPECT_EQ(&SceneHelper::SetPosition(Child(), {}, 5.0f), &Child());
  ExpectNear(Child().Position(), {10, 5, -2});

  EXPECT_EQ(&SceneHelper::SetLocalPosition(Child(), 3.0f), &Child());
  ExpectNear(Child().LocalPosition(), {3, 2.5f, 0});  // world y 5 is local 2.5 under the scale of 2

  EXPECT_EQ(&SceneHelper::SetLocalScale(Child(), {}, {}, 0.0f), &Child());
  EXPECT_EQ(Child().LocalScale(), Vector3(1, 1, 0));
}

TEST_F(SceneHelperTransformTest, CallsChain) {
  // The inner call runs first and its returned transform is the one that gets scaled. Each call
  // names a single axis, so x and y of the position and y and z of the scale keep their starting
  // values.
  SceneHelper::SetLocalScale(SceneHelper::SetLocalPosition(Child(), {}, {}, 4.0f), 3.0f);
  EXPECT_EQ(Child().LocalPosition(), Vector3(1, 0, 4));
  EXPECT_EQ(Child().LocalScale(), Vector3(3, 1, 1));
}

TEST_F(SceneHelperTransformTest, LossyScaleSolvesTheLocalScaleFromEveryParent) {
  engine::GameObject& grandchild = Create("grandchild", child);
  child->transform().SetLocalScale({1, 3, 0.25f});  // world (2, 6, 0.5)
  grandchild.transform().SetLocalScale({5, 5, 5});

  // The local scale is the wanted world scale divided by the parents' product (2, 6, 0.5): x is 6
  // / 2 = 3 and z is 1 / 0.5 = 2. The absent y keeps its world scale of 6 * 5 = 30, which divides
  // back to the local 5.
  SceneHelper::SetLossyScale(grandchild.transform(), 6.0f, {}, 1.0f);

  ExpectNear(grandchild.transform().LossyScale(), {6, 30, 1});
  ExpectNear(grandchild.transform().LocalScale(), {3, 5, 2});
}

TEST_F(SceneHelperTransformTest, EulerSettersReplaceOneAngleAndKeepTheOthers) {
  // World: the child's turn is the parent's quarter turn; only the yaw changes.
  SceneHelper::SetEulerAngles(Child(), {}, 30.0f);
  ExpectSameRotation(Child().Rotation(), AxisTurn(30, kUp));
  // The parent already contributes a yaw of 90, so a world yaw of 30 leaves 30 - 90 = -60 for the
  // child's local rotation.
  ExpectSameRotation(Child().LocalRotation(), AxisTurn(-60, kUp));

  // Local: z, then x, then y about the parent's axes.
  Child().SetLocalEulerAngles({10, 20, 30});
  // The yaw of 20 becomes 90, while the pitch of 10 and the roll of 30 stay. In the expected
  // product the rightmost turn is applied first, which gives the order z, x, y.
  SceneHelper::SetLocalEulerAngles(Child(), {}, 90.0f);
  ExpectSameRotation(Child().LocalRotation(),
                     AxisTurn(90, kUp) * AxisTurn(10, kRight) * AxisTurn(30, kForward));
}

TEST_F(SceneHelperTransformTest, EulerSetterWithNoAngleStillWritesWhatItRead) {
  // The negated identity is no turn but reads back from its Euler angles as
  // the plain identity: only a write can change the sign.
  Child().SetLocalRotation(Quaternion(-1, 0, 0, 0));
  // Guards the premise: if the engine had already changed the sign when storing the rotation, the
  // last check would pass without the helper writing anything.
  ASSERT_EQ(Child().LocalRotation().w, -1.0f);

  SceneHelper::SetLocalEulerAngles(Child());

  EXPECT_FLOAT_EQ(Child().LocalRotation().w, 1.0f);
}

TEST_F(SceneHelperTransformTest, CopiesTakeTheWorldOrTheLocalPose) {
  engine::GameObject& source = Create("source");
  source.transform().SetPosition({1, 2, 3});
  source.transform().SetRotation(AxisTurn(45, kRight));

  // The source has no parent, so its local pose equals its world pose. Both copies therefore read
  // the same numbers and differ only in the space they are written to.
  SceneHelper::CopyPositionAndRotatationFrom(Child(), source.transform());
  ExpectNear(Child().Position(), {1, 2, 3});
  ExpectSameRotation(Child().Rotation(), AxisTurn(45, kRight));

  // As a local position (1, 2, 3) is doubled to (2, 4, 6), turned a quarter about y to (6, 4, -2)
  // and moved by the parent's 10, which gives the world position checked at the end.
  SceneHelper::CopyLocalPositionAndRotatationFrom(Child(), source.transform());
  ExpectNear(Child().LocalPosition(), {1, 2, 3});
  ExpectSameRotation(Child().LocalRotation(), AxisTurn(45, kRight));
  // Under the parent the same local pose sits elsewhere in the world.
  ExpectNear(Child().Position(), {10 + 6, 4, -2});
}

TEST_F(SceneHelperTransformTest, ScaleAroundMovesByTheRatioOfTheXScales) {
  struct Case {
    Vector3 position, scale, pivot, newScale, expectedPosition;
  };
  // The new position is pivot + (position - pivot) * newScale.x / scale.x. In the second row the
  // offset (2, 0, -2) is halved to (1, 0, -1), and adding the pivot gives (2, 1, 0). The y and z
  // ratios affect the scale alone.
  const Case cases[] = {
      {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {2, 3, 4}, {4, 4, 4}},      // only the x ratio moves it
      {{3, 1, -1}, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, {2, 1, 0}},     // halved towards the pivot
      {{5, 5, 5}, {4, 1, 1}, {5, 5, 5}, {1, 9, 9}, {5, 5, 5}},      // the pivot itself stays
      {{1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-1, -1, -1}, {-1, 0, 0}},  // a mirror flips it over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "new scale " << c.newScale.x << "," << c.newScale.y << "," << c.newScale.z);
    // Both are set again for each row, because the previous row left the child moved and rescaled.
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
  // Counter-clockwise as seen with x to the right and y up, so +x goes to +y. The vector (1, 1)
  // has length sqrt(2) and lies at 45 degrees, so a turn of -45 lays it along +x at full length.
  const Case cases[] = {
      {{1, 0}, 90, {0, 1}},   {{0, 1}, 90, {-1, 0}},
      {{2, 0}, 180, {-2, 0}}, {{1, 1}, -45, {std::sqrt(2.0f), 0}},
      {{3, 4}, 0, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
    ExpectNear(SceneHelper::RotateDeg(c.v, c.degrees), c.expected);
    // The same rows go through the radian form, so the two forms cannot drift apart in direction
    // or sign.
    ExpectNear(SceneHelper::RotateRad(c.v, c.degrees * kPi / 180), c.expected);
  }
}

TEST(SceneHelperAngleTest, UnitVectorsAndAnglesFromTheXAxis) {
  ExpectNear(SceneHelper::CreateVector2AngleDeg(90), {0, 1});
  ExpectNear(SceneHelper::CreateVector2AngleDeg(-180), {-1, 0});
  ExpectNear(SceneHelper::CreateVector2AngleRad(kPi / 3), {0.5f, std::sqrt(3.0f) / 2});

  EXPECT_NEAR(SceneHelper::GetAngleDeg({0, 1, 5}), 90, 1e-4);  // z plays no part
  // Angles are signed: straight down reads as -90 and not as 270, and the negative x axis with a y
  // of 0 reads as +180.
  EXPECT_NEAR(SceneHelper::GetAngleDeg({0, -1, 0}), -90, 1e-4);
  EXPECT_NEAR(SceneHelper::GetAngleDeg({-1, 0, 0}), 180, 1e-4);
  // Equal x and y give 45 degrees whatever the length of the vector.
  EXPECT_NEAR(SceneHelper::GetAngleRad({2, 2, -7}), kPi / 4, 1e-6);

  EXPECT_EQ(SceneHelper::XZ({1, 2, 3}), Vector2(1, 3));
}

// ---------------------------------------------------------------------------
// Comparisons and mapping

TEST(SceneHelperCompareTest, V3EqualComparesTheSquaredDistanceWithTheToleranceStrictly) {
  struct Case {
    Vector3 a, b;
    float tolerancy;
    bool expected;
  };
  // The tolerance is in squared units, so 0.01 accepts distances below 0.1. In the fourth row each
  // axis differs by 0.1, which sums to 0.03 and stays under 0.04. The values 0.5 and 0.25 are
  // exact in binary, so the row that tests equality does not depend on rounding.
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
    // Swapping the points must not change the answer.
    EXPECT_EQ(SceneHelper::V3Equal(c.b, c.a, c.tolerancy), c.expected);
  }
}

TEST(SceneHelperCompareTest, RoughlyEqualIsStrict) {
  // 1.5 and 0.5 are exact in binary, so the difference equals the tolerance exactly and only a
  // strict comparison gives false.
  EXPECT_FALSE(SceneHelper::RoughlyEqual(1, 1.5f, 0.5f));
  EXPECT_TRUE(SceneHelper::RoughlyEqual(1, 1.4f, 0.5f));
  // The size of the difference counts, not its sign: 1 and -1 are 2 apart, which is below 2.5.
  EXPECT_TRUE(SceneHelper::RoughlyEqual(1, -1, 2.5f));
  EXPECT_FALSE(SceneHelper::RoughlyEqual(2, 2, 0));
}

TEST(SceneHelperCompareTest, RemapExtrapolatesOutsideTheRange) {
  struct Case {
    float value, from1, to1, from2, to2, expected;
  };
  // The position in the source range is carried over to the target range: 15 in 0..10 is 1.5 of
  // the way, which gives 150. In the reversed range (0 - 10) / (0 - 10) is 1, the far end. In the
  // last row (2 - 1) / 2 is one half, and half-way from -1 to 1 is 0.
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
  struct Case {
    Quaternion q;
    Vector3 bounds;
    Quaternion expected;
  };
  // A bound is in degrees and holds on both sides of zero, so 20 means -20..20. A turn of 190 is
  // first taken the short way round as -170 and so ends at -20, while 170 ends at +20.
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
    // Rotating a vector by a quaternion presumes unit length, so the comparison of axes below is
    // meaningful only when this holds.
    EXPECT_NEAR(glm::length(actual), 1.0f, 1e-6f);
    ExpectSameRotation(actual, c.expected, 1e-4f);
  }
}

// q and -q describe the same rotation, so the sign a caller happens to hold must not influence the
// clamp. The components themselves are compared, which is stricter than comparing rotations: both
// inputs must give a result of the same sign.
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

TEST(SceneHelperClampRotationTest, AYawOnlyBoundDropsPitchAndRoll) {
  const Quaternion q = AxisTurn(15, kUp) * AxisTurn(20, kRight) * AxisTurn(35, kForward);
  const Quaternion actual = SceneHelper::ClampRotation(q, {0, 45, 0});
  // Exactly zero and not merely small: a bound of 0 removes the axis altogether.
  EXPECT_EQ(actual.x, 0.0f);
  EXPECT_EQ(actual.z, 0.0f);
  EXPECT_NEAR(glm::length(actual), 1.0f, 1e-6f);
  // What is left is a yaw to the right, within the bound.
  const Vector3 forward = actual * kForward;
  EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
  // Measured from +z towards +x, the direction in which a positive turn about y moves the forward
  // axis. Only the side and the bound are checked, because the y and w of a combined turn also
  // carry pitch and roll, so the yaw left over need not be 15.
  const float yaw = std::atan2(forward.x, forward.z) * 180 / kPi;
  EXPECT_GT(yaw, 0.0f);
  EXPECT_LE(yaw, 45.0f);
}

TEST(SceneHelperClampRotationTest, AHalfTurnWithZeroComponentsStaysFinite) {
  // w = 0 with zero x and z: those axes read as no turn rather than 0 / 0.
  const Quaternion halfTurn(0, 0, 1, 0);
  // The constructor takes w first, so halfTurn is 180 degrees about y. It counts as a positive
  // turn and is cut to +20, not to -20.
  ExpectSameRotation(SceneHelper::ClampRotation(halfTurn, {0, 20, 0}), AxisTurn(20, kUp), 1e-4f);
  ExpectSameRotation(SceneHelper::ClampRotation(halfTurn, {180, 180, 180}), AxisTurn(180, kUp), 1e-4f);
}

// ---------------------------------------------------------------------------
// Projectile and camera arithmetic

TEST(SceneHelperLaunchSpeedTest, MatchesTheKnownFigures) {
  // At 45 degrees over level ground the range is v * v / g, so v is the root of 9.81 * 10, about
  // 9.90.
  EXPECT_NEAR(SceneHelper::CalculateLaunchSpeed(10, 0, 9.81f, kPi / 4), std::sqrt(9.81f * 10), 1e-4);
  EXPECT_NEAR(SceneHelper::CalculateLaunchSpeed(10, 0, 9.81f, kPi / 4), 9.90f, 0.01);
  // A positive yOffset places the target below the launch point. Here v * v = 9.81 * 100 / (10 +
  // 2) = 81.75, so v is about 9.04.
  EXPECT_NEAR(SceneHelper::CalculateLaunchSpeed(10, 2, 9.81f, kPi / 4), 9.04f, 0.01);  // lower: slower
}

TEST(SceneHelperLaunchSpeedTest, TheArcPassesThroughTheTarget) {
  struct Case {
    float distance, yOffset, gravity, angle;
  };
  // Each row keeps distance * tan(angle) + yOffset above zero. Otherwise the target would lie on
  // or above the straight line of aim, and gravity bends the arc below that line at any speed.
  const Case cases[] = {
      {10, 0, 9.81f, kPi / 4}, {10, 2, 9.81f, kPi / 4}, {10, -2, 9.81f, kPi / 3},
      {25, 5, 20.0f, kPi / 6}, {3, 0.5f, 9.81f, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " yOffset " << c.yOffset);
    const double v = SceneHelper::CalculateLaunchSpeed(c.distance, c.yOffset, c.gravity, c.angle);
    // Height of the arc after `distance` horizontally, from the equations of motion.
    const double cosine = std::cos(c.angle);
    const double height =
        c.distance * std::tan(c.angle) - c.gravity * c.distance * c.distance / (2 * v * v * cosine * cosine);
    // The sign flips because yOffset counts downwards: for an offset of 2 the arc has to be at
    // height -2 when it reaches the target.
    EXPECT_NEAR(height, -c.yOffset, 1e-3);
  }
}

TEST(SceneHelperViewportTest, SizeAtADistanceUsesTheGivenOrTheCameraAspect) {
  // A view of 90 degrees is 2 * tan(45) * 1 = 2 high at distance 1, and the width is that height
  // times the aspect. A given ratio of 2 makes it 4; a ratio of 0 means the camera's own 1.5 and
  // makes it 3.
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(90, 1.5f, 1, 2), {4, 2});
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(90, 1.5f, 1, 0), {3, 2});
  const float height = 2 * std::tan(30 * kPi / 180) * 10;
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(60, 16.0f / 9, 10, 0),
             {height * 16 / 9, height}, 1e-4f);
}

TEST_F(KitTest, ViewportSizeOfACameraMatchesItsFieldOfViewAndAspect) {
  engine::Camera& camera = Create("camera").AddComponent<engine::Camera>();
  camera.fieldOfView = 90;
  camera.SetAspect(1.5f);
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(camera, 1, 0), {3, 2});
  ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(camera, 1, 2), {4, 2});

  camera.fieldOfView = 35;
  // Drops the aspect of 1.5 set above, so that the pixel size below decides it: 1080 / 1920.
  camera.ResetAspect();
  camera.SetPixelSize(1080, 1920);
  // 0 falls back to the camera's aspect and 0.75 overrides it, so both paths of the camera form
  // are compared with the form that takes plain numbers.
  for (float aspectRatio : {0.0f, 0.75f}) {
    SCOPED_TRACE(::testing::Message() << "aspectRatio " << aspectRatio);
    ExpectNear(SceneHelper::CalculateViewportWorldSizeAtDistance(camera, 12, aspectRatio),
               SceneHelper::CalculateViewportWorldSizeAtDistance(35, 1080.0f / 1920, 12, aspectRatio));
  }
}

// ---------------------------------------------------------------------------
// Rectangles

const UiRect kTen{0, 0, 10, 10};

TEST(SceneHelperRectTest, ContainsIsStrictAndAMarginNarrows) {
  struct Case {
    Vector2 position;
    float margin;
    bool expected;
  };
  // A margin of 1 leaves the open range 1..9 on each axis, so 0.5 and 9.5 fail while 1.5 and 8.9
  // pass. With a margin of 5 both edges meet at 5, and 5 is not strictly between 5 and 5.
  const Case cases[] = {
      {{0.5f, 5}, 1, false},   {{1.5f, 5}, 1, true},   {{5, 9.5f}, 1, false},
      {{8.9f, 8.9f}, 1, true}, {{0, 5}, 0, false},     {{10, 5}, 0, false},
      {{5, 0}, 0, false},      {{5, 10}, 0, false},     // on an edge
      {{5, 5}, 0, true},       {{-0.5f, 5}, -1, true},  // a negative margin widens
      {{5, 5}, 5, false},                               // narrowed to nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position.x << "," << c.position.y << " margin " << c.margin);
    EXPECT_EQ(SceneHelper::Contains(kTen, c.position, c.margin), c.expected);
  }
}

TEST(SceneHelperRectTest, ClampKeepsEachAxisWithinTheWidenedRectangle) {
  struct Case {
    Vector2 position;
    float margin;
    Vector2 expected;
  };
  // A positive margin widens here, the opposite of Contains: 1 gives the range -1..11. In the last
  // row -6 turns the bounds into 6 and 4; where they cross, the lower one wins, so -3 and 5 both
  // become 6.
  const Case cases[] = {
      {{-5, 12}, 1, {-1, 11}}, {{3, 4}, 1, {3, 4}},   {{20, -20}, 0, {10, 0}},
      {{20, 5}, -2, {8, 5}},   {{-3, 5}, -6, {6, 6}},  // crossed over: the bound moved from x min
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position.x << "," << c.position.y << " margin " << c.margin);
    EXPECT_EQ(SceneHelper::Clamp2(kTen, c.position, c.margin), c.expected);
    // The three-component form has to give the same x and y and pass z through, here -7, which
    // lies outside the rectangle's range.
    EXPECT_EQ(SceneHelper::Clamp3(kTen, Vector3(c.position, -7), c.margin), Vector3(c.expected, -7));
  }
}

TEST(SceneHelperRectTest, ExtendMovesEveryEdgeAndCornersGoRoundFromTheMinimum) {
  // The minimum moves out by 2 and the size grows by twice that, from 10 to 14. A negative amount
  // shrinks in the same way: below, a width of 3 becomes 1.
  EXPECT_EQ(SceneHelper::Extend(kTen, 2), (UiRect{-2, -2, 14, 14}));
  EXPECT_EQ(SceneHelper::Extend({1, 2, 3, 4}, -1), (UiRect{2, 3, 1, 2}));

  // The last two numbers are a size, so the far corner is (1 + 3, 2 + 4) = (4, 6). The order
  // matters to a caller that joins neighbouring corners into an outline.
  const std::array<Vector2, 4> corners = SceneHelper::GetCornerPoints({1, 2, 3, 4});
  EXPECT_EQ(corners[0], Vector2(1, 2));
  EXPECT_EQ(corners[1], Vector2(4, 2));
  EXPECT_EQ(corners[2], Vector2(4, 6));
  EXPECT_EQ(corners[3], Vector2(1, 6));
}

TEST(SceneHelperRectTest, RandomPositionsFillTheWidenedRectangle) {
  engine::Random random(3);
  // Staying within the wide limits would also hold if the margin were ignored. At least one point
  // has to fall in the strip that the margin adds round the rectangle.
  bool outsideRect = false;
  for (int i = 0; i < 500; ++i) {
    const Vector2 p = SceneHelper::RandomPosition(random, {2, 4, 6, 1}, 0.5f);
    ASSERT_TRUE(p.x >= 1.5f && p.x <= 8.5f && p.y >= 3.5f && p.y <= 5.5f) << p.x << "," << p.y;
    outsideRect |= !SceneHelper::Contains({2, 4, 6, 1}, p, 0);
  }
  EXPECT_TRUE(outsideRect) << "the margin is never used";
}

TEST(SceneHelperRectTest, RandomSubRectsLieInsideAndOversizeAxesCoverTheRectangle) {
  engine::Random random(9);
  for (int i = 0; i < 200; ++i) {
    // The width of 20 exceeds the 10 available, so x is pinned to the edge and the whole width is
    // used. The height of 4 fits and leaves y free between 0 and 6.
    const UiRect sub = SceneHelper::RandomSubRect(random, kTen, 20, 4);
    ASSERT_EQ(sub.x, 0);
    ASSERT_EQ(sub.width, 10);
    ASSERT_FLOAT_EQ(sub.height, 4);
    ASSERT_TRUE(sub.y >= 0 && sub.y <= 6) << sub.y;
  }
  float lowest = 10, highest = 0;
  for (int i = 0; i < 200; ++i) {
    const UiRect sub = SceneHelper::RandomSubRect(random, {-5, 3, 10, 2}, 3, 1);
    ASSERT_TRUE(sub.XMin() >= -5 && sub.XMax() <= 5 && sub.YMin() >= 3 && sub.YMax() <= 5);
    lowest = std::min(lowest, sub.x);
    highest = std::max(highest, sub.x);
  }
  // A width of 3 within 10 leaves 7 units of room, so x may lie between -5 and 2. Two hundred
  // draws should come close to both ends.
  EXPECT_LT(lowest, -4);  // spread over the whole room, not stuck in one place
  EXPECT_GT(highest, 1);
}

// ---------------------------------------------------------------------------
// Random values

TEST(SceneHelperRandomTest, CoinsAndSignsFollowTheUnitDrawAgainstOneHalf) {
  engine::Random random(21);
  int heads = 0;
  for (int i = 0; i < 400; ++i) {
    // Copying the generator shows the next draw without using it up.
    engine::Random same = random;
    const bool below = same.Value() < 0.5f;
    engine::Random again = random;
    // The sign is drawn from a second copy, so RandomBool below meets the same draw, and it alone
    // moves the shared generator on.
    EXPECT_EQ(SceneHelper::RandomSign(again), below ? -1 : 1);
    const bool coin = SceneHelper::RandomBool(random);
    EXPECT_EQ(coin, below);
    heads += coin;
  }
  // 400 fair draws average 200 with a standard deviation of 10, so these limits lie five
  // deviations out.
  EXPECT_GT(heads, 150);
  EXPECT_LT(heads, 250);
}

TEST(SceneHelperRandomTest, PointsOnTheUnitCircleGoAllTheWayRound) {
  engine::Random random(4);
  bool quadrant[4] = {};
  for (int i = 0; i < 200; ++i) {
    const Vector2 p = SceneHelper::RandomOnUnitCircle(random);
    EXPECT_NEAR(glm::length(p), 1.0f, 1e-6f);
    // The index adds 1 for a negative x and 2 for a negative y, so each quadrant has its own flag;
    // (-, -) is number 3.
    quadrant[(p.x < 0) + 2 * (p.y < 0)] = true;
  }
  EXPECT_TRUE(quadrant[0] && quadrant[1] && quadrant[2] && quadrant[3]);
}

TEST(SceneHelperRandomTest, RandomElementDrawsOnlyWhenThereIsAChoice) {
  engine::Random random(8);
  // Tells whether the generator has moved since the copy was taken. The lambda refers to the
  // current generator but draws only from copies, so asking does not advance it.
  const auto untouched = [&](engine::Random before) {
    return before.NextUInt() == engine::Random(random).NextUInt();
  };

  const std::vector<int> none;
  const std::vector<int> one{42};
  const std::vector<std::string> names{"a", "b", "c"};
  // A null pointer stands for an array that does not exist, which has to behave like an empty one.
  const std::vector<int>* missing = nullptr;

  engine::Random before = random;
  EXPECT_EQ(SceneHelper::RandomElement(random, one), 42);
  // With nothing to pick from, the result is the element type's zero value: 0 for int here,
  // nullptr for the object pointers below.
  EXPECT_EQ(SceneHelper::RandomElement(random, none), 0);
  EXPECT_EQ(SceneHelper::RandomElement(random, missing), 0);
  const std::array<engine::GameObject*, 0> noObjects{};
  EXPECT_EQ(SceneHelper::RandomElement(random, noObjects), nullptr);
  // One check covers the four calls above: a single element, an empty array and a missing one need
  // no draw, so later random results do not depend on such calls.
  EXPECT_TRUE(untouched(before));

  // A hundred draws make it practically impossible to miss one of three names that are equally
  // likely.
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i)
    seen.insert(SceneHelper::RandomElement(random, names));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(untouched(before));
}

TEST(SceneHelperRandomTest, HasElementsIsFalseForMissingAndEmptyArrays) {
  const std::vector<int> none;
  const std::vector<int> one{1};
  const std::vector<int>* missing = nullptr;
  EXPECT_FALSE(SceneHelper::HasElements(missing));
  EXPECT_FALSE(SceneHelper::HasElements(none));
  // An array can be passed directly or by pointer; the pointer form must look through to the
  // contents and not stop at being non-null.
  EXPECT_FALSE(SceneHelper::HasElements(&none));
  EXPECT_TRUE(SceneHelper::HasElements(one));
  EXPECT_TRUE(SceneHelper::HasElements(&one));
}

// ---------------------------------------------------------------------------
// Preference booleans

TEST(SceneHelperPrefsTest, OnlyAStoredOneReadsAsTrue) {
  engine::MemoryPreferenceStore prefs;
  prefs.SetInt("one", 1);
  prefs.SetInt("zero", 0);
  prefs.SetInt("two", 2);
  prefs.SetInt("minus", -1);
  struct Case {
    const char* key;
    bool defaultValue, expected;
  };
  // A stored value is compared with 1 and not with 0, so 2 and -1 read as false. The default
  // counts only for a key that is absent: rows with a stored value use the opposite default, which
  // would show if it leaked through.
  const Case cases[] = {
      {"one", false, true},   {"zero", true, false},  {"two", true, false},
      {"minus", true, false}, {"absent", true, true}, {"absent", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " default " << c.defaultValue);
    EXPECT_EQ(SceneHelper::PrefsGetBool(prefs, c.key, c.defaultValue), c.expected);
  }
  EXPECT_FALSE(prefs.HasKey("absent"));  // reading stores nothing

  SceneHelper::PrefsSetBool(prefs, "flag", true);
  // The fallback of -5 differs from both 0 and 1, so the result can only come from a value that
  // was really written.
  EXPECT_EQ(prefs.GetInt("flag", -5), 1);
  SceneHelper::PrefsSetBool(prefs, "flag", false);
  EXPECT_EQ(prefs.GetInt("flag", -5), 0);
}

// ---------------------------------------------------------------------------
// Layers

TEST(SceneHelperLayerTest, ContainsLayerTakesTheLayerModulo32) {
  struct Case {
    engine::LayerMask mask;
    int layer;
    bool expected;
  };
  // The layer wraps into 0..31: 33 becomes 1 and 32 becomes 0, which the mask of layer 1 does not
  // hold, while -1 becomes 31.
  const Case cases[] = {
      {engine::LayerMask::Of({1}), 1, true},   {engine::LayerMask::Of({1}), 33, true},
      {engine::LayerMask::Of({1}), 0, false},  {engine::LayerMask::Of({1}), 32, false},
      {engine::LayerMask::Of({31}), -1, true}, {engine::LayerMask::Of({0, 5, 9}), 9, true},
      {engine::LayerMask::None(), 0, false},   {engine::LayerMask::All(), 17, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask.bits << " layer " << c.layer);
    EXPECT_EQ(SceneHelper::ContainsLayer(c.mask, c.layer), c.expected);
  }
}

TEST(SceneHelperLayerTest, LayerMaskToIntGivesTheNumberOfALoneLayer) {
  // Includes both ends of the range. Layer 31 sets the top bit of the mask, which would read as
  // negative in a signed number.
  for (int layer : {0, 1, 8, 23, 24, 31}) {
    EXPECT_EQ(SceneHelper::LayerMaskToInt(engine::LayerMask::Of({layer})), layer) << layer;
  }
  EXPECT_EQ(SceneHelper::LayerMaskToInt(engine::LayerMask::Of({3, 6})), 6);  // the highest of several
}

TEST_F(KitTest, AssignLayerToHierarchySkipsInactiveBranches) {
  engine::GameObject& root = Create("root");
  engine::GameObject& on = Create("on", &root);
  engine::GameObject& onBelow = Create("onBelow", &on);
  engine::GameObject& off = Create("off", &root);
  engine::GameObject& offBelow = Create("offBelow", &off);  // active itself, inactive in the hierarchy
  off.SetActive(false);
  // The starting layer is the same throughout, so a 9 found later can only come from the helper.
  // The layers are set one by one, the switched-off branch included.
  for (engine::GameObject* go : {&root, &on, &onBelow, &off, &offBelow})
    go->SetLayer(2);

  // The walk stops at an inactive object and does not look beneath it, which is why offBelow keeps
  // its layer although its own flag is on.
  SceneHelper::AssignLayerToHierarchy(root, 9);

  EXPECT_EQ(root.layer(), 9);
  EXPECT_EQ(on.layer(), 9);
  EXPECT_EQ(onBelow.layer(), 9);
  EXPECT_EQ(off.layer(), 2);
  EXPECT_EQ(offBelow.layer(), 2);
}

// ---------------------------------------------------------------------------
// Bounds, capsules and canvas

TEST_F(KitTest, CombinedBoundsEncloseEveryCollider) {
  engine::GameObject& a = Create("a");
  a.transform().SetPosition({1, 0, 0});
  engine::BoxCollider& box = a.AddComponent<engine::BoxCollider>();  // (0.5..1.5, -0.5..0.5, -0.5..0.5)
  engine::GameObject& b = Create("b");
  b.transform().SetPosition({-3, 4, 2});
  engine::SphereCollider& sphere = b.AddComponent<engine::SphereCollider>();  // radius 0.5
  sphere.radius = 1;

  // The sphere spans (-4, 3, 1) to (-2, 5, 3). Together with the box, the minimum takes x from the
  // sphere and y and z from the box, and the maximum does the reverse.
  const engine::Collider* both[] = {&box, &sphere};
  const engine::Bounds combined = SceneHelper::CombineColliderBounds(both);
  ExpectNear(combined.Min(), {-4, -0.5f, -0.5f});
  ExpectNear(combined.Max(), {1.5f, 5, 3});

  // One collider must give exactly its own bounds. This sphere lies away from the origin, so a
  // union that began with an empty box at (0, 0, 0) would stretch to reach it and fail.
  const engine::Collider* alone[] = {&sphere};
  ExpectNear(SceneHelper::CombineColliderBounds(alone).Min(), sphere.Bounds().Min());
  ExpectNear(SceneHelper::CombineColliderBounds(alone).Max(), sphere.Bounds().Max());
}

TEST_F(KitTest, CapsuleCastSpheresSitAtTheEndsOfTheScaledCapsule) {
  engine::GameObject& parent = Create("parent");
  parent.transform().SetLocalScale({2, 2, 2});
  engine::GameObject& body = Create("body", &parent);
  body.transform().SetLocalPosition({0.5f, 0, 0});  // world (1, 0, 0)
  engine::CapsuleCollider& capsule = body.AddComponent<engine::CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 3;
  capsule.center = {0, 1, 0.25f};

  Vector3 point1, point2;
  float radius = 0;
  // The parent's scale of 2 applies to the radius, the height and the centre's offset alike: (0,
  // 1, 0.25) becomes (0, 2, 0.5) from the body's position.
  SceneHelper::GetCapsuleCastData(capsule, body.transform().Position(), point1, point2, radius);

  // World radius 1, height 6, centre (1, 2, 0.5): the straight part runs 4.
  EXPECT_FLOAT_EQ(radius, 1);
  // From the centre each sphere lies half the height less the radius away: 6 / 2 - 1 = 2. With the
  // centre at y = 2 that gives 0 for the lower point and 4 for the upper.
  ExpectNear(point1, {1, 0, 0.5f});
  ExpectNear(point2, {1, 4, 0.5f});
  // The physics engine's own box round the capsule agrees.
  const engine::Bounds bounds = capsule.Bounds();
  EXPECT_NEAR(point1.y - radius, bounds.Min().y, 1e-5f);
  EXPECT_NEAR(point2.y + radius, bounds.Max().y, 1e-5f);

  // The origin moves the spheres, not the transform.
  SceneHelper::GetCapsuleCastData(capsule, {0, 10, 0}, point1, point2, radius);
  // The given origin puts the centre at (0, 12, 0.5), so the spheres lie at 10 and 14, although
  // the body itself has not moved.
  ExpectNear(point1, {0, 10, 0.5f});
  ExpectNear(point2, {0, 14, 0.5f});
}

TEST_F(KitTest, WorldPointsMapOntoTheCanvasThroughTheScreen) {
  engine::Camera& camera = Create("camera").AddComponent<engine::Camera>();
  // With 90 degrees and an aspect of 2, the view at depth 10 reaches 10 units up and 20 to the
  // side, so the point (10, 5, 10) lies half-way out on both axes.
  camera.fieldOfView = 90;
  camera.SetPixelSize(200, 100);
  engine::Canvas& canvas = engine::CreateCanvas(scene(), "canvas");
  canvas.SetScreenSize({200, 100});
  canvas.referenceResolution = {400, 200};  // half a pixel per unit: 2 units per pixel
  engine::RectTransform& canvasRect = *canvas.rectTransform();

  // Straight ahead is the screen centre, the canvas's origin; half-way to the
  // right edge of the view is 50 pixels right, 100 canvas units, and half-way
  // up is 25 pixels up, 50 units.
  ExpectNear(SceneHelper::WorldToCanvasPosition(canvas, canvasRect, camera, {0, 0, 10}), {0, 0}, 1e-3f);
  ExpectNear(SceneHelper::WorldToCanvasPosition(canvas, canvasRect, camera, {10, 5, 10}), {100, 50}, 1e-3f);

  // An element of the canvas gets the point in its own space.
  engine::RectTransform& child = engine::CreateUiObject(canvas.gameObject(), "child");
  child.SetAnchoredPosition({40, -20});
  // The element lies at (40, -20) on the canvas, so the canvas point (100, 50) is (60, 70) when
  // seen from it.
  ExpectNear(SceneHelper::WorldToCanvasPosition(canvas, child, camera, {10, 5, 10}), {60, 70}, 1e-3f);

  // Edge-on to the screen no point maps: zero.
  child.transform().SetLocalRotation(AxisTurn(90, kUp));
  EXPECT_EQ(SceneHelper::WorldToCanvasPosition(canvas, child, camera, {10, 5, 10}), Vector2(0, 0));
}

// ---------------------------------------------------------------------------
// Names and hierarchy

TEST(SceneHelperNameTest, TheNameIsCutBeforeTheFirstCloneMark) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // The mark must match exactly, in case and with its closing bracket, or the name is kept. Text
  // after the first mark goes too, while a space before it stays: "Pad (Clone) 2" becomes "Pad ".
  const Case cases[] = {
      {"Runner(Clone)", "Runner"},      {"Runner", "Runner"}, {"Runner(Clone)(Clone)", "Runner"},
      {"Pad (Clone) 2", "Pad "},        {"(Clone)", ""},      {"Runner(clone)", "Runner(clone)"},
      {"Runner(Clone", "Runner(Clone"},
  };
  engine::Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& go = engine.GetScene().CreateObject(c.name);
    EXPECT_EQ(SceneHelper::GetNameWithoutClone(go), c.expected);
    // Asking for the short name must leave the object's own name alone; only StripCloneFromName
    // writes it.
    EXPECT_EQ(go.Name(), c.name);
    SceneHelper::StripCloneFromName(go);
    EXPECT_EQ(go.Name(), c.expected);
  }
}

// root
//   a        [Pad]
//     a1     [Goal]
//       a11  [Pad]
//     a2     [Pad] (inactive)
//   b        [Goal]
//     b1     [Pad]
class SceneHelperHierarchyTest : public KitTest {
 protected:
  void SetUp() override {
    root = &Make("root", nullptr, "Pad");
    a = &Make("a", root, "Pad");
    a1 = &Make("a1", a, "Goal");
    a11 = &Make("a11", a1, "Pad");
    a2 = &Make("a2", a, "Pad");
    // Switched off so that the tag search has an inactive object to meet.
    a2->SetActive(false);
    b = &Make("b", root, "Goal");
    b1 = &Make("b1", b, "Pad");
  }
  engine::GameObject& Make(const char* name, engine::GameObject* parent, const char* tag) {
    engine::GameObject& go = Create(name, parent);
    go.SetTag(tag);
    return go;
  }

  // Filled by SetUp and owned by the scene. Once an object is destroyed and the frame has ended,
  // its pointer here can no longer be relied on, so the destroy test watches handles instead.
  engine::GameObject *root, *a, *a1, *a11, *a2, *b, *b1;
};

TEST_F(SceneHelperHierarchyTest, FindParentWithTagWalksUpFromTheParent) {
  struct Case {
    engine::GameObject* child;
    const char* tag;
    engine::GameObject* expected;
  };
  // The climb from a11 passes a1, a and root. Pad stops at a, which is nearer than root. Above b
  // there is only root, tagged Pad, so a search for Goal finds nothing.
  const Case cases[] = {
      {a11, "Goal", a1},       // the nearest
      {a11, "Pad", a},         // its own tag is not tested
      {b1, "Pad", root},       //
      {b, "Goal", nullptr},    //
      {a11, "goal", nullptr},  // case-sensitive
      {root, "Pad", nullptr},  // a root has no ancestors
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.child->Name() << " " << c.tag);
    EXPECT_EQ(SceneHelper::FindParentWithTag(*c.child, c.tag), c.expected);
  }
}

TEST_F(SceneHelperHierarchyTest, FindObjectsWithTagListsDescendantsInPreOrder) {
  using List = std::vector<engine::GameObject*>;
  // A parent's branch is finished before the next sibling starts, so a11 comes before a2. The
  // inactive a2 is listed, while root is left out although it carries the tag.
  EXPECT_EQ(SceneHelper::FindObjectsWithTag(root->transform(), "Pad"), (List{a, a11, a2, b1}));
  EXPECT_EQ(SceneHelper::FindObjectsWithTag(root->transform(), "Goal"), (List{a1, b}));
  EXPECT_EQ(SceneHelper::FindObjectsWithTag(a->transform(), "Pad"), (List{a11, a2}));  // not a itself
  EXPECT_EQ(SceneHelper::FindObjectsWithTag(b1->transform(), "Pad"), List{});
}

TEST_F(SceneHelperHierarchyTest, ChildrenAreDisabledOrDestroyedOneLevelDown) {
  EXPECT_EQ(&SceneHelper::DisableAllChildren(a->transform()), &a->transform());
  EXPECT_FALSE(a1->activeSelf());
  EXPECT_FALSE(a2->activeSelf());
  // activeSelf is the object's own flag: a11 keeps it although its parent a1 is now off.
  EXPECT_TRUE(a11->activeSelf());  // only direct children are switched off
  EXPECT_TRUE(a->activeSelf());

  // Handles are taken before the destruction, since they turn false once their object is gone and
  // can still be asked afterwards.
  const engine::Handle<engine::GameObject> kept(b), gone(a), goneBelow(a11);
  EXPECT_EQ(&SceneHelper::DestroyAllChildren(root->transform()), &root->transform());
  EXPECT_EQ(root->transform().ChildCount(), 2);  // still there until the frame ends
  Step(1, 0.02f);
  EXPECT_EQ(root->transform().ChildCount(), 0);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(gone);
  // a11 was not a direct child of root, but it goes together with the branch above it.
  EXPECT_FALSE(goneBelow);
  EXPECT_FALSE(root->IsDestroyed());
}

// ---------------------------------------------------------------------------
// Components by type

struct Marker {
  virtual ~Marker() = default;
};
// Marker is a second base unrelated to Component, so a pointer to the component and one to its
// Marker part may hold different addresses. The expected lists rely on the implicit conversion to
// get the right one.
class Marked : public engine::Component, public Marker {};
class Plain : public engine::Component {};

TEST_F(KitTest, GetItemsAsTTakesTheFirstMatchOnEachObject) {
  engine::GameObject& first = Create("first");
  Plain& plainFirst = first.AddComponent<Plain>();
  Marked& markedFirst = first.AddComponent<Marked>();
  // A second match on the same object, which must not appear in the result.
  first.AddComponent<Marked>();
  engine::GameObject& second = Create("second");
  Plain& plainSecond = second.AddComponent<Plain>();
  engine::GameObject& third = Create("third");
  Marked& markedThird = third.AddComponent<Marked>();

  // The list stands in a different order from creation, and the result has to follow the list. An
  // entry only leads to its object: plainFirst is no Marker, yet it yields the one beside it. The
  // null entry is skipped.
  engine::Component* items[] = {&markedThird, &plainSecond, nullptr, &plainFirst};
  EXPECT_EQ(SceneHelper::GetItemsAsT<Marker>(items),
            (std::vector<Marker*>{&markedThird, &markedFirst}));  // second has none
  EXPECT_EQ(SceneHelper::GetItemsAsT<Plain>(items), (std::vector<Plain*>{&plainSecond, &plainFirst}));
}

TEST_F(KitTest, FindInterfacesWalksActiveRootsInOrder) {
  engine::GameObject& rootA = Create("rootA");
  Marked& a = rootA.AddComponent<Marked>();
  engine::GameObject& child = Create("child", &rootA);
  Marked& aChild = child.AddComponent<Marked>();
  // Only this object is switched off, not its parent, so the walk has to check activity at each
  // level and not just at the roots.
  Create("hidden", &child).AddComponent<Marked>().gameObject().SetActive(false);
  engine::GameObject& rootOff = Create("rootOff");
  rootOff.AddComponent<Marked>();
  rootOff.SetActive(false);
  engine::GameObject& rootB = Create("rootB");
  // The root itself offers no Marker, but its child does, so the walk must go on beneath objects
  // without a match.
  rootB.AddComponent<Plain>();
  Marked& b = Create("inB", &rootB).AddComponent<Marked>();

  EXPECT_EQ(SceneHelper::FindInterfaces<Marker>(scene()), (std::vector<Marker*>{&a, &aChild, &b}));
}

// ---------------------------------------------------------------------------
// Member-by-member copies

// A pad's settings as an author would tune them: fields, a property whose
// setter refuses some values, one that cannot be read unnamed, and a member
// left out of the table.
class PadSettings : public engine::Component {
 public:
  float power = 1;
  std::string label = "pad";
  engine::Handle<engine::GameObject> target;
  // Keeps its default in a copy, because the copy sees only what DeclareMembers lists.
  int notInTable = 0;
  // Counts writes made through a setter; a field copied directly leaves it alone. This separates
  // the two ways in which a value can arrive.
  int setterCalls = 0;

  // Writes through to power, clamped; the field is copied after it.
  float Power() const { return power; }
  void SetPower(float value) {
    // Counted before the clamp, so a call is recorded even when the value is cut down.
    ++setterCalls;
    power = std::min(value, 5.0f);
  }
  // Fails for an empty label, which gives the copy a property that it cannot read.
  engine::Result<std::string> Title() const {
    if (label.empty()) return engine::Result<std::string>::Fail("no label");
    return engine::Result<std::string>::Ok(label);
  }
  engine::Status SetTitle(std::string value) {
    ++setterCalls;
    label = value;
    return engine::Status::Ok();
  }

  void DeclareMembers(engine::MemberTable& table) const override {
    // Fields are listed before properties, although the copy writes properties first. Power and
    // power share one value, as do Title and label, so that order decides which write remains.
    table.Field<&PadSettings::power>("power")
        .Field<&PadSettings::label>("label")
        .Field<&PadSettings::target>("target")
        .Property<&PadSettings::Power, &PadSettings::SetPower>("Power")
        .Property<&PadSettings::Title, &PadSettings::SetTitle>("Title");
  }
};

// Adds a field of its own; the base's fields are not its own.
class BoostPadSettings : public PadSettings {
 public:
  float boost = 0;
  void DeclareMembers(engine::MemberTable& table) const override {
    // The base's members are in the table as well, so the copy has to tell by declaring class
    // which ones belong to the derived class itself.
    PadSettings::DeclareMembers(table);
    table.Field<&BoostPadSettings::boost>("boost");
  }
};

TEST_F(KitTest, GetCopyOfCopiesTheClassesOwnMembersPropertiesFirst) {
  engine::GameObject& aim = Create("aim");
  PadSettings& from = Create("from").AddComponent<PadSettings>();
  from.power = 9;  // above the property's clamp: the field copied after it wins
  from.label = "tuned";
  from.target = &aim;
  from.notInTable = 7;
  PadSettings& into = Create("into").AddComponent<PadSettings>();

  // Passed as a plain Component, so the run-time class and not the static type has to decide what
  // is copied.
  EXPECT_EQ(SceneHelper::GetCopyOf(static_cast<engine::Component&>(into), from), &into);
  // The property setter first stores min(9, 5) = 5, then the field copy writes the raw 9 over it.
  // In the opposite order the result would be 5.
  EXPECT_EQ(into.power, 9);
  EXPECT_EQ(into.label, "tuned");
  EXPECT_EQ(into.target.Get(), &aim);
  EXPECT_EQ(into.notInTable, 0);
  EXPECT_EQ(into.setterCalls, 2);  // both properties were written
  EXPECT_EQ(from.label, "tuned");  // the source is only read

  // A property that cannot be read is skipped, the rest still copied.
  from.label = "";
  from.power = 2;
  PadSettings& second = Create("second").AddComponent<PadSettings>();
  ASSERT_NE(SceneHelper::GetCopyOf(static_cast<engine::Component&>(second), from), nullptr);
  // With an empty label Title cannot be read, so its setter is not called and only the one for
  // Power runs.
  EXPECT_EQ(second.setterCalls, 1);
  EXPECT_EQ(second.label, "");  // by the field
  EXPECT_EQ(second.power, 2);
}

TEST_F(KitTest, GetCopyOfRefusesAnotherClassAndCopiesOnlyTheDerivedClassesOwn) {
  BoostPadSettings& boosted = Create("boosted").AddComponent<BoostPadSettings>();
  boosted.power = 4;
  boosted.boost = 3;
  PadSettings& plain = Create("plain").AddComponent<PadSettings>();

  // Different run-time classes: nothing copied, either way round.
  EXPECT_EQ(SceneHelper::GetCopyOf<PadSettings>(plain, boosted), nullptr);
  EXPECT_EQ(plain.power, 1);
  // The derived object is the target this time. Its class still differs from the source's, so it
  // keeps its own power of 4.
  EXPECT_EQ(SceneHelper::GetCopyOf<PadSettings>(boosted, plain), nullptr);
  EXPECT_EQ(boosted.power, 4);

  // Same class: only what the derived class declares itself.
  BoostPadSettings& other = Create("other").AddComponent<BoostPadSettings>();
  EXPECT_EQ(SceneHelper::GetCopyOf(static_cast<engine::Component&>(other), boosted), &other);
  EXPECT_EQ(other.boost, 3);
  // The power of 4 belongs to the base class, so the target keeps its default of 1, and the base's
  // properties are not written either.
  EXPECT_EQ(other.power, 1);
  EXPECT_EQ(other.setterCalls, 0);
}

TEST_F(KitTest, AddComponentAddsACopyOrAnUncopiedComponentForADerivedOne) {
  PadSettings& from = Create("from").AddComponent<PadSettings>();
  from.power = 3;
  engine::GameObject& go = Create("go");
  // The new component has the static type of the source, and its values come from the same copy
  // that GetCopyOf makes.
  PadSettings* added = SceneHelper::AddComponent(go, from);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(&added->gameObject(), &go);
  EXPECT_EQ(added->power, 3);
  EXPECT_TRUE(added->IsActiveAndEnabled());

  BoostPadSettings& boosted = Create("boosted").AddComponent<BoostPadSettings>();
  boosted.power = 4;
  // Seen through the base type, the source makes the helper add a plain PadSettings. The copy is
  // then refused, because the source's run-time class is the derived one.
  const PadSettings& asBase = boosted;
  engine::GameObject& target = Create("target");
  // A null result does not mean that nothing was added: the component is created before the copy
  // is tried and stays on the object with its defaults.
  EXPECT_EQ(SceneHelper::AddComponent(target, asBase), nullptr);
  const std::vector<PadSettings*> onTarget = target.GetComponents<PadSettings>();
  ASSERT_EQ(onTarget.size(), 1u);  // the new component stays, uncopied
  EXPECT_EQ(onTarget[0]->power, 1);
  EXPECT_EQ(dynamic_cast<BoostPadSettings*>(onTarget[0]), nullptr);
}

}  // namespace
}  // namespace kit_test
