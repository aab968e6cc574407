// The spring pad template and its controller asset: timing of the shoot and reset motions, the
// dropped stale triggers, and the ending-spring list registration.

#include "scene/spring_pad.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/gizmos.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace {

// One simulated frame. Events are noticed only between steps, so the timing checks below allow an
// error of one step.
constexpr float kStep = 0.02f;
// Handed to the pad's build function and read back from the root's layer.
constexpr int kLayer = 12;

class SpringPad : public ::testing::Test {
 protected:
  // Builds one pad from a template and puts it in the scene. The listeners are added before the
  // first step, so the counters miss no event. Call it once before using root, as a second call
  // would point root at a new pad while both pads feed the same counters.
  SpringBehaviour& Pad(bool ending = false) {
    engine::Template t("spring", [&](engine::GameObject& go) {
      go.transform().SetPosition({0, kSpringPadStandHeight, 5});
      BuildSpringPad(go, kLayer, ending, &endingSprings);
    });
    root = &engine.GetScene().Instantiate(t);
    SpringBehaviour& s = *root->GetComponent<SpringBehaviour>();
    s.springAnimationCallback->onApexCallback.Add([this] { ++apexes; });
    s.springAnimationCallback->onResetCallback.Add([this] { ++resets; });
    return s;
  }
  // Reads the state playing now; a trigger just set shows here only after the engine has stepped.
  bool InState(const char* name) {
    return root->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().IsName(name);
  }
  // Frames stepped until the pad plays `name`.
  int FramesUntilState(const char* name, int limit = 200) {
    // Returns 0 if the state is already playing, and the limit if it is not reached, so a pad that
    // hangs fails the caller's check instead of looping forever.
    int n = 0;
    while (!InState(name) && n < limit) {
      engine.Step(kStep);
      ++n;
    }
    return n;
  }
  // Takes the counter by reference because the callbacks change it during Step; a copy would keep
  // its old value and run to the limit.
  int FramesUntil(const int& counter, int target, int limit = 200) {
    int n = 0;
    while (counter < target && n < limit) {
      engine.Step(kStep);
      ++n;
    }
    return n;
  }

  // Declared before the engine and so destroyed after it: pads still in the scene hold this list's
  // address and may leave it as they go.
  engine::ObjectList endingSprings{"ending springs"};
  engine::Engine engine;
  engine::GameObject* root = nullptr;
  int apexes = 0;
  int resets = 0;
};

TEST(SpringPadController, BuildsWithoutErrors) {
  EXPECT_NE(MakeSpringPadAnimatorController(), nullptr);
}

TEST_F(SpringPad, BuildsTheTriggerPadAndAnimator) {
  SpringBehaviour& s = Pad();
  EXPECT_EQ(root->layer(), kLayer);
  auto* box = root->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  // The object's origin stands at kSpringPadStandHeight, so the trigger box has to reach down
  // exactly that far to touch the ground.
  EXPECT_NEAR(box->Bounds().Min().y, 0, 1e-5f);  // the volume's bottom on the ground
  ASSERT_TRUE(s.padTransform);
  EXPECT_EQ(s.padTransform->Name(), "Pad");
  // The pad object itself keeps unit scale; the renderer is searched for in its children too.
  EXPECT_EQ(s.padTransform->transform().LocalScale(), engine::Vector3One);
  EXPECT_NE(s.padTransform->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(s.springAnimator.Get(), root->GetComponent<engine::Animator>());
  EXPECT_EQ(s.springAnimationCallback.Get(), root->GetComponent<SpringAnimationCallback>());
}

TEST_F(SpringPad, ApexComesAboutASixthOfASecondAfterTheReleaseAtTheTopOfTheRise) {
  SpringBehaviour& s = Pad();
  engine.StepFrames(3, kStep);
  // Read after a few frames, so it is the height the running pad holds, not merely the one it was
  // built with.
  const float restY = s.padTransform->transform().LocalPosition().y;
  s.ReleaseSpring();
  const int frames = FramesUntil(apexes, 1);
  EXPECT_EQ(apexes, 1);
  // Frames are whole steps: an apex due after a sixth of a second, about 0.167, is seen at 0.16 or
  // 0.18, both within one step.
  EXPECT_NEAR(frames * kStep, kSpringPadApexSeconds, kStep + 1e-4f);
  engine.Step(kStep);
  EXPECT_NEAR(s.padTransform->transform().LocalPosition().y, restY + kSpringPadRise, 1e-4f);
}

TEST_F(SpringPad, ResetMotionEndsWithTheResetDoneEventBackAtRest) {
  SpringBehaviour& s = Pad();
  engine.StepFrames(3, kStep);
  const float restY = s.padTransform->transform().LocalPosition().y;
  s.ReleaseSpring();
  FramesUntil(apexes, 1);
  // The spring itself schedules the reset, resetDelay after the throw.
  const int waited = FramesUntilState("reset");
  // The count starts on the frame of the apex event, so resetDelay is measured from the throw and
  // not from the release.
  EXPECT_NEAR(waited * kStep, s.resetDelay, kStep + 1e-4f);
  const int frames = FramesUntil(resets, 1);
  EXPECT_EQ(resets, 1);
  // Counted from the frame the reset state was first seen, so this is the length of the motion
  // alone.
  EXPECT_NEAR(frames * kStep, kSpringPadResetSeconds, kStep + 1e-4f);
  EXPECT_NEAR(s.padTransform->transform().LocalPosition().y, restY, 1e-4f);
  // The height is already back on the event's own frame; the change of state is checked one frame
  // later.
  engine.Step(kStep);
  EXPECT_TRUE(InState("rest"));
}

TEST_F(SpringPad, SecondShootDuringTheCycleIsDroppedNotReplayedAfterTheReset) {
  SpringBehaviour& s = Pad();
  engine.StepFrames(3, kStep);
  s.ReleaseSpring();
  FramesUntil(apexes, 1);
  s.ReleaseSpring();  // a second tap while shooting
  FramesUntilState("reset");
  engine.StepFrames(3, kStep);
  s.ReleaseSpring();  // and one during the reset motion
  FramesUntil(resets, 1);
  // 30 frames are 0.6 seconds, well beyond the sixth of a second a shoot needs to reach its apex.
  // A trigger kept back during the cycle would have fired by now and made the count 2.
  engine.StepFrames(30, kStep);
  EXPECT_EQ(apexes, 1);
  EXPECT_TRUE(InState("rest"));
}

TEST_F(SpringPad, ShootRightAfterTheResetDoneEventIsAnswered) {
  SpringBehaviour& s = Pad();
  engine.StepFrames(3, kStep);
  s.ReleaseSpring();
  FramesUntil(apexes, 1);
  FramesUntil(resets, 1);
  s.ReleaseSpring();  // in the very next frame's updates
  // The counter still stands at 1 from the first shoot, so the target is 2. Together with the test
  // before, this fixes the moment from which the pad listens again: the reset event.
  FramesUntil(apexes, 2);
  EXPECT_EQ(apexes, 2);
}

TEST_F(SpringPad, ResetAtRestPlaysTheResetMotionAndItsEvent) {
  Pad();
  engine.StepFrames(3, kStep);
  // No shoot comes first, so the reset motion must also be reachable straight from rest.
  root->GetComponent<SpringBehaviour>()->ResetSpring();
  FramesUntil(resets, 1);
  EXPECT_EQ(resets, 1);
}

TEST_F(SpringPad, EndingSpringJoinsTheListWhenBuiltAndLeavesWhenDestroyed) {
  Pad(/*ending=*/true);
  // No frame has run yet: the pad joins the list while it is being instantiated.
  EXPECT_EQ(endingSprings.Count(), 1);
  EXPECT_TRUE(endingSprings.Contains(root));
  engine.GetScene().Destroy(*root);
  // The list is read after a frame has passed, by when the destroyed pad must have left it.
  engine.Step(kStep);
  EXPECT_EQ(endingSprings.Count(), 0);
}

TEST_F(SpringPad, PlainSpringStaysOutOfTheListEvenAfterItsReset) {
  SpringBehaviour& s = Pad(/*ending=*/false);
  EXPECT_EQ(endingSprings.Count(), 0);
  EXPECT_FALSE(s.IsEndingSpring);
  // A reset puts a spring back into its list: rivals must never take a
  // mid-track pad behind them for an ending spring.
  engine.StepFrames(3, kStep);
  s.ResetSpring();
  FramesUntil(resets, 1);
  // Without a reset that really ran, the empty list below would prove nothing.
  ASSERT_EQ(resets, 1);
  EXPECT_EQ(endingSprings.Count(), 0);
}

TEST_F(SpringPad, TutorialPadHasItsArrow) {
  engine::SignalChannel entered;
  engine::Template t("tutorial spring",
                     [&](engine::GameObject& go) { BuildTutorialSpringPad(go, kLayer, &entered); });
  engine::GameObject& go = engine.GetScene().Instantiate(t);
  auto* s = go.GetComponent<TutorialSpringBehaviour>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->playerEnteredSpringEvent, &entered);
  ASSERT_TRUE(s->TutorialArrow);
  // Hidden until the launch tutorial points it out; then a sprite that bobs over the pad.
  engine::GameObject& arrow = *s->TutorialArrow;
  EXPECT_FALSE(arrow.activeSelf());
  const auto* sprite = arrow.GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite, "arrow_down");
  arrow.SetActive(true);
  // Starting limits far outside the arrow's range, so the first sample replaces both. Over 60
  // frames, one second, the arrow must travel more than 0.2 in its local y.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 60; ++i) {
    engine.Step(1.0f / 60);
    low = std::min(low, arrow.transform().LocalPosition().y);
    high = std::max(high, arrow.transform().LocalPosition().y);
  }
  EXPECT_GT(high - low, 0.2f);
  EXPECT_GT(low, -0.5f) << "over the pad";
}

TEST_F(SpringPad, ItsCatchingVolumeShowsOnlyWhenThePadIsSelected) {
  Pad();
  engine::Gizmos& gizmos = engine::Gizmos::Of(engine);
  gizmos.Collect();
  EXPECT_TRUE(gizmos.Cubes().empty());  // the game's own overlay selects nothing

  gizmos.SetSelected(root);
  gizmos.Collect();
  ASSERT_EQ(gizmos.Cubes().size(), 1u);
  const engine::Bounds volume = root->GetComponent<engine::BoxCollider>()->Bounds();
  const engine::Matrix4& box = gizmos.Cubes()[0].toWorld;
  // The gizmo's cube is a unit cube about its own origin, so these two opposite corners, carried
  // to the world, span the drawn box.
  for (const engine::Vector3 corner :
       {engine::Vector3(-0.5f, -0.5f, -0.5f), engine::Vector3(0.5f, 0.5f, 0.5f)}) {
    const engine::Vector3 at = engine::TransformPoint(box, corner);
    EXPECT_TRUE(volume.Contains(at)) << at.x << " " << at.y << " " << at.z;
  }
  // Lying inside the volume would also hold for a box drawn too small; the far corner must meet
  // the volume's own.
  EXPECT_NEAR(engine::Distance(engine::TransformPoint(box, {0.5f, 0.5f, 0.5f}), volume.Max()), 0, 1e-4f);
  EXPECT_GT(gizmos.Cubes()[0].color.a, 0);
}

}  // namespace
