// The drop-down menu: its slides, what a toggle does mid-slide, and closing on a press outside.

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_fixture.h"
#include "widgets/auto_menu_close_behaviour.h"
#include "widgets/collapsable_menu_behaviour.h"

namespace {

using Velmora::Widgets::AutoMenuCloseBehaviour;
using Velmora::Widgets::CollapsableMenuBehaviour;

class Menu : public engine::testing::UiTest {
 protected:
  // A 300 x 400 panel at the top-right of the screen, under a mask of its own width.
  Menu() {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& maskRect = Element(canvas, "mask", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 10}});
    panel = &Element(maskRect, "panel", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 400}});
    group = &panel->gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    menu = &scene().CreateObject("menu").AddComponent<CollapsableMenuBehaviour>();
    menu->menu = panel;
    menu->mask = &maskRect;
    menu->gameObject().AddComponent<AutoMenuCloseBehaviour>();
    mask = &maskRect;
  }
  float PanelY() const { return panel->transform().LocalPosition().y; }
  void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

  engine::RectTransform* panel = nullptr;
  engine::RectTransform* mask = nullptr;
  engine::CanvasGroup* group = nullptr;
  CollapsableMenuBehaviour* menu = nullptr;
};

TEST_F(Menu, JumpsHiddenOneFrameAfterStartAndTheMaskTakesItsHeight) {
  const float authored = PanelY();
  Step();  // start: the routine waits a frame
  EXPECT_FLOAT_EQ(PanelY(), authored);
  Step();
  EXPECT_FLOAT_EQ(PanelY(), 400);
  EXPECT_FLOAT_EQ(mask->Rect().height, 400);
  EXPECT_FLOAT_EQ(mask->Rect().width, 300);
  ASSERT_EQ(menu->actions.size(), 1u);
}

TEST_F(Menu, OpenSlidesDownThenCountsAsOpenAndCloseCountsAtOnce) {
  Step(2);
  int opened = 0, closed = 0;
  menu->onOpen.Add([&] { ++opened; });
  menu->onClose.Add([&] { ++closed; });
  menu->OpenMenu();
  Seconds(0.1f);
  EXPECT_TRUE(menu->animating);
  EXPECT_FALSE(menu->opened);
  EXPECT_EQ(opened, 0);
  Seconds(0.2f);
  EXPECT_TRUE(menu->opened);
  EXPECT_FALSE(menu->animating);
  EXPECT_EQ(opened, 1);
  EXPECT_NEAR(PanelY(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  menu->CloseMenu();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(menu->opened);
  EXPECT_FALSE(menu->enabled());
  Seconds(0.3f);
  EXPECT_NEAR(PanelY(), 400, 1e-3f);
  EXPECT_FALSE(menu->animating);
  EXPECT_FLOAT_EQ(group->alpha, 1);  // closing fades to 1 as well
}

TEST_F(Menu, AToggleMidSlideIsIgnoredButDirectCallsAreNot) {
  Step(2);
  menu->ToggleMenu();
  EXPECT_TRUE(menu->opened);  // a toggle counts as open from the start of the slide
  Seconds(0.1f);
  menu->ToggleMenu();
  EXPECT_TRUE(menu->opened);
  Seconds(0.2f);
  EXPECT_NEAR(PanelY(), 0, 1e-3f);

  menu->ToggleMenu();  // closes
  Seconds(0.1f);
  menu->OpenMenu();  // not ignored: the panel heads back down
  Seconds(0.3f);
  EXPECT_TRUE(menu->opened);
  EXPECT_NEAR(PanelY(), 0, 1e-3f);
}

TEST_F(Menu, APressOutsideTheOpenPanelClosesItAndOneInsideDoesNot) {
  Step(2);
  menu->OpenMenu();
  Seconds(0.3f);
  ASSERT_TRUE(menu->opened);
  const engine::UiRect on = panel->ScreenRect();
  pointer.PressAt(on.x + on.width / 2, on.y + on.height / 2);
  Step();
  EXPECT_TRUE(menu->opened);
  pointer.Release();
  Step();
  pointer.PressAt(100, 100);
  Step();
  EXPECT_FALSE(menu->opened);
  EXPECT_TRUE(menu->animating);
}

}  // namespace
