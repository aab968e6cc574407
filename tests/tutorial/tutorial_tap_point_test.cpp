/*
 * Checks the hand that points at a place in the world and the scripted steps that go with it.
 * MakeTapPoint sets up a camera, a target, a clear hand image and two animations with matching
 * labels, then steps one frame so the component has started. ShowHand and HideHand are judged by
 * the hand's screen position and image alpha, while ContinueTutorial and SetLabel share an index
 * that only the former advances.
 */
#include "tutorial/tutorial_tap_point.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tutorial_fixture.h"

namespace {

class TutorialTapPointTest : public TutorialTest {
 protected:
  Velmora::TutorialTapPoint& MakeTapPoint() {
    engine::GameObject& eye = engine.GetScene().CreateObject("camera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.transform().SetPosition({0, 2, -10});
    // The expected position is computed with this camera, so the tap point has to project through
    // the same one.
    camera = &eye.AddComponent<engine::Camera>();
    target = &engine.GetScene().CreateObject("target");
    target->transform().SetPosition({1, 0, 5});

    engine::Canvas& canvas = engine::CreateCanvas(engine.GetScene(), "canvas");
    engine::RectTransform& hand = engine::CreateUiObject(canvas.gameObject(), "hand");
    image = &hand.gameObject().AddComponent<engine::Image>();
    // Starting clear makes the later alpha of 1 proof that the fade ran.
    image->color.a = 0;
    engine::RectTransform& text = engine::CreateUiObject(canvas.gameObject(), "label");
    auto& tap = canvas.gameObject().AddComponent<Velmora::TutorialTapPoint>();
    canvas.gameObject().AddComponent<engine::Animator>(controller.get());
    tap.tutorial_position = target;
    tap.pointer = &hand;
    tap.label = &text.gameObject().AddComponent<engine::Text>();
    tap.offset = {0, 40, 0};
    // These names must be states of the PanelController asset. Two entries in each list put index
    // 2 just past the end of both.
    tap.animations = {"TapTutorial", "MoveTutorial"};
    tap.labels = {"tap here", "now drag"};
    Frames(1);
    return tap;
  }
  engine::Camera* camera = nullptr;
  engine::GameObject* target = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(TutorialTapPointTest, ShowHandPlacesThePointerOnceOverThePointAndFadesItInAndOut) {
  Velmora::TutorialTapPoint& tap = MakeTapPoint();
  tap.ShowHand();
  const engine::Vector3 expected = camera->WorldToScreenPoint({1, 0, 5});
  const engine::Vector3 placed = tap.pointer->transform().Position();
  EXPECT_NEAR(placed.x, expected.x, 1e-3);
  // The offset of 40 set in MakeTapPoint is added after projection, in screen units, so it does
  // not shrink with the target's distance.
  EXPECT_NEAR(placed.y, expected.y + 40, 1e-3);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  // Placed once: the point moving away does not drag the pointer along.
  target->transform().SetPosition({-3, 0, 5});
  Frames(2);
  EXPECT_NEAR(tap.pointer->transform().Position().x, expected.x, 1e-3);
  tap.HideHand();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(TutorialTapPointTest, StepsGoThroughTheAnimationsOnceAndLabelsStayPastTheirEnd) {
  Velmora::TutorialTapPoint& tap = MakeTapPoint();
  engine::Animator& animator = *tap.gameObject().GetComponent<engine::Animator>();
  // SetLabel reads the entry at the current index, and ContinueTutorial plays that entry's
  // animation and then moves on. So the label comes first in each step: index 0 gives "tap here"
  // and TapTutorial, index 1 gives "now drag" and MoveTutorial.
  tap.SetLabel();
  EXPECT_EQ(tap.label->text, "tap here");
  tap.ContinueTutorial();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("TapTutorial"));
  tap.SetLabel();
  EXPECT_EQ(tap.label->text, "now drag");
  tap.ContinueTutorial();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("MoveTutorial"));
  EXPECT_EQ(tap.index, 2);
  // Used up: nothing more happens, and the label keeps the last text.
  tap.ContinueTutorial();
  tap.SetLabel();
  EXPECT_EQ(tap.index, 2);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("MoveTutorial"));
  EXPECT_EQ(tap.label->text, "now drag");
}

}  // namespace
