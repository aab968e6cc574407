#include "camera/ui_screen_from_world_target.h"

#include <gtest/gtest.h>

#include <string>

#include "camera_helpers_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace camera_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A 1000 x 500 screen seen by a camera at the origin looking along +z with a
// 90 degree field of view (tan 45 = 1, aspect 2): a point at depth d and
// height h sits 250 * h / d pixels above the centre, and a point x to the
// side 250 * x / d pixels right of it.
class ScreenAnchorTest : public CameraHelpersTest {
 protected:
  static constexpr Vector2 kScreen{1000, 500};

  ScreenAnchorTest() {
    mainCamera = &MainCamera({0, 0, 0});
    mainCamera->fieldOfView = 90;
    mainCamera->SetPixelSize(1000, 500);
    canvas.SetScreenSize(kScreen);
    SetScaleFactor(1);
  }

  // With the width followed, the factor is the screen width over the reference width.
  void SetScaleFactor(float factor) {
    canvas.matchWidthOrHeight = 0;
    canvas.referenceResolution = kScreen / factor;
  }

  // A centre-anchored element directly below the canvas.
  UIScreenFromWorldTarget& Element(engine::GameObject& parent) {
    engine::RectTransform& rect = engine::CreateUiObject(parent, "label");
    return rect.gameObject().AddComponent<UIScreenFromWorldTarget>();
  }
  UIScreenFromWorldTarget& Element() { return Element(canvas.gameObject()); }

  engine::GameObject& Target(Vector3 position) {
    engine::GameObject& target = scene().CreateObject("target");
    target.transform().SetPosition(position);
    return target;
  }

  static Vector2 Anchored(const UIScreenFromWorldTarget& element) {
    return element.gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition();
  }

  engine::Canvas& canvas = engine::CreateCanvas(scene(), "canvas");
  engine::Camera* mainCamera = nullptr;
};

struct AnchorCase {
  const char* name;
  friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }
  Vector3 target;
  Vector3 worldOffset;
  Vector3 screenOffset;
  float scaleFactor;
  Vector2 anchored;  // expected, by hand from the numbers above
};

class ScreenAnchorCases : public ScreenAnchorTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(ScreenAnchorCases, AnchorsTheElementOverTheTarget) {
  const AnchorCase& c = GetParam();
  SetScaleFactor(c.scaleFactor);
  ASSERT_FLOAT_EQ(canvas.ScaleFactor(), c.scaleFactor);
  UIScreenFromWorldTarget& element = Element();
  element.SetTargetObject(&Target(c.target));
  element.worldOffset = c.worldOffset;
  element.screenOffset = c.screenOffset;
  Frames(1);
  ExpectNear(Anchored(element), c.anchored);
  // And on the screen the element's pivot sits that far from the centre, in pixels.
  const Vector2 pivot = element.gameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
  ExpectNear(pivot, kScreen * 0.5f + c.anchored * c.scaleFactor, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenAnchorCases,
    ::testing::Values(AnchorCase{"AtTheCentre", {0, 0, 10}, {}, {}, 1, {0, 0}},
                      AnchorCase{"AtTheCentreScaled", {0, 0, 10}, {}, {}, 2, {0, 0}},
                      AnchorCase{"HundredPixelsRight", {4, 0, 10}, {}, {}, 1, {100, 0}},
                      AnchorCase{"HundredPixelsRightScaledByTwo", {4, 0, 10}, {}, {}, 2, {50, 0}},
                      AnchorCase{"WorldOffsetLiftsIt", {0, 0, 10}, {0, 2, 0}, {}, 1, {0, 50}},
                      AnchorCase{"ScreenOffsetInCanvasUnitsZUnused", {0, 0, 10}, {}, {7, -3, 99}, 2, {7, -3}},
                      // Depth 20 after the offset: -50 and -25 pixels, halved, then shifted.
                      AnchorCase{"EverythingAtOnce", {-4, -2, 10}, {0, 0, 10}, {1, 2, 0}, 2, {-24, -10.5f}}),
    [](const ::testing::TestParamInfo<AnchorCase>& p) { return std::string(p.param.name); });

// The centre is the camera's image centre: a canvas that reports another
// screen size does not move the origin of the anchored position.
TEST_F(ScreenAnchorTest, MeasuresFromTheCentreOfTheCamerasImage) {
  canvas.SetScreenSize({2000, 1000});
  canvas.referenceResolution = {1000, 500};
  UIScreenFromWorldTarget& element = Element();
  element.SetTargetObject(&Target({4, 0, 10}));
  Frames(1);
  ExpectNear(Anchored(element), {50, 0});
}

TEST_F(ScreenAnchorTest, WithoutATargetTheElementStaysWhereItIs) {
  UIScreenFromWorldTarget& element = Element();
  element.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({12, 34});
  Frames(2);
  ExpectNear(Anchored(element), {12, 34});

  element.SetTargetTransform(&Target({4, 0, 10}).transform());  // the target can come at any time
  Frames(1);
  ExpectNear(Anchored(element), {100, 0});
}

TEST_F(ScreenAnchorTest, RetargetingMovesTheElementAndClearingLeavesItInPlace) {
  UIScreenFromWorldTarget& element = Element();
  engine::GameObject& right = Target({4, 0, 10});
  engine::GameObject& up = Target({0, 4, 10});
  element.SetTargetObject(&right);
  Frames(1);
  ExpectNear(Anchored(element), {100, 0});

  element.SetTargetTransform(&up.transform());
  Frames(1);
  ExpectNear(Anchored(element), {0, 100});

  element.SetTargetObject(nullptr);
  EXPECT_TRUE(element.target.IsMissing());
  up.transform().SetPosition({0, -4, 10});
  Frames(1);
  ExpectNear(Anchored(element), {0, 100});
}

TEST_F(ScreenAnchorTest, FollowsATargetMovedEarlierInTheSameFrame) {
  UIScreenFromWorldTarget& element = Element();
  engine::GameObject& target = Target({0, 0, 10});
  auto& mover = target.AddComponent<MoveInUpdate>();
  element.SetTargetObject(&target);
  Frames(1);
  mover.to = {-4, 0, 10};
  mover.armed = true;
  Frames(1);
  ExpectNear(Anchored(element), {-100, 0});
}

TEST_F(ScreenAnchorTest, ADestroyedTargetLeavesTheElementWhereItWas) {
  UIScreenFromWorldTarget& element = Element();
  engine::GameObject& target = Target({4, 0, 10});
  element.SetTargetObject(&target);
  Frames(1);
  scene().Destroy(target);
  Frames(2);
  EXPECT_TRUE(element.target.IsMissing());
  ExpectNear(Anchored(element), {100, 0});
}

TEST_F(ScreenAnchorTest, AnElementOutsideAnyCanvasIsNotMoved) {
  engine::GameObject& loose = scene().CreateObject("loose");
  UIScreenFromWorldTarget& element = Element(loose);
  element.SetTargetObject(&Target({4, 0, 10}));
  Frames(2);
  ExpectNear(Anchored(element), {0, 0});
}

TEST_F(ScreenAnchorTest, WithoutAMainCameraTheElementIsNotMoved) {
  mainCamera->gameObject().SetTag("Untagged");
  UIScreenFromWorldTarget& element = Element();
  element.SetTargetObject(&Target({4, 0, 10}));
  Frames(2);
  ExpectNear(Anchored(element), {0, 0});
}

TEST_F(ScreenAnchorTest, ACameraDestroyedAfterTheFirstFrameLeavesTheElementInPlace) {
  UIScreenFromWorldTarget& element = Element();
  engine::GameObject& target = Target({4, 0, 10});
  element.SetTargetObject(&target);
  Frames(1);
  scene().Destroy(mainCamera->gameObject());
  Frames(1);
  target.transform().SetPosition({0, 0, 10});
  Frames(1);
  ExpectNear(Anchored(element), {100, 0});
}

}  // namespace
}  // namespace camera_test
