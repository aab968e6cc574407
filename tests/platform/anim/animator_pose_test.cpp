// What the animator writes into transforms: keyframe interpolation, procedural clips, 1D blends,
// cross-fades, layers and target binding.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/core/screen.h"

namespace engine::testing::anim {
namespace {

// Allowed error per component for positions and scales; rotations are compared by angle in
// ExpectYaw instead.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Measures the angle between two rotations rather than comparing Euler angles, so -90 and 270
// degrees count as the same yaw. The limit is a hundredth of a degree.
void ExpectYaw(Quaternion actual, float degrees) {
  EXPECT_LT(Angle(actual, AngleAxis(degrees, Vector3Up)), 1e-2f) << "expected a yaw of " << degrees;
}

class AnimatorPoseTest : public AnimatorTest {
 protected:
  // An animator frozen at normalized time t of `state`: one frame samples exactly there.
  void SampleAt(Animator& a, std::string_view state, float t) {
    // At speed 0 the following Step() adds no time, so the pose is taken at t itself. At normal
    // speed it would be taken a whole frame later.
    a.SetSpeed(0.0f);
    // t is normalized time. It equals seconds only for the clips here that last one second.
    a.Play(state, 0, t);
    Step();
  }
  // One state playing `motion`, not looping.
  Animator& Single(std::shared_ptr<const Motion> motion, bool loop = false) {
    // The parameter is declared even for plain clips, because some tests pass in a blend tree that
    // reads it and Build() refuses a blend on an unknown parameter.
    AnimatorControllerBuilder b;
    b.AddFloat("runBlend");
    b.AddState("S", std::move(motion)).Loop(loop);
    return AddAnimator(Build(b));
  }
};

// ---------------------------------------------------------------------------------------------
// Keyframes

TEST_F(AnimatorPoseTest, KeyframesInterpolateLinearlyBetweenKeys) {
  auto clip = Clip(1.0f);
  // Once sorted, Body has keys at 0, 0.5 and 1 s. Used in the order given, the key at 0.5 would
  // come after the one at 1.
  clip->PositionKey("Body", 0.0f, Vector3(0, 0, 0))
      .PositionKey("Body", 1.0f, Vector3(2, 4, 0))
      .PositionKey("Body", 0.5f, Vector3(2, 0, 0))  // added out of order on purpose
      .EulerKey("Body/Arm", 0.0f, Vector3(0, 0, 0))
      .EulerKey("Body/Arm", 1.0f, Vector3(0, 90, 0))
      .ScaleKey("Body/Arm", 0.0f, Vector3(1, 1, 1))
      .ScaleKey("Body/Arm", 1.0f, Vector3(3, 3, 3));
  Animator& a = Single(clip);
  struct Case {
    float t;
    Vector3 body;
    float armYaw;
    float armScale;
  };
  // Body goes right in the first half and up in the second. At 0.25 it is halfway from (0,0,0) to
  // (2,0,0), so (1,0,0); at 0.75 it is halfway from (2,0,0) to (2,4,0), so (2,2,0). The arm has
  // two keys per channel and runs straight through: at 0.25 its yaw is 22.5 and its scale 1.5.
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 0.0f, 1.0f},   {0.25f, {1, 0, 0}, 22.5f, 1.5f}, {0.5f, {2, 0, 0}, 45.0f, 2.0f},
      {0.75f, {2, 2, 0}, 67.5f, 2.5f}, {1.0f, {2, 4, 0}, 90.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    SampleAt(a, "S", c.t);
    ExpectNear(body->transform().LocalPosition(), c.body);
    ExpectYaw(arm->transform().LocalRotation(), c.armYaw);
    ExpectNear(arm->transform().LocalScale(), Vector3(c.armScale));
  }
}

TEST_F(AnimatorPoseTest, QuaternionKeysTakeTheShorterArcWhileEulerKeysTurnTheWholeWay) {
  auto clip = Clip(1.0f);
  // The quaternion track ends at 270 degrees, which is also -90, and must go there backwards:
  // -22.5 at 0.25 and -45 at 0.5. The Euler track ends at 360, the same orientation it started
  // with, yet must pass through 90 and 180 on the way.
  clip->RotationKey("Body", 0.0f, QuaternionIdentity())
      .RotationKey("Body", 1.0f, AngleAxis(270.0f, Vector3Up))  // the short way is -90
      .EulerKey("Body/Arm", 0.0f, Vector3(0, 0, 0))
      .EulerKey("Body/Arm", 1.0f, Vector3(0, 360, 0));
  Animator& a = Single(clip);
  for (const float t : {0.25f, 0.5f}) {
    SCOPED_TRACE(t);
    SampleAt(a, "S", t);
    ExpectYaw(body->transform().LocalRotation(), -90.0f * t);
    ExpectYaw(arm->transform().LocalRotation(), 360.0f * t);
  }
}

// The first key decides which kind of rotation a track holds. A key of the other kind is dropped
// with an error and leaves the track as it was.
TEST_F(AnimatorPoseTest, TrackRefusesMixingEulerAndQuaternionKeys) {
  auto clip = Clip(1.0f);
  clip->EulerKey("Body", 0.0f, Vector3(0, 10, 0));
  clip->RotationKey("Body", 1.0f, AngleAxis(80.0f, Vector3Up));
  EXPECT_EQ(log.Count(LogLevel::Error, "quaternion key refused"), 1);
  // Checked before Tracks()[0] is read. It also shows that the refused key did not open a second
  // track for Body.
  ASSERT_EQ(clip->Tracks().size(), 1u);
  EXPECT_TRUE(clip->Tracks()[0].rotation.empty());
  EXPECT_EQ(clip->Tracks()[0].euler.size(), 1u);
}

TEST_F(AnimatorPoseTest, KeysHoldTheirEndValuesOutsideTheirTimes) {
  auto clip = Clip(1.0f);
  clip->PositionKey("Body", 0.25f, Vector3(1, 0, 0)).PositionKey("Body", 0.75f, Vector3(3, 0, 0));
  Animator& a = Single(clip);
  // Before the first key at 0.25 the value stays 1, after the last key at 0.75 it stays 3, and 0.5
  // lies midway and gives 2. Nothing is extrapolated.
  for (const auto& [t, x] : {std::pair{0.0f, 1.0f}, std::pair{0.1f, 1.0f}, std::pair{0.5f, 2.0f},
                             std::pair{0.9f, 3.0f}, std::pair{1.0f, 3.0f}}) {
    SCOPED_TRACE(t);
    SampleAt(a, "S", t);
    EXPECT_NEAR(body->transform().LocalPosition().x, x, kTolerance);
  }
}

TEST_F(AnimatorPoseTest, ChannelsAndTransformsWithoutKeysAreLeftAsTheyAre) {
  // These values are set before the animator exists and differ from the defaults, so a channel
  // overwritten with zero, one or identity would show up below.
  root->transform().SetLocalPosition(Vector3(5, 0, 0));
  body->transform().SetLocalScale(Vector3(2, 2, 2));
  body->transform().SetLocalEulerAngles(Vector3(0, 30, 0));
  arm->transform().SetLocalPosition(Vector3(0, 1, 0));
  auto clip = Clip(1.0f);
  clip->PositionKey("Body", 0.0f, Vector3(0, 0, 0)).PositionKey("Body", 1.0f, Vector3(0, 0, 8));
  Animator& a = Single(clip, true);
  // Three frames reach 0.75 of the clip, which puts z at 8 x 0.75 = 6.
  Step(3);
  (void)a;
  ExpectNear(body->transform().LocalPosition(), Vector3(0, 0, 6));
  ExpectNear(root->transform().LocalPosition(), Vector3(5, 0, 0));
  ExpectNear(body->transform().LocalScale(), Vector3(2, 2, 2));
  ExpectYaw(body->transform().LocalRotation(), 30.0f);
  ExpectNear(arm->transform().LocalPosition(), Vector3(0, 1, 0));
}

// Charge scales Body and Flight does not. Leaving Charge must put the scale back once, and after
// that the channel belongs to other code again.
TEST_F(AnimatorPoseTest, ChannelsTheNewStateLeavesAloneReturnToRestOnceWhenAStateIsLeft) {
  // This has to come before AddAnimator, because the value found when the animator binds becomes
  // the rest value.
  body->transform().SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
  auto squash = ArmAt(1.0f);
  squash->ScaleKey("Body", 0.0f, Vector3(3, 3, 3));
  AnimatorControllerBuilder b;
  b.AddTrigger("go");
  b.AddState("Charge", squash).Loop();
  b.AddState("Flight", ArmAt(2.0f)).Loop();
  // There is no duration, so the switch and the return to rest both happen in a single frame.
  b.AddTransition("Charge", "Flight").WhenTrigger("go");
  Animator& a = AddAnimator(Build(b));
  Step();
  ASSERT_NEAR(body->transform().LocalScale().x, 3.0f, kTolerance);
  a.SetTrigger("go");
  Step();
  EXPECT_NEAR(body->transform().LocalScale().x, 1.5f, kTolerance) << "the value it had when bound";
  EXPECT_NEAR(arm->transform().LocalPosition().x, 2.0f, kTolerance);
  // Stands in for other code that takes over the scale after the release; a second write of the
  // rest value would bring it back to 1.5.
  body->transform().SetLocalScale(Vector3(5, 5, 5));
  Step();
  EXPECT_NEAR(body->transform().LocalScale().x, 5.0f, kTolerance)
      << "released channels are not written again";
}

TEST_F(AnimatorPoseTest, LoopingStateWrapsItsSampleTime) {
  auto clip = Clip(1.0f);
  clip->PositionKey("Body", 0.0f, Vector3(0, 0, 0)).PositionKey("Body", 1.0f, Vector3(4, 0, 0));
  Single(clip, true);
  // Time 1.25 wraps to 0.25 of the loop, so x is 4 x 0.25 = 1. Without wrapping, it would hold at
  // 4.
  Step(5);  // time 1.25
  EXPECT_NEAR(body->transform().LocalPosition().x, 1.0f, kTolerance);
}

// ---------------------------------------------------------------------------------------------
// Procedural clips

TEST_F(AnimatorPoseTest, ProceduralFunctionWritesOnlyTheTargetsItDeclared) {
  // The lambda keeps a reference to this vector, so it has to outlive the steps that run the clip.
  std::vector<float> times;
  auto clip = Clip(2.0f);
  // The track asks for y = 7 and the function for y = 0 on the same channel. The result below has
  // y = 0, so the function is applied after the tracks.
  clip->PositionKey("Body", 0.0f, Vector3(0, 7, 0));
  clip->Procedural({"Body", ""}, [&times](PoseWriter& pose, float t) {
    times.push_back(t);
    pose.SetLocalPosition("Body", Vector3(t, 0, 0));  // overrides the track
    // Targets can also be given by their place in the declared list. Index 1 is the second one,
    // whose yaw is checked on root: 90 x 0.5 = 45.
    pose.SetLocalEulerAngles(1, Vector3(0, 90.0f * t, 0));
    pose.SetLocalPosition("Body/Arm", Vector3(9, 9, 9));  // not declared
    pose.SetLocalScale(5, Vector3(4, 4, 4));              // no such target
  });
  Animator& a = Single(clip);
  SampleAt(a, "S", 0.5f);

  // The function ran once in the frame and was given normalized time: half of this two-second clip
  // would be 1.0 in seconds.
  EXPECT_THAT(times, ::testing::ElementsAre(0.5f));
  ExpectNear(body->transform().LocalPosition(), Vector3(0.5f, 0, 0));
  ExpectYaw(root->transform().LocalRotation(), 45.0f);
  // The two writes to undeclared targets were dropped and did not disturb the valid ones.
  ExpectNear(arm->transform().LocalPosition(), Vector3(0, 0, 0));
  ExpectNear(root->transform().LocalScale(), Vector3(1, 1, 1));
}

// ---------------------------------------------------------------------------------------------
// Blends

TEST_F(AnimatorPoseTest, BlendMixesNeighbouringMotionsByItsParameterAndClampsBeyondTheEnds) {
  auto tree = std::make_shared<BlendTree1D>("runBlend");
  // The motions are added with thresholds 1, 0 and 0.5, so the tree has to put them in order
  // before it can find neighbours. The one at threshold 1 is half as long as the others.
  tree->Add(ArmAt(30.0f, 0.5f), 1.0f).Add(ArmAt(0.0f, 1.0f), 0.0f).Add(ArmAt(10.0f, 1.0f), 0.5f);
  Animator& a = Single(tree, true);
  struct Case {
    float blend;
    float armX;
    float length;
  };
  // At 0.75 the blend is midway between the motions at 0.5 and 1, so the arm is at (10 + 30) / 2 =
  // 20 and the length is (1 + 0.5) / 2 = 0.75. The values -1 and 2 lie outside the thresholds and
  // give the first and the last motion unmixed.
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f},  {0.25f, 5.0f, 1.0f}, {0.5f, 10.0f, 1.0f}, {0.75f, 20.0f, 0.75f},
      {1.0f, 30.0f, 0.5f}, {-1.0f, 0.0f, 1.0f}, {2.0f, 30.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    a.SetFloat("runBlend", c.blend);
    // Restarts the state from 0, so the normalized time checked below is that of one frame alone,
    // for example 0.25 / 0.5 = 0.5 for the short motion.
    a.Play("S");
    Step();
    EXPECT_NEAR(arm->transform().LocalPosition().x, c.armX, kTolerance);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
    EXPECT_FLOAT_EQ(info.length, c.length);
    EXPECT_FLOAT_EQ(info.normalizedTime, kFrame / c.length) << "children share the blend's normalized time";
  }
}

TEST_F(AnimatorPoseTest, ChannelAnimatedByOnlyOneBlendChildMixesWithTheRestPose) {
  // Becomes the rest value that stands in for the child without a Body key, so it must be set
  // before the animator is added.
  body->transform().SetLocalPosition(Vector3(0, 2, 0));
  auto raised = Clip(1.0f);
  raised->PositionKey("Body", 0.0f, Vector3(0, 6, 0));
  auto tree = std::make_shared<BlendTree1D>("runBlend");
  tree->Add(Clip(1.0f), 0.0f).Add(raised, 1.0f);
  Animator& a = Single(tree, true);
  a.SetFloat("runBlend", 0.25f);
  Step();
  // Three quarters of the rest height 2 and one quarter of the raised 6 give 1.5 + 1.5 = 3.
  EXPECT_NEAR(body->transform().LocalPosition().y, 3.0f, kTolerance);
}

// Poses that no time changes (one key per channel) are still written every frame and follow the
// state, the blend parameter and a new rest pose taken by Rebind.
TEST_F(AnimatorPoseTest, PoseWithoutMotionInTimeFollowsStateBlendAndRestPose) {
  body->transform().SetLocalPosition(Vector3(0, 2, 0));
  auto raised = Clip(1.0f);
  raised->PositionKey("Body", 0.0f, Vector3(0, 6, 0));
  auto tree = std::make_shared<BlendTree1D>("runBlend");
  tree->Add(Clip(1.0f), 0.0f).Add(raised, 1.0f);
  AnimatorControllerBuilder b;
  b.AddFloat("runBlend").AddTrigger("next");
  b.AddState("Hold", ArmAt(1.0f)).Loop();
  b.AddState("Other", ArmAt(2.0f)).Loop();
  b.AddState("Mixed", tree).Loop();
  b.AddTransition("Hold", "Other").WhenTrigger("next");
  b.AddTransition("Other", "Hold").WhenTrigger("next");
  Animator& a = AddAnimator(Build(b));
  // Its onUpdate hook runs before the animation phase of the same frame, so what it moves can be
  // put back within that frame.
  Probe& probe = root->AddComponent<Probe>();
  const auto armX = [this] { return arm->transform().LocalPosition().x; };

  Step(2);
  EXPECT_FLOAT_EQ(armX(), 1.0f);
  // The animator's own pose has not changed here. If it skipped the write for that reason, the arm
  // would stay at 7.
  probe.onUpdate = [this] { arm->transform().SetLocalPosition(Vector3(7, 0, 0)); };
  Step();
  EXPECT_FLOAT_EQ(armX(), 1.0f) << "moved by other code, put back";
  probe.onUpdate = nullptr;
  a.SetTrigger("next");
  Step();
  EXPECT_FLOAT_EQ(armX(), 2.0f);
  a.SetTrigger("next");
  Step();
  EXPECT_FLOAT_EQ(armX(), 1.0f);

  // From here the pose depends on a parameter while still having no motion in time. The body is at
  // 2 + (6 - 2) x blend, so 3 at 0.25 and 4 at 0.5.
  a.Play("Mixed");
  a.SetFloat("runBlend", 0.25f);
  Step();
  EXPECT_NEAR(body->transform().LocalPosition().y, 3.0f, kTolerance);
  a.SetFloat("runBlend", 0.5f);
  Step();
  EXPECT_NEAR(body->transform().LocalPosition().y, 4.0f, kTolerance);
  a.Rebind();  // the rest pose is now the body at 4
  Step();
  // With rest now at 4, half of it and half of 6 make 5. The old rest value of 2 would still give
  // 4.
  EXPECT_NEAR(body->transform().LocalPosition().y, 5.0f, kTolerance);
}

// ---------------------------------------------------------------------------------------------
// Cross-fades

TEST_F(AnimatorPoseTest, CrossFadeMixesBothStatesOverItsDurationThenSettles) {
  body->transform().SetLocalScale(Vector3(1, 1, 1));
  // State A sets the arm and Body's scale, state B only the arm. The fade therefore mixes one
  // channel between two states and the other between a state and the rest value.
  auto from = ArmAt(0.0f);
  from->ScaleKey("Body", 0.0f, Vector3(3, 3, 3));  // the destination leaves Body's scale alone
  AnimatorControllerBuilder b;
  b.AddTrigger("go");
  // Only A records its calls, so the counts below are about A alone.
  b.AddState("A", from).Loop().Behaviour(RecordingBehaviour(&calls));
  b.AddState("B", ArmAt(10.0f)).Loop();
  b.AddTransition("A", "B").WhenTrigger("go").Duration(0.5f);
  Animator& a = AddAnimator(Build(b));
  Step();
  ASSERT_NEAR(body->transform().LocalScale().x, 3.0f, kTolerance);
  a.SetTrigger("go");

  Step();  // a quarter second into a half-second fade
  EXPECT_TRUE(a.IsInTransition());
  // The destination counts as the current state from the start of the fade, although both states
  // still shape the pose.
  EXPECT_EQ(StateName(a), "B");
  // Half the fade has passed, so the arm is midway between 0 and 10, and the scale below is midway
  // between 3 and its rest value of 1.
  EXPECT_NEAR(arm->transform().LocalPosition().x, 5.0f, kTolerance);
  EXPECT_NEAR(body->transform().LocalScale().x, 2.0f, kTolerance);
  EXPECT_EQ(calls.size(), 1u) << "the state faded out of has not been left yet";

  Step();
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_NEAR(arm->transform().LocalPosition().x, 10.0f, kTolerance);
  EXPECT_NEAR(body->transform().LocalScale().x, 1.0f, kTolerance) << "eased all the way to rest";
  // The exit callback of A comes when the fade ends, not when the transition starts. The first
  // entry is A being entered.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].what + " " + calls[1].state, "exit A");
}

TEST_F(AnimatorPoseTest, CrossFadeCallFadesFromTheCurrentState) {
  AnimatorControllerBuilder b;
  b.AddState("A", ArmAt(0.0f)).Loop();
  b.AddState("B", ArmAt(8.0f)).Loop();
  Animator& a = AddAnimator(Build(b));
  Step();
  // Starts a fade without any transition in the controller. After one frame a quarter of it is
  // done, so the arm is at 8 x 0.25 = 2.
  a.CrossFade("B", 1.0f);
  Step();
  EXPECT_NEAR(arm->transform().LocalPosition().x, 2.0f, kTolerance);
  EXPECT_TRUE(a.IsInTransition());
  // Takes effect inside the call: the fade is gone before another frame runs.
  a.Play("A");
  EXPECT_FALSE(a.IsInTransition()) << "Play drops the fade";
}

// While a fade runs, the transitions of its destination are not taken. The trigger is kept, not
// lost, and works in the frame after the fade.
TEST_F(AnimatorPoseTest, TriggerSetDuringACrossFadeWaitsForTheFadeToEnd) {
  AnimatorControllerBuilder b;
  b.AddTrigger("go").AddTrigger("next");
  b.AddState("A", ArmAt(0.0f)).Loop();
  b.AddState("B", ArmAt(10.0f)).Loop();
  b.AddState("C", ArmAt(20.0f)).Loop();
  b.AddTransition("A", "B").WhenTrigger("go").Duration(0.5f);
  b.AddTransition("B", "C").WhenTrigger("next");
  Animator& a = AddAnimator(Build(b));
  Step();
  a.SetTrigger("go");
  Step();
  a.SetTrigger("next");
  // The fade reaches its 0.5 s here, but "next" is still left alone. B is shown unmixed for this
  // one frame.
  Step();  // the fade ends in this frame
  EXPECT_EQ(StateName(a), "B");
  EXPECT_TRUE(a.IsTriggerSet("next"));
  EXPECT_NEAR(arm->transform().LocalPosition().x, 10.0f, kTolerance);
  // First frame that starts without a fade, so B to C is taken now, and at once as it has no
  // duration.
  Step();
  EXPECT_EQ(StateName(a), "C");
}

// ---------------------------------------------------------------------------------------------
// Layers

TEST_F(AnimatorPoseTest, HigherLayerOverridesTheChannelsItAnimatesByItsWeight) {
  // The base layer animates both positions and the upper layer the arm's position and scale. That
  // covers a channel on both layers, one on the upper only and one on the base only.
  auto base = ArmAt(0.0f);
  base->PositionKey("Body", 0.0f, Vector3(4, 0, 0));
  auto wave = ArmAt(10.0f);
  wave->ScaleKey("Body/Arm", 0.0f, Vector3(3, 3, 3));
  AnimatorControllerBuilder b;
  // The second argument is the weight an animator starts with until SetLayerWeight changes it.
  const int upper = b.AddLayer("Upper", 0.25f);
  b.AddState("Base", base).Loop();
  b.AddState("Wave", wave, upper).Loop();
  Animator& a = AddAnimator(Build(b));
  Step();
  EXPECT_EQ(a.GetLayerWeight(upper), 0.25f);
  // The arm is at 0 on the base and 10 above, mixed at a quarter: 2.5.
  EXPECT_NEAR(arm->transform().LocalPosition().x, 2.5f, kTolerance) << "the layer's default weight";
  for (const float weight : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(weight);
    a.SetLayerWeight(upper, weight);
    Step();
    EXPECT_NEAR(arm->transform().LocalPosition().x, 10.0f * weight, kTolerance);
    // The base has no key for the arm's scale, so the upper layer mixes with the rest scale of 1.
    // At weight 0.5 that gives 1 + 2 x 0.5 = 2.
    EXPECT_NEAR(arm->transform().LocalScale().x, 1.0f + 2.0f * weight, kTolerance);
    // The upper layer has no key for Body, so its weight must not matter here.
    EXPECT_NEAR(body->transform().LocalPosition().x, 4.0f, kTolerance);
  }
  a.SetLayerWeight(0, 0.0f);
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f) << "the base layer always plays at full weight";
}

// ---------------------------------------------------------------------------------------------
// Targets

TEST_F(AnimatorPoseTest, MissingTargetWarnsOnceAndTheOthersStillAnimate) {
  auto clip = Clip(1.0f);
  clip->PositionKey("Body/Missing", 0.0f, Vector3(1, 1, 1)).PositionKey("Body", 0.0f, Vector3(0, 3, 0));
  Single(clip, true);
  // Several frames, to show that the warning does not come back each frame.
  Step(4);
  // The total is checked as well as the text, so a warning about anything else would fail too.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Body/Missing'"), 1);
  ExpectNear(body->transform().LocalPosition(), Vector3(0, 3, 0));
}

TEST_F(AnimatorPoseTest, RebindFindsTargetsAddedLater) {
  auto clip = Clip(1.0f);
  clip->PositionKey("Body/Hat", 0.0f, Vector3(0, 1, 0));
  Animator& a = Single(clip, true);
  Step();
  // The animator looked for its targets before this child existed, and it does not look again by
  // itself. The next frame therefore leaves the hat where it is.
  GameObject& hat = body->CreateChild("Hat");
  Step();
  ExpectNear(hat.transform().LocalPosition(), Vector3(0, 0, 0));
  // Looks the targets up again; the following frame writes to the hat.
  a.Rebind();
  Step();
  ExpectNear(hat.transform().LocalPosition(), Vector3(0, 1, 0));
}

TEST_F(AnimatorPoseTest, DestroyedTargetIsSkipped) {
  auto clip = Clip(1.0f);
  clip->PositionKey("Body/Arm", 0.0f, Vector3(0, 1, 0)).PositionKey("Body", 0.0f, Vector3(2, 0, 0));
  Single(clip, true);
  Step();
  // From here on the test reads only body, since the arm it animated is gone. The clip still has a
  // key for it in every frame that follows.
  scene().Destroy(*arm);
  Step(2);
  ExpectNear(body->transform().LocalPosition(), Vector3(2, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Culling

// Unseen, a culled animator leaves its bones where they were but plays on, events included;
// shown again, its first pose is the one it would have written anyway. An animator that always
// animates writes unseen too (its bones may move what matters, as a spring's pad does).
TEST_F(AnimatorPoseTest, UnseenACulledAnimatorPlaysOnWithoutWritingItsPose) {
  auto clip = Clip(1.0f);
  clip->PositionKey("Body", 0.0f, Vector3(0, 0, 0)).PositionKey("Body", 1.0f, Vector3(4, 0, 0));
  clip->Event(0.5f, "half");
  recorder->Listen({"half"});
  Animator& culled = Single(clip);
  culled.SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
  GameObject& other = scene().CreateObject("Other");
  GameObject& otherBody = other.CreateChild("Body");
  // Both animators run the same controller, and each writes to the Body child of its own object.
  // They differ only in their culling mode.
  Animator& always = AddAnimator(*culled.Controller(), &other);

  Step();  // shown: both at 0.25
  ExpectNear(body->transform().LocalPosition(), {1, 0, 0});
  // This applies to the engine and so to both animators.
  Screen::Of(engine).SetShown(false);
  // The time passes 0.5 s while nothing is shown, so the event is due in this stretch. Body stays
  // at x = 1 for the culled animator and moves to 4 x 0.75 = 3 for the other.
  Step(2);  // unseen: 0.75
  ExpectNear(body->transform().LocalPosition(), {1, 0, 0});
  ExpectNear(otherBody.transform().LocalPosition(), {3, 0, 0});
  EXPECT_EQ(recorder->Names(), std::vector<std::string>{"half"});
  EXPECT_NEAR(culled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, kTolerance);
  Screen::Of(engine).SetShown(true);
  Step();  // shown again: 1.0
  // The body goes from 1 straight to 4, the place for the current time, and does not resume from
  // where it was left.
  ExpectNear(body->transform().LocalPosition(), {4, 0, 0});
  ExpectNear(otherBody.transform().LocalPosition(), {4, 0, 0});
  // No mode was set on this one, so this is also the default.
  EXPECT_EQ(always.CullingMode(), AnimatorCullingMode::AlwaysAnimate);
}

}  // namespace
}  // namespace engine::testing::anim
