// The screen fade: how long it runs, what it leaves behind, and a screen that starts covered.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/ui_fixture.h"
#include "widgets/fade_manager_behaviour.h"

namespace {

using Velmora::Managers::FadeManagerBehaviour;

// Holds the channel, the cover image and the count of completions that the tests read. Make must
// run first, since image is null until then.
class Fade : public engine::testing::UiTest {
 protected:
  static constexpr float kStep = 0.0625f;  // binary-exact, so frame sums land on the keys

  FadeManagerBehaviour& Make(bool startFaded, float lastKey = 0.5f) {
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& root = scene().CreateObject("fade", &canvas.transform());
    root.SetActive(false);  // built as a template would be, then woken
    auto& fade = root.AddComponent<FadeManagerBehaviour>();
    fade.transition = engine::AnimationCurve::Linear(0, 0, lastKey, 1);
    fade.startFaded = startFaded;
    fade.fadeCompleted = &completed;
    engine::RectTransform& cover = Element(root, "cover");
    image = &cover.gameObject().AddComponent<engine::Image>();
    // Disabled before its object wakes, the component has no fade running when a test begins. A
    // screen that starts covered still shows progress 1 before any frame is stepped.
    fade.SetEnabled(false);
    root.SetActive(true);
    // Added after waking, so raised counts only completions from the test's own fades.
    completed.AddListener([this] { ++raised; });
    return fade;
  }
  // The fallback of -1 lies outside the 0 to 1 progress range, so a property that was never
  // written cannot pass for a cleared one.
  float Progress() const { return image->materialProperties.GetFloat("_Progress", -1); }
  void Frames(int n) { engine.StepFrames(n, kStep); }

  engine::SignalChannel completed;
  engine::Image* image = nullptr;
  int raised = 0;
};

TEST_F(Fade, AFadeInRunsItsCurveAtTheTimeScaleAndStaysCovering) {
  FadeManagerBehaviour& fade = Make(false);
  EXPECT_EQ(image->material, "fade");
  EXPECT_FALSE(image->gameObject().activeSelf());
  fade.timeScale = 2;
  fade.StartFade(true);
  EXPECT_TRUE(image->gameObject().activeSelf());
  Frames(1);
  // At time scale 2 a 0.0625 s frame moves 0.125 s along the 0.5 s curve, a quarter of the way;
  // the whole fade therefore takes four frames.
  EXPECT_FLOAT_EQ(Progress(), 0.25f);
  Frames(2);  // 0.1875 s of game time: not yet
  EXPECT_EQ(raised, 0);
  Frames(1);  // 0.25 s
  EXPECT_EQ(raised, 1);
  EXPECT_FLOAT_EQ(Progress(), 1);
  EXPECT_FALSE(fade.enabled());
  EXPECT_TRUE(image->gameObject().activeSelf());
}

TEST_F(Fade, AFadeOutClearsAndHidesTheImage) {
  FadeManagerBehaviour& fade = Make(false, 0.25f);
  fade.StartFade(false);
  Frames(1);
  // A fade out plays the curve inverted: one frame is a quarter of 0.25 s, so progress is 1 -
  // 0.25.
  EXPECT_FLOAT_EQ(Progress(), 0.75f);
  Frames(3);
  EXPECT_FLOAT_EQ(Progress(), 0);
  EXPECT_FALSE(image->gameObject().activeSelf());
  // Only a fade in raises the completed channel; a fade out ends silently.
  EXPECT_EQ(raised, 0);
}

TEST_F(Fade, WithGameTimeStoppedAFadeEndsInItsFirstFrame) {
  FadeManagerBehaviour& fade = Make(false);
  // Starting the curve at 0.2 tells the two ends apart: the fade finishes with the value at time
  // zero, not with the last key's 1.
  fade.transition = engine::AnimationCurve::Linear(0, 0.2f, 0.5f, 1);
  engine.SetTimeScale(0);
  fade.StartFade(true);
  Frames(1);
  EXPECT_EQ(raised, 1);
  EXPECT_FLOAT_EQ(Progress(), 0.2f);
}

TEST_F(Fade, AScreenStartedCoveredAnswersTheFirstFadeInNextFrameWithoutAnimating) {
  FadeManagerBehaviour& fade = Make(true);
  EXPECT_FLOAT_EQ(Progress(), 1);
  EXPECT_TRUE(image->gameObject().activeSelf());
  // The covered start is used up by this one call, which reports completion on the next frame; the
  // second StartFade runs the curve, 0.0625 / 0.5 = 0.125 after a frame.
  fade.StartFade(true);
  EXPECT_EQ(raised, 0);
  Frames(1);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(fade.enabled());
  fade.StartFade(true);  // now it animates
  Frames(1);
  EXPECT_FLOAT_EQ(Progress(), 0.125f);
  EXPECT_EQ(raised, 1);
}

TEST_F(Fade, DestroyingTheFadeClearsTheProgress) {
  FadeManagerBehaviour& fade = Make(true);
  // Only the component is destroyed. The image sits on a child object, so it can still be read
  // after the frame that follows.
  scene().Destroy(fade);
  Frames(1);
  EXPECT_FLOAT_EQ(Progress(), 0);
}

TEST(AnimationCurve, HoldsItsEndsAndFollowsItsSlopes) {
  const engine::AnimationCurve line = engine::AnimationCurve::Linear(0, 0, 2, 1);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(line.Evaluate(3), 1);
  const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow out of the first key
  // A curve with no keys evaluates to 0 instead of failing.
  EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(1), 0);
  // The keys are given as time then value, latest first. Reading 1 at time 0 and a last key time
  // of 1 shows that they are put in time order.
  const engine::AnimationCurve unsorted({{1, 5, 0, 0}, {0, 1, 0, 0}});
  EXPECT_FLOAT_EQ(unsorted.LastKeyTime(), 1);
  EXPECT_FLOAT_EQ(unsorted.Evaluate(0), 1);
}

}  // namespace
