#include "camera/camera_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "camera_rig_fixture.h"
#include "platform/shared/shared.h"

namespace camera_test {
namespace {

using engine::Vector3;

class FollowTest : public CameraRigTest {
 protected:
  engine::GameObject& Marker(Vector3 position) {
    engine::GameObject& object = scene().CreateObject("marker");
    object.transform().SetPosition(position);
    return object;
  }

  // A rig at `position` following `target` with a stop target at z = `stopZ` (none when empty).
  CameraFollow& Follow(Vector3 position, engine::Object* target, std::optional<float> stopZ,
                       std::function<void(CameraFollow&)> setup = {}) {
    engine::GameObject* stop = stopZ ? &Marker({0, 0, *stopZ}) : nullptr;
    engine::GameObject& rig = Rig(position, [&](engine::GameObject& pivot) {
      CameraFollow& f = pivot.AddComponent<CameraFollow>();
      if (target) f.targetObject = engine::ObjectRef::Constant(target);
      if (stop) f.zStopTarget = engine::ObjectRef::Constant(stop);
      if (setup) setup(f);
    });
    return *rig.GetComponent<CameraFollow>();
  }
};

// One physics step (0.02 s) from a rig at (0, 5, 0) after a target at (3, 2, 10); with the default
// zFollowDistance of -4 the desired z is 14. k = 0.02 x followSpeed.
struct StepCase {
  const char* name;
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
  Vector3 rig;
  bool hasTarget;
  std::optional<float> stopZ;  // zStopOffset stays -1: the line is 1 before it
  float followSpeed;
  bool freeYAxis;
  Vector3 expected;  // by hand
};

class FollowStepCases : public FollowTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FollowStepCases, MovesTheRigOneStepTowardsTheDesiredPosition) {
  const StepCase& c = GetParam();
  engine::GameObject& target = Marker({3, 2, 10});
  CameraFollow& follow = Follow(c.rig, c.hasTarget ? &target : nullptr, c.stopZ, [&](CameraFollow& f) {
    f.followSpeed = c.followSpeed;
    f.freeYAxis = c.freeYAxis;
  });
  Steps(1);
  ExpectNear(follow.transform().Position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FollowStepCases,
    ::testing::Values(
        StepCase{"NoStopTargetRigStays", {0, 5, 0}, true, std::nullopt, 50, false, {0, 5, 0}},
        StepCase{"NoTargetRigStays", {0, 5, 0}, false, 100.0f, 50, false, {0, 5, 0}},
        StepCase{"KOfOneJumpsToTheDesiredPosition", {0, 5, 0}, true, 100.0f, 50, false, {3, 5, 14}},
        StepCase{"KAboveOneStillOnlyJumps", {0, 5, 0}, true, 100.0f, 400, false, {3, 5, 14}},
        StepCase{"DefaultSpeedCoversAFifth", {0, 5, 0}, true, 100.0f, 10, false, {0.6f, 5, 2.8f}},
        StepCase{"FreeYAxisFollowsTheHeight", {0, 5, 0}, true, 100.0f, 50, true, {3, 2, 14}},
        StepCase{"FreeYAxisBlendsTheHeightToo", {0, 5, 0}, true, 100.0f, 10, true, {0.6f, 4.4f, 2.8f}},
        // The line is at 19: a rig on it holds its z, but x still follows.
        StepCase{"RigOnTheStopLineHoldsZ", {0, 5, 19}, true, 20.0f, 50, false, {3, 5, 19}},
        StepCase{"RigJustBeforeTheStopLineStillFollows", {0, 5, 18.5f}, true, 20.0f, 50, false, {3, 5, 14}},
        // Past the line the rig does not come back for a target behind it.
        StepCase{"RigPastTheStopLineIsNotPulledBack", {0, 5, 25}, true, 20.0f, 50, false, {3, 5, 25}},
        StepCase{"NegativeSpeedFreezes", {0, 5, 0}, true, 100.0f, -5, true, {0, 5, 0}}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

// A 0.1 s frame holds five physics steps, each closing a fifth of the remaining gap: the follow runs
// per physics step with the fixed step length, not once per frame with the frame's length (which would
// give k = 1 and a jump).
TEST_F(FollowTest, FollowsOncePerPhysicsStepWithTheFixedStepLength) {
  engine::GameObject& target = Marker({0, 0, 10});
  CameraFollow& follow = Follow({0, 5, 0}, &target, 100.0f);
  engine.Step(0.1f);
  const float remaining = 14 * std::pow(0.8f, 5);
  EXPECT_NEAR(follow.transform().Position().z, 14 - remaining, 1e-4f);

  engine.SetTimeScale(0);  // no physics step, no follow
  engine.StepFrames(5, 0.1f);
  EXPECT_NEAR(follow.transform().Position().z, 14 - remaining, 1e-4f);
}

TEST_F(FollowTest, FollowsAMovingTargetAndStopsAtTheLineWithoutLosingX) {
  engine::GameObject& target = Marker({0, 0, 0});
  CameraFollow& follow = Follow({0, 5, 0}, &target, 20.5f, [](CameraFollow& f) { f.followSpeed = 50; });
  for (int step = 1; step <= 30; ++step) {
    target.transform().SetPosition({0.5f * static_cast<float>(step), 0, static_cast<float>(step)});
    Steps(1);
  }
  // The desired z is the target's + 4. The line is at 19.5: the step from 19 carries the rig to 20,
  // past it, and there it stays while x keeps following.
  ExpectNear(follow.transform().Position(), {15, 5, 20});
}

TEST_F(FollowTest, ATargetGivenAsAComponentIsFollowedByItsObject) {
  engine::GameObject& target = Marker({3, 2, 10});
  auto& component = target.AddComponent<MoveInUpdate>();
  CameraFollow& follow = Follow({0, 5, 0}, &component, 100.0f, [](CameraFollow& f) { f.followSpeed = 50; });
  Steps(1);
  ExpectNear(follow.transform().Position(), {3, 5, 14});
}

TEST_F(FollowTest, ADestroyedTargetLeavesTheRigWhereItIs) {
  engine::GameObject& target = Marker({3, 2, 10});
  engine::SharedObject followed;
  followed.SetValue(&target);
  CameraFollow& follow = Follow({0, 5, 0}, nullptr, 100.0f, [&](CameraFollow& f) {
    f.targetObject = engine::ObjectRef::Bound(followed);
    f.followSpeed = 10;
  });
  scene().Destroy(target);
  Steps(1);  // the target goes at the end of this frame
  ASSERT_EQ(followed.Value(), nullptr);
  const Vector3 before = follow.transform().Position();
  Steps(3);
  ExpectNear(follow.transform().Position(), before);
}

// The reset sets the position at once and again a frame later, undoing that frame's follow step; after
// that the follow resumes from the starting position.
TEST_F(FollowTest, ResetPutsTheRigBackWhereItWasCreatedAndFollowingResumes) {
  engine::GameObject& target = Marker({3, 2, 10});
  CameraFollow& follow = Follow({1, 5, -2}, &target, 100.0f, [](CameraFollow& f) { f.followSpeed = 50; });
  follow.transform().SetPosition({7, 7, 7});  // moved after creation: not the starting position
  Steps(2);
  ExpectNear(follow.transform().Position(), {3, 7, 14});

  follow.ResetToStartingPosition();
  ExpectNear(follow.transform().Position(), {1, 5, -2});
  Steps(1);  // the follow step jumps to the target, the routine's second set undoes it
  ExpectNear(follow.transform().Position(), {1, 5, -2});
  Steps(1);
  ExpectNear(follow.transform().Position(), {3, 5, 14});
}

TEST_F(FollowTest, AResetStoppedWithItsObjectDoesNotSetAgain) {
  engine::GameObject& target = Marker({3, 2, 10});
  CameraFollow& follow = Follow({1, 5, -2}, &target, 100.0f, [](CameraFollow& f) { f.followSpeed = 50; });
  Steps(1);
  follow.ResetToStartingPosition();
  follow.gameObject().SetActive(false);
  follow.transform().SetPosition({9, 9, 9});
  Steps(2);
  ExpectNear(follow.transform().Position(), {9, 9, 9});
}

}  // namespace
}  // namespace camera_test
