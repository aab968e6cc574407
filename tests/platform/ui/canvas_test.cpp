/*
 * Checks how a canvas turns screen pixels into its own units and keeps itself spread over the
 * screen. A scale factor comes from the ratios of screen size to reference size, the canvas size
 * is the screen divided by that factor, and points convert around the screen centre. World space
 * is measured in pixels, so the factor also becomes the canvas's local scale. The last tests cover
 * nesting, where the outer canvas sets the scale, and the order in which canvases are listed.
 */
#include "platform/ui/canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/render_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

using CanvasTest = UiTest;

// ---------------------------------------------------------------------------------------------
// Scale factor

TEST_F(CanvasTest, ScaleFactorBlendsTheWidthAndHeightRatiosInLogSpace) {
  // `match` weighs the two ratios: 0 takes the width's, 1 the height's, and values between blend
  // them as powers.
  struct Case {
    const char* name;
    Vector2 reference;
    Vector2 screen;
    float match;
    double expected;
  };
  // Expected values straight from the ratios: w^(1-m) * h^m.
  const auto blend = [](double w, double h, double m) { return std::pow(w, 1 - m) * std::pow(h, m); };
  // For the taller phone halfway, the ratios are 1 and 2340/1920 = 1.21875, so the blend is the
  // square root of 1.21875, about 1.104. Half as wide and twice as tall gives 0.5^0.5 * 2^0.5 = 1,
  // where a plain average would give 1.25. A reference side of 0 has no usable ratio and yields 1.
  const Case cases[] = {
      {"reference screen", {1080, 1920}, {1080, 1920}, 0, 1},
      {"twice the reference follows the width", {1080, 1920}, {2160, 3840}, 0, 2},
      {"twice the reference follows the height", {1080, 1920}, {2160, 3840}, 1, 2},
      {"a taller phone, width", {1080, 1920}, {1080, 2340}, 0, 1},
      {"a taller phone, height", {1080, 1920}, {1080, 2340}, 1, 2340.0 / 1920},
      {"a taller phone, halfway", {1080, 1920}, {1080, 2340}, 0.5f, blend(1, 2340.0 / 1920, 0.5)},
      {"a quarter of the way", {1080, 1920}, {1440, 2000}, 0.25f, blend(1440.0 / 1080, 2000.0 / 1920, 0.25)},
      {"half as wide and twice as tall, halfway, keeps 1", {1080, 1920}, {540, 3840}, 0.5f, 1},
      {"a smaller screen", {1080, 1920}, {720, 1280}, 0.5f, 2.0 / 3},
      {"match above 1 counts as 1", {1080, 1920}, {1080, 2340}, 3, 2340.0 / 1920},
      {"match below 0 counts as 0", {1080, 1920}, {1000, 2340}, -1, 1000.0 / 1080},
      {"a landscape reference", {1920, 1080}, {2560, 1440}, 0.5f, 4.0 / 3},
      {"no reference size", {0, 1920}, {2160, 3840}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas& canvas = MakeCanvas(c.screen);
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    // The tolerance grows with the expected value, since the blend goes through floating-point
    // powers. No step is needed after changing the settings.
    EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5 * c.expected);
  }
}

TEST_F(CanvasTest, ScaleFactorIsExactAtTheEndsOfTheMatch) {
  Canvas& canvas = MakeCanvas({2160, 3840});
  canvas.matchWidthOrHeight = 0;
  // Compared without a tolerance: rounding in a logarithm or power must not leave a factor of 2
  // slightly off at either end.
  EXPECT_EQ(canvas.ScaleFactor(), 2.0f);
  canvas.matchWidthOrHeight = 1;
  EXPECT_EQ(canvas.ScaleFactor(), 2.0f);
}

TEST_F(CanvasTest, ScreenSizeComesFromTheEnginesScreenUnlessOverridden) {
  Canvas& canvas = MakeCanvas({1080, 1920});
  screen.SetSize(2160, 3840);
  EXPECT_EQ(canvas.ScreenSize(), Vector2(2160, 3840));
  EXPECT_EQ(canvas.ScaleFactor(), 2.0f);
  // An override on the canvas wins over the engine's screen: 540/1080 is 0.5. Clearing it brings
  // back the screen set above, not the one the canvas was made with.
  canvas.SetScreenSize({540, 960});
  EXPECT_EQ(canvas.ScaleFactor(), 0.5f);
  canvas.ClearScreenSize();
  EXPECT_EQ(canvas.ScreenSize(), Vector2(2160, 3840));
}

// ---------------------------------------------------------------------------------------------
// Canvas space

TEST_F(CanvasTest, CanvasCoversTheScreenWithWorldSpaceInPixels) {
  for (Vector2 pixels : {Vector2(1080, 1920), Vector2(2160, 3840), Vector2(1170, 2532)}) {
    SCOPED_TRACE(::testing::Message() << pixels.x << " x " << pixels.y);
    Canvas& canvas = MakeCanvas(pixels);
    const float s = canvas.ScaleFactor();
    // At 1170 x 2532 with the width ruling, s is 1170/1080, about 1.083, which leaves a canvas of
    // 1080 by about 2337 units.
    ExpectVec2Near(canvas.Size(), pixels / s);
    ExpectRectNear(canvas.rectTransform()->ScreenRect(), {0, 0, pixels.x, pixels.y});
    // The canvas's pivot is its centre, so its world position is half the screen in pixels.
    EXPECT_EQ(canvas.transform().Position(), Vector3(pixels * 0.5f, 0));
    EXPECT_EQ(canvas.transform().LocalScale(), Vector3(s));
  }
}

TEST_F(CanvasTest, CanvasTakesBackItsPoseAndRectWhateverTheyWereSetTo) {
  Canvas& canvas = MakeCanvas({2160, 3840});
  RectTransform& rect = *canvas.rectTransform();
  // These four changes touch position, rotation, pivot and size. Reading the rect puts them all
  // back without a frame in between.
  canvas.transform().SetLocalPosition({5, 5, 5});
  canvas.transform().SetLocalEulerAngles({0, 0, 30});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({10, 10});
  ExpectRectNear(rect.ScreenRect(), {0, 0, 2160, 3840});
  // The lower-left corner at (-540, -960) shows that the pivot is back at the centre and the size
  // back at 1080 x 1920.
  ExpectRectNear(rect.Rect(), {-540, -960, 1080, 1920});
}

TEST_F(CanvasTest, CanvasUnderAnotherObjectStillCoversTheScreen) {
  GameObject& holder = scene().CreateObject("holder");
  holder.transform().SetLocalPosition({100, -50, 3});
  // The offset and the uneven scale of the holder must both be cancelled in the canvas's local
  // pose, or it would miss the screen's edges.
  holder.transform().SetLocalScale({2, 4, 1});
  screen.SetSize(2160, 3840);
  GameObject& object = scene().CreateObject("canvas", &holder.transform());
  Canvas& canvas = object.AddComponent<Canvas>();
  ExpectRectNear(canvas.rectTransform()->ScreenRect(), {0, 0, 2160, 3840});
}

TEST_F(CanvasTest, AnElementParentedUnderANewCanvasWithItsWorldPoseKeptStaysPut) {
  screen.SetSize(2160, 3840);
  Canvas& canvas = CreateCanvas(scene(), "canvas");
  GameObject& label = scene().CreateObject("label");
  label.transform().SetPosition({300, 400, 0});
  RectTransform& rect = label.AddComponent<RectTransform>();
  // No frame in between: the canvas must be in place from the start.
  label.transform().SetParent(&canvas.transform());
  EXPECT_EQ(rect.ScreenPosition(), Vector2(300, 400));
  // The canvas scales by 2, so the label takes a local scale of 0.5 to keep its size in the world.
  EXPECT_EQ(label.transform().LocalScale(), Vector3(0.5f));
  // The distance to the screen centre in pixels, halved into canvas units: (-780, -1520) / 2 =
  // (-390, -760).
  ExpectVec2Near(rect.AnchoredPosition(), (Vector2(300, 400) - Vector2(1080, 1920)) / 2.0f);
}

TEST_F(CanvasTest, AwakeAddsTheRectTransformItNeeds) {
  GameObject& object = scene().CreateObject("bare");
  EXPECT_EQ(object.GetComponent<RectTransform>(), nullptr);
  Canvas& canvas = object.AddComponent<Canvas>();
  EXPECT_NE(canvas.rectTransform(), nullptr);
  // Exactly one is added, not one per lookup.
  EXPECT_EQ(object.GetComponents<RectTransform>().size(), 1u);
}

TEST_F(CanvasTest, ScreenAndCanvasPointsConvertThroughTheCentre) {
  struct Case {
    Vector2 screen;
    Vector2 pixel;
    Vector2 canvasPoint;
  };
  const Case cases[] = {
      {{1080, 1920}, {540, 960}, {0, 0}},
      {{1080, 1920}, {0, 0}, {-540, -960}},
      {{2160, 3840}, {1080, 1920}, {0, 0}},
      {{2160, 3840}, {1180, 1920}, {50, 0}},  // 100 pixels right of the centre at scale 2
      {{2160, 3840}, {1080, 1820}, {0, -50}},
      {{2160, 3840}, {2160, 3840}, {540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pixel.x << ", " << c.pixel.y);
    Canvas& canvas = MakeCanvas(c.screen);
    // A point is its pixel distance from the screen centre divided by the scale. For (1080, 1820)
    // on the doubled screen that is (0, -100) / 2 = (0, -50).
    ExpectVec2Near(canvas.ScreenToCanvasPoint(c.pixel), c.canvasPoint);
    ExpectVec2Near(canvas.CanvasToScreenPoint(c.canvasPoint), c.pixel);
  }
  Canvas& canvas = MakeCanvas({2160, 3840});
  // Lengths are only scaled, with no shift to the centre.
  EXPECT_EQ(canvas.PixelsToUnits(100), 50);
  EXPECT_EQ(canvas.UnitsToPixels(50), 100);
}

TEST_F(CanvasTest, NestedCanvasReportsItsRootsScale) {
  Canvas& root = MakeCanvas({2160, 3840});
  RectTransform& panel = Element(root, "panel");
  Canvas& inner = panel.gameObject().AddComponent<Canvas>();
  // Used by a root canvas, this reference would give 2160/100 = 21.6. A nested one ignores it and
  // reports the outer factor of 2.
  inner.referenceResolution = {100, 100};
  EXPECT_FALSE(inner.IsRootCanvas());
  EXPECT_TRUE(root.IsRootCanvas());
  EXPECT_EQ(&inner.RootCanvas(), &root);
  EXPECT_EQ(inner.ScaleFactor(), 2.0f);
  // Laid out as an element of the outer canvas, not over the whole screen.
  ExpectRectNear(panel.ScreenRect(), {980, 1820, 200, 200});
}

TEST_F(CanvasTest, TheInterfaceFindsItsCanvasesInTheRenderWorld) {
  const auto listed = [&] {
    const auto canvases = RenderWorld::Of(engine).Canvases();
    // Copied into a vector of pointers, so the matcher can compare it element by element.
    return std::vector<Canvas*>(canvases.begin(), canvases.end());
  };
  Canvas& first = MakeCanvas({1080, 1920}, "first");
  Canvas& second = CreateCanvas(scene(), "second");
  Canvas& nested = Element(second, "panel").gameObject().AddComponent<Canvas>();
  Canvas& third = CreateCanvas(scene(), "third");
  EXPECT_THAT(listed(), ElementsAre(&first, &second, &nested, &third));
  const UiSystem& ui = UiSystem::Of(engine);
  // The nested canvas is in the render world's list but is no root, so it is left out here.
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&first, &second, &third));

  // Sorting order first, creation order between equals.
  first.sortingOrder = 1;
  third.sortingOrder = -1;
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&third, &second, &first));
  first.sortingOrder = third.sortingOrder = 0;

  first.SetEnabled(false);
  // Takes the nested canvas out as well, since it sits below the deactivated object.
  second.gameObject().SetActive(false);
  EXPECT_THAT(listed(), ElementsAre(&third));
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&third));
  // Switched back on in the other order, second before first. The list still follows creation
  // order, not the order of enabling.
  second.gameObject().SetActive(true);
  first.SetEnabled(true);
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&first, &second, &third));

  // The nested canvas goes with its parent, so two remain after the step.
  scene().Destroy(second.gameObject());
  Step();
  EXPECT_THAT(listed(), ElementsAre(&first, &third));
}

}  // namespace
}  // namespace engine::testing
