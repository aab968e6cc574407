#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/look_at.h"
#include "camera/rotators.h"
#include "camera_helpers_fixture.h"

namespace camera_test {
namespace {

using engine::Vector3;

const Vector3 kUp{0, 1, 0};

// ---------------------------------------------------------------------------------------------
// LookAtCamera

struct LookCase {
  const char* name;
  friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
  Vector3 camera;
  Vector3 worldUp;
  Vector3 additionalRotation;
  Vector3 forward;  // expected, worked out by hand
  Vector3 up;
};

class LookAtCameraCases : public CameraHelpersTest, public ::testing::WithParamInterface<LookCase> {};

// The object stands at the origin; several frames pass so that a turn that
// builds up from frame to frame shows.
TEST_P(LookAtCameraCases, FacesTheCameraAfterEveryFrame) {
  const LookCase& c = GetParam();
  MainCamera(c.camera);
  LookAtCamera& look = Spawn<LookAtCamera>({0, 0, 0}, engine::QuaternionIdentity(), [&](LookAtCamera& l) {
    l.worldUp = c.worldUp;
    l.additionalRotation = c.additionalRotation;
  });
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    Frames(1);
    ExpectAxes(look.transform(), c.forward, c.up);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookAtCameraCases,
    ::testing::Values(LookCase{"Ahead", {0, 0, 10}, kUp, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      LookCase{"ToTheRight", {5, 0, 0}, kUp, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                      // Camera up and behind, 3-4-5: the object tilts back and its up leans forward.
                      LookCase{
                          "AboveAndBehind", {0, 3, -4}, kUp, {0, 0, 0}, {0, 0.6f, -0.8f}, {0, 0.8f, 0.6f}},
                      LookCase{"SidewaysUp", {0, 0, 10}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
                      LookCase{"ZeroUpActsAsWorldUp", {5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                      LookCase{"HalfTurnShowsTheBack", {0, 0, 10}, kUp, {0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
                      // Facing +x, a pitch about the object's own right axis (world -z) tips the
                      // nose down; about the world x axis it would not move the nose at all.
                      LookCase{"PitchAboutOwnAxis", {5, 0, 0}, kUp, {90, 0, 0}, {0, -1, 0}, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<LookCase>& p) { return std::string(p.param.name); });

TEST_F(CameraHelpersTest, ZeroWorldUpIsResetInTheField) {
  MainCamera({0, 0, 10});
  LookAtCamera& look =
      Spawn<LookAtCamera>({0, 0, 0}, engine::QuaternionIdentity(), [](LookAtCamera& l) { l.worldUp = {}; });
  EXPECT_EQ(look.worldUp, Vector3(0, 0, 0));  // untouched until the first late update
  Frames(1);
  EXPECT_EQ(look.worldUp, Vector3(0, 1, 0));
}

TEST_F(CameraHelpersTest, HalfTurnPointsTheForwardAxisAwayFromTheCamera) {
  const Vector3 cameraAt{3, 1, -6};
  MainCamera(cameraAt);
  LookAtCamera& look = Spawn<LookAtCamera>({1, 1, 2}, engine::QuaternionIdentity(), [](LookAtCamera& l) {
    l.additionalRotation = {0, 180, 0};
  });
  Frames(1);
  const Vector3 towardsCamera = engine::Normalized(cameraAt - look.transform().Position());
  EXPECT_NEAR(glm::dot(look.transform().Forward(), towardsCamera), -1, 1e-4f);
}

// The rotation held just before the first frame is applied in the object's
// own frame, after the facing turn: a model lying on its face stays on its
// face, nose down, whichever way it has been turned to the camera.
TEST_F(CameraHelpersTest, KeepOriginalRotationAppliesTheRotationTakenBeforeTheFirstFrame) {
  engine::Camera& camera = MainCamera({0, 0, 10});
  LookAtCamera& look = Spawn<LookAtCamera>({0, 0, 0}, engine::QuaternionIdentity(),
                                           [](LookAtCamera& l) { l.KeepOriginalRotation = true; });
  // Set after creation: only the value before the first frame counts.
  look.transform().SetRotation(AxisTurn(90, {1, 0, 0}));
  Frames(3);
  ExpectAxes(look.transform(), {0, -1, 0}, {0, 0, 1});

  // Facing +x now; applied in the world's frame instead, the pitch would
  // leave the nose pointing at the camera.
  camera.transform().SetPosition({5, 0, 0});
  Frames(2);
  ExpectAxes(look.transform(), {0, -1, 0}, {1, 0, 0});
}

TEST_F(CameraHelpersTest, WithoutKeepOriginalRotationTheStartingRotationIsDropped) {
  MainCamera({0, 0, 10});
  LookAtCamera& look = Spawn<LookAtCamera>({0, 0, 0}, AxisTurn(90, {0, 1, 0}));
  Frames(1);
  ExpectAxes(look.transform(), {0, 0, 1}, {0, 1, 0});
}

TEST_F(CameraHelpersTest, LookAtCameraFacesWhereTheCameraWasMovedInThisFrame) {
  engine::Camera& camera = MainCamera({0, 0, 10});
  auto& mover = camera.gameObject().AddComponent<MoveInUpdate>();
  LookAtCamera& look = Spawn<LookAtCamera>({0, 0, 0});
  Frames(1);
  mover.to = {-5, 0, 0};
  mover.armed = true;
  Frames(1);
  ExpectAxes(look.transform(), {-1, 0, 0}, {0, 1, 0});
}

TEST_F(CameraHelpersTest, LookAtCameraAtTheCamerasPositionGetsOnlyItsFurtherTurn) {
  MainCamera({2, 0, 2});
  LookAtCamera& look = Spawn<LookAtCamera>({2, 0, 2}, AxisTurn(30, {1, 0, 0}), [](LookAtCamera& l) {
    l.additionalRotation = {0, 90, 0};
  });
  Frames(3);  // no drift from one frame to the next
  ExpectAxes(look.transform(), {1, 0, 0}, {0, 1, 0});
}

TEST_F(CameraHelpersTest, LookAtCameraWithoutAMainCameraKeepsItsRotation) {
  LookAtCamera& look = Spawn<LookAtCamera>({0, 0, 0}, AxisTurn(40, {0, 1, 0}));
  Frames(2);
  const float s = std::sin(40 * engine::kDeg2Rad);
  const float c = std::cos(40 * engine::kDeg2Rad);
  ExpectAxes(look.transform(), {s, 0, c}, {0, 1, 0});
}

// ---------------------------------------------------------------------------------------------
// LookAtTargetObject

TEST_F(CameraHelpersTest, LookAtTargetObjectFacesItsTargetThenTurnsByPostRotation) {
  engine::GameObject& target = scene().CreateObject("target");
  target.transform().SetPosition({0, 0, -8});
  LookAtTargetObject& look = Spawn<LookAtTargetObject>(
      {0, 0, 0}, engine::QuaternionIdentity(),
      [&](LookAtTargetObject& l) { l.target = engine::ObjectRef::Constant(&target); });
  Frames(1);
  ExpectAxes(look.transform(), {0, 0, -1}, {0, 1, 0});

  look.postRotation = {0, 180, 0};
  Frames(1);
  ExpectAxes(look.transform(), {0, 0, 1}, {0, 1, 0});

  look.postRotation = {0, 0, 0};
  look.worldUp = {0, 0, 0};
  target.transform().SetPosition({0, 4, 0});  // straight up: the old up is no help, any valid turn is
  Frames(1);
  ExpectNear(look.transform().Forward(), {0, 1, 0});
  EXPECT_EQ(look.worldUp, Vector3(0, 1, 0));
}

TEST_F(CameraHelpersTest, LookAtTargetObjectFollowsARetargetedVariableAndStopsWhenTheTargetIsGone) {
  engine::SharedObject targetVariable("target");
  engine::GameObject& east = scene().CreateObject("east");
  east.transform().SetPosition({6, 0, 0});
  engine::GameObject& west = scene().CreateObject("west");
  west.transform().SetPosition({-6, 0, 0});
  targetVariable.SetValue(&east);
  LookAtTargetObject& look = Spawn<LookAtTargetObject>(
      {0, 0, 0}, engine::QuaternionIdentity(),
      [&](LookAtTargetObject& l) { l.target = engine::ObjectRef::Bound(targetVariable); });
  Frames(1);
  ExpectAxes(look.transform(), {1, 0, 0}, {0, 1, 0});

  targetVariable.SetValue(&west);
  Frames(1);
  ExpectAxes(look.transform(), {-1, 0, 0}, {0, 1, 0});

  scene().Destroy(west);
  Frames(1);  // gone at the end of this frame
  Frames(2);
  ExpectAxes(look.transform(), {-1, 0, 0}, {0, 1, 0});
}

TEST_F(CameraHelpersTest, LookAtTargetObjectWithoutATargetKeepsItsRotation) {
  LookAtTargetObject& look = Spawn<LookAtTargetObject>({0, 0, 0}, AxisTurn(90, {0, 1, 0}));
  Frames(2);
  ExpectAxes(look.transform(), {1, 0, 0}, {0, 1, 0});
}

TEST_F(CameraHelpersTest, LookAtTargetObjectAcceptsAComponentAsItsTarget) {
  engine::Camera& camera = MainCamera({0, 0, -3});
  LookAtTargetObject& look = Spawn<LookAtTargetObject>(
      {0, 0, 0}, engine::QuaternionIdentity(),
      [&](LookAtTargetObject& l) { l.target = engine::ObjectRef::Constant(&camera); });
  Frames(1);
  ExpectAxes(look.transform(), {0, 0, -1}, {0, 1, 0});
}

// ---------------------------------------------------------------------------------------------
// LockRotation

TEST_F(CameraHelpersTest, LockRotationKeepsTheWorldRotationWhileThePositionFollowsTheParent) {
  engine::GameObject& parent = scene().CreateObject("turntable");
  engine::Template source("locked", [](engine::GameObject& root) {
    root.transform().SetLocalPosition({1, 0, 0});
    root.transform().SetLocalRotation(AxisTurn(20, {1, 0, 0}));
    root.AddComponent<LockRotation>();
  });
  engine::GameObject& child = scene().Instantiate(source, &parent.transform());
  const float s = std::sin(20 * engine::kDeg2Rad);
  const float c = std::cos(20 * engine::kDeg2Rad);
  const Vector3 lockedForward{0, -s, c};  // pitched 20 degrees down
  const Vector3 lockedUp{0, c, s};

  for (int quarter = 1; quarter <= 3; ++quarter) {
    SCOPED_TRACE(::testing::Message() << "quarter " << quarter);
    parent.transform().SetRotation(AxisTurn(90.0f * static_cast<float>(quarter), {0, 1, 0}));
    Frames(1);
    ExpectAxes(child.transform(), lockedForward, lockedUp);
  }
  // Three quarter turns of the parent carry the child from +x round to +z.
  ExpectNear(child.transform().Position(), {0, 0, 1});
}

TEST_F(CameraHelpersTest, LockRotationHoldsTheRotationFromCreationNotFromTheFirstFrame) {
  LockRotation& lock = Spawn<LockRotation>({0, 0, 0}, AxisTurn(90, {0, 1, 0}));
  lock.transform().SetRotation(engine::QuaternionIdentity());  // before the first frame
  Frames(1);
  ExpectAxes(lock.transform(), {1, 0, 0}, {0, 1, 0});
}

// ---------------------------------------------------------------------------------------------
// AutoRotator and DevCameraRotator

struct SpinCase {
  const char* name;
  friend void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }
  engine::Quaternion start;
  Vector3 speed;
  int frames;
  float frameSeconds;
  Vector3 forward;  // expected, by hand
  Vector3 up;
};

class AutoRotatorCases : public CameraHelpersTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(AutoRotatorCases, TurnsAboutItsOwnAxesInGameTime) {
  const SpinCase& c = GetParam();
  AutoRotator& spin = Spawn<AutoRotator>({0, 0, 0}, c.start, [&](AutoRotator& r) { r.Speed = c.speed; });
  Frames(c.frames, c.frameSeconds);
  ExpectAxes(spin.transform(), c.forward, c.up);
}

const float kHalf = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoRotatorCases,
    ::testing::Values(
        SpinCase{"QuarterYawInOneSecond",
                 engine::QuaternionIdentity(),
                 {0, 90, 0},
                 10,
                 0.1f,
                 {1, 0, 0},
                 {0, 1, 0}},
        SpinCase{"SameTurnAtAnotherFrameRate",
                 engine::QuaternionIdentity(),
                 {0, 90, 0},
                 40,
                 0.025f,
                 {1, 0, 0},
                 {0, 1, 0}},
        SpinCase{"BackwardsForHalfASecond",
                 engine::QuaternionIdentity(),
                 {0, -90, 0},
                 5,
                 0.1f,
                 {-kHalf, 0, kHalf},
                 {0, 1, 0}},
        SpinCase{
            "RollAboutForward", engine::QuaternionIdentity(), {0, 0, 90}, 10, 0.1f, {0, 0, 1}, {-1, 0, 0}},
        // Already facing +x, its own pitch axis is world -z: the nose goes down.
        SpinCase{"PitchAboutOwnAxis", AxisTurn(90, {0, 1, 0}), {90, 0, 0}, 10, 0.1f, {0, -1, 0}, {1, 0, 0}},
        SpinCase{"NoSpeedNoTurn", AxisTurn(90, {0, 1, 0}), {0, 0, 0}, 10, 0.1f, {1, 0, 0}, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<SpinCase>& p) { return std::string(p.param.name); });

TEST_F(CameraHelpersTest, AutoRotatorStandsStillWhileTheTimeScaleIsZero) {
  AutoRotator& spin = Spawn<AutoRotator>({0, 0, 0}, engine::QuaternionIdentity(), [](AutoRotator& r) {
    r.Speed = {0, 90, 0};
  });
  engine.SetTimeScale(0);
  Frames(10);
  ExpectAxes(spin.transform(), {0, 0, 1}, {0, 1, 0});
  engine.SetTimeScale(1);
  Frames(10);
  ExpectAxes(spin.transform(), {1, 0, 0}, {0, 1, 0});
}

TEST_F(CameraHelpersTest, DevCameraRotatorTurnsAThirdOfATurnPerSecondAboutItsOwnUpAxis) {
  DevCameraRotator& upright = Spawn<DevCameraRotator>({0, 0, 0});
  // Rolled a quarter turn, its own up axis is world -x: the yaw lifts the nose.
  DevCameraRotator& rolled = Spawn<DevCameraRotator>({0, 0, 0}, AxisTurn(90, {0, 0, 1}));
  Frames(3, 0.25f);  // 0.75 s: 90 degrees
  ExpectAxes(upright.transform(), {1, 0, 0}, {0, 1, 0});
  ExpectAxes(rolled.transform(), {0, 1, 0}, {-1, 0, 0});

  engine.SetTimeScale(0);
  Frames(4, 0.25f);
  ExpectAxes(upright.transform(), {1, 0, 0}, {0, 1, 0});
}

}  // namespace
}  // namespace camera_test
