/*
 * Checks how anchors, pivot, anchored position and size delta place an element inside its parent,
 * and how that stays in step with the Transform underneath. Anchors are fractions of the parent's
 * rect, the size delta is added to the span between them, and the anchored position is where the
 * pivot lies relative to the anchors. Changes run both ways: new layout values move the Transform,
 * and moves made on the Transform are read back as a new anchored position. Reads through the
 * RectTransform are current at once, while the Transform read directly catches up in the layout
 * pass of a step. One test also counts how often that pass walks the whole tree.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using RectTransformTest = UiTest;

// ---------------------------------------------------------------------------------------------
// Layout against the canvas

struct LayoutCase {
  const char* name;
  // The values are, in order, lower anchor, upper anchor, pivot, anchored position and size delta;
  // `{}` keeps the defaults, a centred 100 x 100 rect.
  Layout layout;
  UiRect expected;  // on the 1080 x 1920 reference screen, canvas units = pixels
};

// Expected rectangles worked out by hand from the edges of the 1080 x 1920 canvas.
const LayoutCase kLayoutCases[] = {
    {"centred point anchors", {}, {490, 910, 100, 100}},
    {"lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}}, {10, 20, 200, 50}},
    {"upper-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 50}}, {870, 1850, 200, 50}},
    {"pivot at the lower-left of centred anchors",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}},
     {540, 960, 100, 100}},
    {"full stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
    {"stretch with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}}, {20, 50, 1040, 1820}},
    {"stretch with insets, pivot at a corner",
     {{0, 0}, {1, 1}, {0, 0}, {20, 50}, {-40, -100}},
     {20, 50, 1040, 1820}},
    {"top bar stretched across", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 280}}, {0, 1640, 1080, 280}},
    {"middle half, moved up",
     {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 40}},
     {270, 950, 540, 40}},
    {"larger than its anchors",
     {{0.25f, 0.25f}, {0.75f, 0.75f}, {1, 0}, {0, 0}, {60, 20}},
     {210, 480, 600, 980}},
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectOnTheCanvas) {
  // The same layout on a screen twice the reference: every pixel value doubles.
  for (float scale : {1.0f, 2.0f}) {
    // Tracing "larger than its anchors": the anchors span 540 x 960 and the size delta makes it
    // 600 x 980. The pivot (1, 0) sits at that corner of the anchor span, (810, 480), so the left
    // edge is at 810 - 600 = 210 and the lower one at 480.
    for (const LayoutCase& c : kLayoutCases) {
      SCOPED_TRACE(::testing::Message() << c.name << " at scale " << scale);
      Canvas& canvas = MakeCanvas(Vector2(1080, 1920) * scale);
      // An assertion that ends the test, as with a wrong scale every comparison below would fail
      // for the same reason.
      ASSERT_EQ(canvas.ScaleFactor(), scale);
      RectTransform& rect = Element(canvas, "element", c.layout);

      const UiRect e = c.expected;
      ExpectRectNear(rect.ScreenRect(), {e.x * scale, e.y * scale, e.width * scale, e.height * scale});
      // Size stays in canvas units, so it is not multiplied by the scale, unlike the screen
      // rectangle.
      ExpectVec2Near(rect.Size(), e.Size());
      // In its own space the rect has the pivot at the origin.
      const Vector2 p = c.layout.pivot;
      ExpectRectNear(rect.Rect(), {-p.x * e.width, -p.y * e.height, e.width, e.height});
      // The pivot sits where the pivot fraction of the rect is.
      ExpectVec2Near(rect.ScreenPosition(), (e.Min() + p * e.Size()) * scale);
      // The offsets are the corners measured from their anchors, in canvas units.
      const Vector2 canvasSize(1080, 1920);
      // For the top bar the lower-left corner (0, 1640) is measured from the anchor at (0, 1920),
      // which gives (0, -280). Its upper-right corner lies on its anchor and gives (0, 0).
      ExpectVec2Near(rect.OffsetMin(), e.Min() - c.layout.anchorMin * canvasSize);
      ExpectVec2Near(rect.OffsetMax(), e.Max() - c.layout.anchorMax * canvasSize);
    }
  }
}

TEST_F(RectTransformTest, WorldCornersGoClockwiseFromTheLowerLeft) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = Element(canvas, "e", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}});
  const auto corners = rect.WorldCorners();
  // Lower-left, upper-left, upper-right, lower-right: x runs from 10 to 10 + 200, y from 20 to 20
  // + 50.
  EXPECT_EQ(corners[0], Vector3(10, 20, 0));
  EXPECT_EQ(corners[1], Vector3(10, 70, 0));
  EXPECT_EQ(corners[2], Vector3(210, 70, 0));
  EXPECT_EQ(corners[3], Vector3(210, 20, 0));
}

TEST_F(RectTransformTest, NestedRectsLayOutInsideTheirParents) {
  Canvas& canvas = MakeCanvas({2160, 3840});
  // A 400 x 300 panel whose lower-left corner is 200 left and 150 below the centre.
  RectTransform& panel =
      Element(canvas, "panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-200, -150}, {400, 300}});
  // Stretched over the panel, 10 in from each edge.
  RectTransform& inset = Element(panel, "inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The two offsets pull the corners in by 10 each, which together shows up as a size delta of
  // (-20, -20).
  inset.SetOffsetMin({10, 10});
  inset.SetOffsetMax({-10, -10});
  // Hung from the inset's upper-right corner.
  RectTransform& badge = Element(inset, "badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});

  // Canvas units: panel (340, 810)-(740, 1110), inset (350, 820)-(730, 1100); pixels are twice.
  ExpectRectNear(panel.ScreenRect(), {680, 1620, 800, 600});
  ExpectRectNear(inset.ScreenRect(), {700, 1640, 760, 560});
  // The badge's upper-right corner sits on the inset's, (730, 1100) in units. Less 50 each way and
  // doubled, its lower-left corner is at (1360, 2100) pixels.
  ExpectRectNear(badge.ScreenRect(), {1360, 2100, 100, 100});
  ExpectVec2Near(inset.Size(), {380, 280});
  ExpectVec2Near(inset.SizeDelta(), {-20, -20});
}

TEST_F(RectTransformTest, ElementWithoutAParentRectHasItsSizeDeltaAtItsParentsOrigin) {
  GameObject& plain = scene().CreateObject("plain");
  plain.transform().SetLocalPosition({30, 40, 0});
  RectTransform& rect = CreateUiObject(plain, "free");
  // Stretching has nothing to stretch over without a parent rect, so the size delta alone gives
  // the size.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({80, 60});
  rect.SetAnchoredPosition({5, 5});
  EXPECT_EQ(rect.ParentRect(), nullptr);
  EXPECT_EQ(rect.GetCanvas(), nullptr);
  ExpectVec2Near(rect.Size(), {80, 60});
  // The pivot lands at the parent's origin plus the anchored position, (35, 45). Half the size
  // taken off puts the lower-left corner at (-5, 15).
  ExpectRectNear(rect.ScreenRect(), {30 + 5 - 40, 40 + 5 - 30, 80, 60});
}

// ---------------------------------------------------------------------------------------------
// Setting offsets and sizes

TEST_F(RectTransformTest, SettingOneOffsetMovesOnlyThatCorner) {
  for (Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1, 0.25f)}) {
    SCOPED_TRACE(::testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
    Canvas& canvas = MakeCanvas();
    // Anchors that span part of the canvas, combined with off-centre pivots, force a setter to
    // change both the size delta and the anchored position to hold one corner still.
    RectTransform& rect = Element(canvas, "e", {{0.2f, 0.1f}, {0.6f, 0.3f}, pivot, {15, -25}, {30, 40}});
    const UiRect before = rect.ScreenRect();

    // The lower-left corner goes to 216 - 12 = 204 across and 192 + 7 = 199 up. The size changes
    // as well, so the pivot has to shift for the other corner to stay put.
    rect.SetOffsetMin({-12, 7});
    ExpectVec2Near(rect.OffsetMin(), {-12, 7});
    ExpectVec2Near(rect.ScreenRect().Max(), before.Max());
    ExpectVec2Near(rect.ScreenRect().Min(), Vector2(0.2f * 1080 - 12, 0.1f * 1920 + 7));

    const UiRect middle = rect.ScreenRect();
    // The other corner now, from 648 + 9 = 657 and 576 - 3 = 573, measured against the rect the
    // first call left.
    rect.SetOffsetMax({9, -3});
    ExpectVec2Near(rect.OffsetMax(), {9, -3});
    ExpectVec2Near(rect.ScreenRect().Min(), middle.Min());
    ExpectVec2Near(rect.ScreenRect().Max(), Vector2(0.6f * 1080 + 9, 0.3f * 1920 - 3));
  }
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsGivesThatSizeWhateverTheAnchors) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax;
  };
  const Case cases[] = {
      {"point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"stretched across", {0, 0}, {1, 1}},
      {"part of the width", {0.1f, 0.2f}, {0.4f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = Element(canvas, "e", {c.anchorMin, c.anchorMax, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    // The setter must take the anchor span off the wanted size. Stretched across 1080, the size
    // delta becomes 500 - 1080 = -580; with anchors from 0.1 to 0.4 the span is 324 and the delta
    // 176.
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 250);
    ExpectVec2Near(rect.Size(), {500, 250});
    EXPECT_EQ(rect.AnchorMin(), c.anchorMin);
    EXPECT_EQ(rect.AnchorMax(), c.anchorMax);
  }
}

TEST_F(RectTransformTest, ChangingThePivotMovesTheRectAroundAFixedAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = Element(canvas, "e");  // centred, 100 x 100
  rect.SetPivot({0, 0});
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(0, 0));
  // The pivot stays at the centre of the canvas while the rect moves: its lower-left corner goes
  // from (490, 910) to (540, 960).
  ExpectRectNear(rect.ScreenRect(), {540, 960, 100, 100});
}

// ---------------------------------------------------------------------------------------------
// Keeping the Transform in step

TEST_F(RectTransformTest, ChildrenFollowTheirParentsResizeAndKeepTheirAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = Element(canvas, "panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
  RectTransform& corner = Element(panel, "corner", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}});
  // Hung 5 in from the panel's upper-right corner at (200, 200).
  EXPECT_EQ(corner.ScreenPosition(), Vector2(195, 195));

  panel.SetSizeDelta({300, 250});
  // Read directly, the Transform catches up at the next layout pass...
  Step();
  // Reads the Transform itself, which would not be current without the step above: 300 - 5 and 250
  // - 5.
  EXPECT_EQ(Vector2(corner.transform().Position()), Vector2(295, 245));
  // ...and read through the RectTransform it is in step at once.
  panel.SetSizeDelta({400, 400});
  // No step this time. The parent's new size has to be worked in before the child's position is
  // returned.
  EXPECT_EQ(corner.ScreenPosition(), Vector2(395, 395));
  EXPECT_EQ(corner.AnchoredPosition(), Vector2(-5, -5));
}

TEST_F(RectTransformTest, ElementsFollowAScreenChange) {
  Canvas& canvas = MakeCanvas();
  RectTransform& badge = Element(canvas, "badge", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  screen.SetSize(2160, 3840);
  Step();
  // At scale 2 the 10 units of inset are 20 pixels.
  EXPECT_EQ(Vector2(badge.transform().Position()), Vector2(2160 - 20, 3840 - 20));
  screen.SetSize(1080, 2340);  // taller: the width still rules the scale
  Step();
  EXPECT_EQ(Vector2(badge.transform().Position()), Vector2(1080 - 10, 2340 - 10));
}

TEST_F(RectTransformTest, MovesOfTheTransformMadeElsewhereAreTakenUp) {
  Canvas& canvas = MakeCanvas({2160, 3840});
  RectTransform& panel = Element(canvas, "panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
  RectTransform& item = Element(panel, "item", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20}});

  // A tween sliding the local position: the anchored position follows.
  Vector3 local = item.transform().LocalPosition();
  // Local positions are in canvas units, so the move of 30 adds 30 to the anchored position
  // whatever the scale: -50 + 30 = -20.
  item.transform().SetLocalPosition({local.x, local.y + 30, local.z});
  EXPECT_EQ(item.AnchoredPosition(), Vector2(-50, -20));
  // And is kept from then on when the parent resizes.
  panel.SetSizeDelta({300, 300});
  EXPECT_EQ(item.AnchoredPosition(), Vector2(-50, -20));
  // In units the anchor is now at (300, 300), so the pivot is at (250, 280) before doubling.
  EXPECT_EQ(item.ScreenPosition(), Vector2(250, 280) * 2.0f);

  // A world position set in screen pixels.
  item.transform().SetPosition({300, 400, 0});
  EXPECT_EQ(item.ScreenPosition(), Vector2(300, 400));
  // (300, 400) pixels are (150, 200) units. Measured from the anchor at (300, 300), that is (-150,
  // -100).
  ExpectVec2Near(item.AnchoredPosition(), Vector2(150, 200) - Vector2(300, 300));
}

// The passes walk the whole tree only after a change that may move many elements, and take up
// every other change all the same. The steps run in order, each on what the one before left.
TEST_F(RectTransformTest, APassWalksTheTreeOnlyAfterAChangeThatCallsForIt) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = Element(canvas, "panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
  RectTransform& corner = Element(panel, "corner", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}});
  RectTransform& item = Element(panel, "item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
  // Hung from the middle of the canvas's upper edge, so a taller screen moves it: at 2160 x 4680
  // its pivot goes to (1080, 4680).
  RectTransform& top = Element(canvas, "top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {10, 10}});
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  Image& image = corner.gameObject().AddComponent<Image>();
  Button& button = corner.gameObject().AddComponent<Button>();
  button.transition = Button::Transition::SpriteSwap;
  button.spriteState.disabledSprite = "off";
  const UiSystem& ui = UiSystem::Of(engine);
  // Lets the passes called for by building the elements run first, so they do not count towards
  // the first case.
  Step(2);
  // Reads the Transform directly on purpose. Asking the RectTransform would bring the position up
  // to date by itself and hide whether the pass had done so.
  const auto at = [](const RectTransform& rect) { return Vector2(rect.transform().Position()); };

  struct Case {
    const char* name;
    std::function<void()> change;
    // Whether the step after the change walks the tree, and then exactly once.
    bool walks;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, false, [&] { EXPECT_EQ(at(corner), Vector2(195, 195)); }},
      {"the panel's size set to what it is",
       [&] {
         // Setting an equal value must not count as a change.
         panel.SetSizeDelta({200, 200});
       },
       false, [] {}},
      {"the panel resized",
       [&] {
         panel.SetSizeDelta({300, 250});
       },
       true, [&] { EXPECT_EQ(at(corner), Vector2(295, 245)); }},
      // The canvas keeps its size in canvas units: only its scale changes.
      {"the screen doubled", [&] { screen.SetSize(2160, 3840); }, false,
       [&] { EXPECT_EQ(at(corner), Vector2(590, 490)); }},
      {"the screen made taller", [&] { screen.SetSize(2160, 4680); }, true,
       [&] { EXPECT_EQ(at(top), Vector2(1080, 4680)); }},
      {"an element moved elsewhere",
       [&] { item.transform().SetLocalPosition(item.transform().LocalPosition() + Vector3(0, 30, 0)); },
       false, [&] { EXPECT_EQ(at(item), Vector2(300, 310)); }},
      // Taken up in the pass before: the item keeps its new anchored position as the panel grows.
      {"the panel resized after that move",
       [&] {
         // The item keeps its 30 units above the panel's centre, which moves from (150, 125) to
         // (200, 125). That gives (200, 155), or (400, 310) in pixels.
         panel.SetSizeDelta({400, 250});
       },
       true, [&] { EXPECT_EQ(at(item), Vector2(400, 310)); }},
      {"a group above a button switched off", [&] { group.interactable = false; }, false,
       [&] { EXPECT_EQ(image.overrideSprite, "off"); }},
      {"an element deactivated", [&] { item.gameObject().SetActive(false); }, true, [] {}},
      {"an element created",
       [&] {
         // Lower-left anchors in a panel at the screen's corner: (7, 8) units become (14, 16)
         // pixels at scale 2.
         Element(panel, "new", {{0, 0}, {0, 0}, {0, 0}, {7, 8}, {10, 10}});
       },
       true, [&] { EXPECT_EQ(Vector2(panel.transform().Find("new")->Position()), Vector2(14, 16)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the change, so a walk set off by the change itself would be counted too.
    const uint64_t walksBefore = ui.LayoutWalks();
    c.change();
    Step();
    EXPECT_EQ(ui.LayoutWalks() - walksBefore, c.walks ? 1u : 0u);
    c.check();
    // A frame with no change after it walks no more.
    Step();
    // Still measured from before the change: a second walk here would mean the first left
    // something marked as changed.
    EXPECT_EQ(ui.LayoutWalks() - walksBefore, c.walks ? 1u : 0u);
  }
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPositionAndRebasesTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& left = Element(canvas, "left", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {300, 0}});
  RectTransform& right = Element(canvas, "right", {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {300, 0}});
  RectTransform& item = Element(left, "item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
  // The left panel is 300 wide and as tall as the canvas, so its centre is (150, 960).
  ASSERT_EQ(item.ScreenPosition(), Vector2(150, 960));

  item.transform().SetParent(&right.transform());
  EXPECT_EQ(item.ParentRect(), &right);
  EXPECT_EQ(item.ScreenPosition(), Vector2(150, 960));
  // The right panel runs from x = 780 to 1080, so the item's anchor moves to its centre at 930 and
  // the anchored position becomes -780.
  EXPECT_EQ(item.AnchoredPosition(), Vector2(150 - 930, 0));

  // Reparenting with the local values kept keeps the local position too.
  const Vector3 localBefore = item.transform().LocalPosition();
  // Passing false keeps the local values instead of the world pose, so the item jumps on the
  // screen. Its local x of 150 - 1080 = -930 now counts from the left panel's pivot at (0, 960).
  item.transform().SetParent(&left.transform(), false);
  EXPECT_EQ(item.transform().LocalPosition(), localBefore);
  EXPECT_EQ(item.ScreenPosition(), Vector2(0, 960) + Vector2(localBefore));  // from left's pivot
}

TEST_F(RectTransformTest, TransformPositionSetBeforeTheRectTransformIsKept) {
  Canvas& canvas = MakeCanvas();
  GameObject& object = canvas.gameObject().CreateChild("placed");
  object.transform().SetLocalPosition({5, 6, 7});
  RectTransform& rect = object.AddComponent<RectTransform>();
  // With the default centred anchors the anchor point is the parent's pivot, so the local position
  // can be taken over unchanged.
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(5, 6));
  rect.SetAnchors({0, 0}, {0, 0});
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(5, 6));
  // New anchors keep the anchored position, so the object moves to 5 and 6 from the canvas's
  // lower-left corner. The z of 7 takes no part in the layout and stays.
  EXPECT_EQ(rect.transform().LocalPosition(), Vector3(-540 + 5, -960 + 6, 7));
}

TEST_F(RectTransformTest, RotationAndScaleOfTheTransformApplyToTheRect) {
  Canvas& canvas = MakeCanvas();
  RectTransform& bar = Element(canvas, "bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50}});
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  // Standing on end: 50 wide and 200 tall around the screen centre.
  ExpectRectNear(bar.ScreenRect(), {515, 860, 50, 200});
  // 80 above the centre is within the 100 the turned bar reaches upwards, while 80 to the side is
  // past its 25.
  EXPECT_TRUE(bar.ContainsScreenPoint({540, 960 + 80}));
  EXPECT_FALSE(bar.ContainsScreenPoint({540 + 80, 960}));

  bar.transform().SetLocalEulerAngles({0, 0, 0});
  bar.transform().SetLocalScale({2, 2, 1});
  // Scaling works around the pivot: 400 x 100 around (540, 960) starts at (340, 910).
  ExpectRectNear(bar.ScreenRect(), {340, 910, 400, 100});
}

// ---------------------------------------------------------------------------------------------
// Screen points

TEST_F(RectTransformTest, ContainsScreenPointIsHalfOpen) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = Element(canvas, "e", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 40}});
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The left and lower edges belong to the rect, the right edge at 150 and the upper one at 240 do
  // not. Two elements that share an edge thus do not both contain a point on it.
  const Case cases[] = {
      {{100, 200}, true},  {{125, 220}, true},  {{149.9f, 239.9f}, true},
      {{150, 220}, false}, {{125, 240}, false}, {{99.9f, 220}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(rect.ContainsScreenPoint(c.point), c.inside);
  }
}

TEST_F(RectTransformTest, ScreenPointsMapIntoTheElementsOwnSpace) {
  Canvas& canvas = MakeCanvas({2160, 3840});
  RectTransform& rect = Element(canvas, "e", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50}});
  Vector2 local;
  ASSERT_TRUE(rect.ScreenPointToLocalPoint({260, 300}, local));
  // The point maps to the rect's upper edge at y = 50, so the conversion is not limited to points
  // that ContainsScreenPoint accepts.
  ExpectVec2Near(local, {30, 50});  // pixels / 2 from the pivot at (200, 200) pixels

  // Turned edge-on to the screen there is no answer.
  rect.transform().SetLocalEulerAngles({0, 90, 0});
  // A marker value, so the check below can tell that a failed conversion leaves the output alone.
  local = {-1, -1};
  EXPECT_FALSE(rect.ScreenPointToLocalPoint({260, 300}, local));
  EXPECT_EQ(local, Vector2(-1, -1));
  // This is the pivot's own pixel, yet an element seen edge-on contains no screen point.
  EXPECT_FALSE(rect.ContainsScreenPoint({200, 200}));
}

}  // namespace
}  // namespace engine::testing
