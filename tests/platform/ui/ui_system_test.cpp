#include "platform/ui/ui_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Runs a change in the frame's update, between the input phase's pass and the render phase's.
class UpdateHook final : public Component {
 public:
  std::function<void()> change;
  void Update() override {
    if (change) change();
    change = nullptr;
  }
};

// The passes over an interface that stands still lay nothing out, and a change made between two
// frames, or between the two passes of one frame, is laid out by the next pass: once, and with
// the result a full layout would give. The steps run in order, each on what the one before left.
class UiSystemPassTest : public UiTest {
 protected:
  UiSystemPassTest()
      : canvas(MakeCanvas()),
        panel(Element(canvas, "panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}})),
        item(Element(panel, "item", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}})),
        hook(scene().CreateObject("hook").AddComponent<UpdateHook>()),
        ui(UiSystem::Of(engine)) {}

  static Vector2 At(const RectTransform& rect) { return Vector2(rect.transform().Position()); }

  Canvas& canvas;
  RectTransform& panel;
  RectTransform& item;
  UpdateHook& hook;
  const UiSystem& ui;
};

TEST_F(UiSystemPassTest, ChangesAreLaidOutByTheNextPassAndStillFramesLayOutNothing) {
  GameObject& holder = scene().CreateObject("holder");
  Image& image = item.gameObject().AddComponent<Image>();
  Button& button = item.gameObject().AddComponent<Button>();
  button.transition = Button::Transition::SpriteSwap;
  button.spriteState.disabledSprite = "off";
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  Step(2);

  enum When { kBetweenFrames, kInTheUpdate };
  struct Case {
    const char* name;
    When when;
    std::function<void()> change;
    bool walks;
    uint64_t laidOut;  // elements laid out by the frame's two passes together
    std::function<void()> check;
  };
  const Case cases[] = {
      {"nothing changed", kBetweenFrames, [] {}, false, 0, [&] { EXPECT_EQ(At(item), Vector2(195, 195)); }},
      // The same size in canvas units: only the canvas is placed again, at its new scale.
      {"the screen doubled in the update", kInTheUpdate, [&] { screen.SetSize(2160, 3840); }, false, 1,
       [&] { EXPECT_EQ(At(item), Vector2(390, 390)); }},
      {"the canvas scaled elsewhere", kBetweenFrames,
       [&] {
         canvas.transform().SetLocalScale({1, 1, 1});
       },
       false, 1, [&] { EXPECT_EQ(canvas.transform().LocalScale(), Vector3(2, 2, 2)); }},
      {"the canvas turned elsewhere in the update", kInTheUpdate,
       [&] {
         canvas.transform().SetLocalEulerAngles({0, 0, 90});
       },
       false, 1, [&] { EXPECT_EQ(At(item), Vector2(390, 390)); }},
      // Placed in the screen's frame all the same, whatever the object above it does.
      {"the canvas put below a plain object", kBetweenFrames,
       [&] { canvas.transform().SetParent(&holder.transform()); }, true, 3,
       [&] { EXPECT_EQ(At(item), Vector2(390, 390)); }},
      {"the object above the canvas moved and scaled", kInTheUpdate,
       [&] {
         holder.transform().SetLocalPosition({100, 50, 0});
         holder.transform().SetLocalScale({4, 4, 4});
       },
       false, 1,
       [&] {
         EXPECT_EQ(Vector2(canvas.transform().Position()), Vector2(1080, 1920));
         EXPECT_EQ(At(item), Vector2(390, 390));
       }},
      // A canvas half the size in units, each four pixels wide.
      {"the reference resolution halved", kBetweenFrames,
       [&] {
         canvas.referenceResolution = {540, 960};
       },
       true, 3, [&] { EXPECT_EQ(At(item), Vector2(780, 780)); }},
      {"the screen halved in the update", kInTheUpdate, [&] { screen.SetSize(1080, 1920); }, false, 1,
       [&] { EXPECT_EQ(At(item), Vector2(390, 390)); }},
      {"the match moved on a wider screen", kBetweenFrames,
       [&] {
         screen.SetSize(2160, 1920);
         canvas.matchWidthOrHeight = 1;
       },
       true, 3, [&] { EXPECT_EQ(canvas.ScaleFactor(), 2.0f); }},
      {"an element moved elsewhere in the update", kInTheUpdate,
       [&] { item.transform().SetLocalPosition(item.transform().LocalPosition() + Vector3(0, 10, 0)); },
       false, 1, [&] { EXPECT_EQ(item.AnchoredPosition(), Vector2(-5, 5)); }},
      {"a group above a button switched off in the update", kInTheUpdate, [&] { group.interactable = false; },
       false, 0, [&] { EXPECT_EQ(image.overrideSprite, "off"); }},
      {"that group disabled", kBetweenFrames, [&] { group.SetEnabled(false); }, false, 0,
       [&] { EXPECT_EQ(image.overrideSprite, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t walks = ui.LayoutWalks();
    const uint64_t laidOut = ui.ElementsLaidOut();
    if (c.when == kBetweenFrames) {
      c.change();
    } else {
      hook.change = c.change;
    }
    Step();
    EXPECT_EQ(ui.LayoutWalks() - walks, c.walks ? 1u : 0u);
    EXPECT_EQ(ui.ElementsLaidOut() - laidOut, c.laidOut);
    c.check();
    // A frame with no change after it lays out no more.
    Step();
    EXPECT_EQ(ui.LayoutWalks() - walks, c.walks ? 1u : 0u);
    EXPECT_EQ(ui.ElementsLaidOut() - laidOut, c.laidOut);
    c.check();
  }
}

// Whether a canvas is a root is kept between passes; moving it below another canvas and back is
// seen at once.
TEST_F(UiSystemPassTest, ACanvasMovedBelowAnotherAndBackIsLaidOutAsWhatItIsNow) {
  Canvas& other = CreateCanvas(scene(), "other");
  RectTransform& label = Element(other, "label", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}});
  Step();
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&canvas, &other));

  other.transform().SetParent(&panel.transform());
  EXPECT_FALSE(other.IsRootCanvas());
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&canvas));
  RectTransform& otherRect = *other.rectTransform();
  otherRect.SetAnchors({0, 0}, {0, 0});
  otherRect.SetPivot({0, 0});
  otherRect.SetAnchoredPosition({0, 0});
  otherRect.SetSizeDelta({100, 100});
  Step();
  // An element of the panel now: its label sits 10 units in from the panel's corner.
  EXPECT_EQ(At(label), Vector2(10, 10));

  other.transform().SetParent(nullptr);
  EXPECT_TRUE(other.IsRootCanvas());
  Step();
  EXPECT_THAT(ui.RootCanvases(), ElementsAre(&canvas, &other));
  EXPECT_EQ(Vector2(other.transform().Position()), Vector2(540, 960));
  EXPECT_EQ(At(label), Vector2(10, 10));
}

}  // namespace
}  // namespace engine::testing
