/*
 * Drives buttons with a simulated pointer and checks which callbacks ran and in what order. Listen
 * ties a button's three callbacks to a Tally, which keeps them as words in one string, so one
 * comparison covers both what happened and its order. Pointer calls only set up input; the next
 * engine step turns it into presses and releases, so a check on events follows a step. Some tables
 * run each case in an engine of its own, while other loops reuse the fixture's engine and must
 * clear or deactivate their canvas before the next round. The callbacks hold the Tally by
 * reference, so it has to outlive every event its button can still receive.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// What a button was told, in order: "down", "up", "click".
struct Tally {
  // Each word is added with a trailing space, so a full click reads "down up click " and expected
  // strings need that last space too.
  std::string events;
  int clicks() const {
    int n = 0;
    // The search resumes one character past the last match, so it moves on and ends at npos. In
    // "down up click down up click " it finds "click" at 8 and at 22 and returns 2.
    for (size_t at = events.find("click"); at != std::string::npos; at = events.find("click", at + 1))
      ++n;
    return n;
  }
};

// The helpers are public because the table lambdas and LoneButton call them from outside the
// class.
class ButtonTest : public UiTest {
 public:
  // A button with an image covering `area` (lower-left anchored, pixels on the reference screen).
  Button& MakeButton(GameObject& parent, std::string_view name, UiRect area, Tally& tally) {
    // With both anchors and the pivot at the lower-left corner, the anchored position is the
    // rect's lower-left corner and the size delta is its size. For kArea that gives position (100,
    // 100) and size (200, 100).
    RectTransform& rect = Element(parent, name, {{0, 0}, {0, 0}, {0, 0}, area.Min(), area.Size()});
    // The sprite takes the object's name, so a test can tell the normal sprite from one swapped
    // in.
    rect.gameObject().AddComponent<Image>().sprite = std::string(name);
    Button& button = rect.gameObject().AddComponent<Button>();
    Listen(button, tally);
    return button;
  }
  // Static, so that a button living in another engine can be hooked up without a fixture. The
  // tally is captured by reference and must stay alive as long as the button can fire.
  static void Listen(Button& button, Tally& tally) {
    button.onPointerDown.Add([&tally] { tally.events += "down "; });
    button.onPointerUp.Add([&tally] { tally.events += "up "; });
    button.onClick.Add([&tally] { tally.events += "click "; });
  }
  // A plain image covering `area`, with no button.
  Image& MakePanel(GameObject& parent, UiRect area) {
    // Added as the last child of `parent`, so it lies over the siblings made before it.
    RectTransform& rect = Element(parent, "panel", {{0, 0}, {0, 0}, {0, 0}, area.Min(), area.Size()});
    return rect.gameObject().AddComponent<Image>();
  }

  // The press and the release each get a frame of their own, so both have been handled by the time
  // this returns.
  void Tap(Vector2 at) {
    pointer.PressAt(at);
    Step();
    pointer.Release();
    Step();
  }
};

constexpr UiRect kArea{100, 100, 200, 100};  // (100, 100) to (300, 200)
// 50 pixels in from the left and lower edges of kArea, as long as the canvas has scale 1.
constexpr Vector2 kInside{150, 150};
// Beyond the upper right corner of kArea, where nothing lies unless a test puts something there.
constexpr Vector2 kOutside{500, 500};

// A canvas with one listened-to button over kArea, in an engine a test case makes for itself.
Button& LoneButton(Engine& engine, Tally& tally) {
  Canvas& canvas = CreateCanvas(engine.GetScene(), "canvas");
  RectTransform& rect = CreateUiObject(canvas.gameObject(), "button");
  // The same lower-left layout as MakeButton uses, so kArea, kInside and kOutside mean the same
  // thing in both kinds of test.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta(kArea.Size());
  rect.SetAnchoredPosition(kArea.Min());
  rect.gameObject().AddComponent<Image>();
  Button& button = rect.gameObject().AddComponent<Button>();
  ButtonTest::Listen(button, tally);
  return button;
}

// ---------------------------------------------------------------------------------------------
// Presses, releases and clicks

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksInTheReleaseFrame) {
  Canvas& canvas = MakeCanvas();
  Tally tally;
  Button& button = MakeButton(canvas.gameObject(), "play", kArea, tally);

  pointer.PressAt(kInside);
  Step();
  EXPECT_EQ(tally.events, "down ");
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(UiSystem::Of(engine).PressedButton(), &button);
  // Holding the pointer down for more frames must not repeat the press.
  Step(3);
  EXPECT_EQ(tally.events, "down ");
  pointer.Release();
  Step();
  // The release reports "up" before "click", both in the same frame.
  EXPECT_EQ(tally.events, "down up click ");
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(UiSystem::Of(engine).PressedButton(), nullptr);
}

TEST_F(ButtonTest, AClickNeedsPressAndReleaseOnTheSameButton) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing: pointer and engine
    // come in as arguments, which lets each case run in a fresh engine.
    void (*gesture)(Pointer&, Engine&);
    std::string events;
  };
  const Case cases[] = {
      {"released outside",
       [](Pointer& p, Engine& e) {
         p.PressAt(kInside);
         e.Step(kFrame);
         // Moved and released within one frame: the release counts where the pointer is by then,
         // outside, so the button hears "up" but no click.
         p.MoveTo(kOutside);
         p.Release();
         e.Step(kFrame);
       },
       "down up "},
      {"pressed outside, released inside",
       [](Pointer& p, Engine& e) {
         p.PressAt(kOutside);
         e.Step(kFrame);
         // The press hit no button, so the release over this one tells it nothing at all, not even
         // "up".
         p.MoveTo(kInside);
         p.Release();
         e.Step(kFrame);
       },
       ""},
      {"dragged out and back in",
       [](Pointer& p, Engine& e) {
         p.PressAt(kInside);
         e.Step(kFrame);
         p.MoveTo(kOutside);
         // This frame sees the held pointer outside the button. The press must survive it, since
         // only the place of the release decides on the click.
         e.Step(kFrame);
         p.MoveTo(kInside);
         p.Release();
         e.Step(kFrame);
       },
       "down up click "},
      {"pressed and released between two frames (the release is seen a frame later)",
       [](Pointer& p, Engine& e) {
         p.PressAt(kInside);
         // No frame lies between press and release, yet neither may be lost: the first step
         // reports "down", the second "up" and "click".
         p.Release();
         e.Step(kFrame);
         e.Step(kFrame);
       },
       "down up click "},
      {"a finger works as the mouse does",
       [](Pointer& p, Engine& e) {
         // The touch id is arbitrary, but EndTouch must name the same one.
         p.BeginTouch(4, kInside);
         e.Step(kFrame);
         p.EndTouch(4);
         e.Step(kFrame);
       },
       "down up click "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case keeps a held pointer or a remembered press from reaching the next
    // case.
    Engine fresh;
    Pointer& p = Pointer::Of(fresh);
    Tally tally;
    LoneButton(fresh, tally);
    c.gesture(p, fresh);
    EXPECT_EQ(tally.events, c.events);
  }
}

TEST_F(ButtonTest, AReleaseAndANewPressInOneFrameEndTheOldPressFirst) {
  Canvas& canvas = MakeCanvas();
  Tally first, second;
  MakeButton(canvas.gameObject(), "first", kArea, first);
  // Covers x from 400 to 600, clear of kArea, so (450, 150) lies on this button alone.
  Button& other = MakeButton(canvas.gameObject(), "second", {400, 100, 200, 100}, second);
  pointer.PressAt(kInside);
  Step();
  pointer.Release();
  // Release and new press fall into the same frame. The old press has to end before the new one
  // begins, or the first button would miss its "up".
  pointer.PressAt(450, 150);
  Step();
  EXPECT_EQ(first.events, "down up ");  // released over the second button: no click
  EXPECT_EQ(second.events, "down ");
  EXPECT_EQ(UiSystem::Of(engine).PressedButton(), &other);
}

// ---------------------------------------------------------------------------------------------
// What takes the hit

TEST_F(ButtonTest, TheTopmostElementTakesTheHit) {
  // Each case adds something to a canvas that already holds one button over kArea, then taps
  // kInside. One click means the hit reached the button, zero that something else took it or the
  // button took no hits.
  struct Case {
    const char* name;
    void (*cover)(ButtonTest&, Canvas&, GameObject& button);  // adds what lies over or around it
    int clicks;
  };
  const Case cases[] = {
      {"nothing over it", [](ButtonTest&, Canvas&, GameObject&) {}, 1},
      {"an image later in the hierarchy covers it",
       [](ButtonTest& t, Canvas& c, GameObject&) {
         // Fills the whole reference screen and comes after the button among the canvas's
         // children, so it is on top at kInside.
         t.MakePanel(c.gameObject(), {0, 0, 1080, 1920});
       },
       0},
      {"an image covering it that is no raycast target",
       [](ButtonTest& t, Canvas& c, GameObject&) {
         t.MakePanel(c.gameObject(), {0, 0, 1080, 1920}).raycastTarget = false;
       },
       1},
      {"a covering image whose component is disabled",
       [](ButtonTest& t, Canvas& c, GameObject&) {
         t.MakePanel(c.gameObject(), {0, 0, 1080, 1920}).SetEnabled(false);
       },
       1},
      {"a covering image on an inactive object",
       [](ButtonTest& t, Canvas& c, GameObject&) {
         t.MakePanel(c.gameObject(), {0, 0, 1080, 1920}).gameObject().SetActive(false);
       },
       1},
      {"a covering image below a group that does not block raycasts",
       [](ButtonTest& t, Canvas& c, GameObject&) {
         Image& panel = t.MakePanel(c.gameObject(), {0, 0, 1080, 1920});
         // The group sits on the panel's own object and takes only the panel out of the hit test;
         // the button lies outside the group.
         panel.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
       },
       1},
      {"an image earlier in the hierarchy lies below it",
       [](ButtonTest& t, Canvas& c, GameObject& button) {
         t.MakePanel(c.gameObject(), {0, 0, 1080, 1920});
         // Reordered behind the button: the button is reattached last.
         button.transform().SetParent(nullptr);
         // SetParent keeps the world pose by default, so the button stays over kInside while it
         // becomes the last child, now above the panel.
         button.transform().SetParent(&c.transform());
       },
       1},
      {"a label on the button passes the hit on",
       [](ButtonTest& t, Canvas&, GameObject& button) {
         // Stretched over the whole button, so the label is hit first. As it is a child of the
         // button, the hit is passed up to it.
         t.Element(button, "label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
             .gameObject()
             .AddComponent<Text>();
       },
       1},
      {"a label beside the button on top of it swallows the hit",
       [](ButtonTest& t, Canvas& c, GameObject&) {
         // The same area as in the case before, but the label is a sibling of the button. No
         // button lies above it in the hierarchy, so the hit ends there.
         RectTransform& label = t.Element(c, "label", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
         label.gameObject().AddComponent<Text>();
       },
       0},
      {"the button's own group does not block raycasts",
       [](ButtonTest&, Canvas&, GameObject& button) {
         // The group covers the object it sits on, so the button drops out of the hit test itself
         // and hears nothing.
         button.AddComponent<CanvasGroup>().blocksRaycasts = false;
       },
       0},
      {"a canvas of a higher sorting order covers it",
       [](ButtonTest& t, Canvas&, GameObject&) {
         Canvas& top = CreateCanvas(t.scene(), "top");
         top.sortingOrder = 1;
         t.MakePanel(top.gameObject(), {0, 0, 1080, 1920});
       },
       0},
      {"a later canvas of a lower sorting order lies below it",
       [](ButtonTest& t, Canvas&, GameObject&) {
         Canvas& below = CreateCanvas(t.scene(), "below");
         // Between equal orders the later canvas would be on top; the order of -1 puts it below
         // although it was made last.
         below.sortingOrder = -1;
         t.MakePanel(below.gameObject(), {0, 0, 1080, 1920});
       },
       1},
      {"a covering canvas that is disabled",
       [](ButtonTest& t, Canvas&, GameObject&) {
         Canvas& top = CreateCanvas(t.scene(), "top");
         t.MakePanel(top.gameObject(), {0, 0, 1080, 1920});
         // Left enabled, this canvas would cover the button, being the later of two with equal
         // order.
         top.SetEnabled(false);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas& canvas = MakeCanvas();
    Tally tally;
    Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
    c.cover(*this, canvas, button.gameObject());
    Tap(kInside);
    // The recorded events are printed on a failure, which shows whether the press was missed or
    // only the click.
    EXPECT_EQ(tally.clicks(), c.clicks) << tally.events;
    // Clean up: each case builds on an empty screen.
    for (GameObject* root : scene().Roots())
      scene().Destroy(*root);
    // Lets the destruction take effect while this case's tally still exists and before the next
    // case makes its canvas.
    Step();
  }
}

TEST_F(ButtonTest, OfTwoOverlappingButtonsTheLaterOneTakesThePress) {
  Canvas& canvas = MakeCanvas();
  Tally below, above;
  MakeButton(canvas.gameObject(), "below", kArea, below);
  // Spans x from 150 to 350, so the two overlap from 150 to 300: x = 200 is in both, x = 120 only
  // in the lower one.
  MakeButton(canvas.gameObject(), "above", {150, 100, 200, 100}, above);
  Tap({200, 150});  // where they overlap
  EXPECT_EQ(below.events, "");
  EXPECT_EQ(above.clicks(), 1);
  Tap({120, 150});  // only the lower one is there
  EXPECT_EQ(below.clicks(), 1);
  EXPECT_EQ(UiSystem::Of(engine).Raycast({120, 150})->Name(), "below");
  // The canvas covers this point, but a canvas alone is no target, so the raycast finds nothing.
  EXPECT_EQ(UiSystem::Of(engine).Raycast({1000, 1000}), nullptr);
}

TEST_F(ButtonTest, AButtonWithoutAnImageTakesHitsOverItsOwnRect) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = Element(canvas, "bare", {{0, 0}, {0, 0}, {0, 0}, kArea.Min(), kArea.Size()});
  Tally tally;
  // With no Image to aim at, the button's own rect decides. The second tap outside it must add
  // nothing to the tally.
  Listen(rect.gameObject().AddComponent<Button>(), tally);
  Tap(kInside);
  Tap(kOutside);
  EXPECT_EQ(tally.events, "down up click ");
}

TEST_F(ButtonTest, AButtonWhoseImageTakesNoHitsCannotBePressed) {
  // Both ways of taking the image out of the hit test count. The button does not fall back to its
  // bare rect as long as it has an image.
  for (bool disableComponent : {false, true}) {
    SCOPED_TRACE(disableComponent ? "image disabled" : "image no raycast target");
    Canvas& canvas = MakeCanvas();
    Tally tally;
    Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
    Image& image = *button.gameObject().GetComponent<Image>();
    if (disableComponent) {
      image.SetEnabled(false);
    } else {
      image.raycastTarget = false;
    }
    Tap(kInside);
    EXPECT_EQ(tally.events, "");
    // The button stays in the scene, so its canvas is switched off to keep it away from the next
    // round's tap.
    canvas.gameObject().SetActive(false);
  }
}

TEST_F(ButtonTest, HitsFollowTheScaleFactor) {
  Canvas& canvas = MakeCanvas({2160, 3840});
  Tally tally;
  MakeButton(canvas.gameObject(), "button", kArea, tally);  // canvas units
  Tap(kInside);                                             // (150, 150) px is (75, 75) units: outside
  EXPECT_EQ(tally.events, "");
  // At scale 2 the button covers pixels (200, 200) to (600, 400), and the doubled point (300, 300)
  // falls inside.
  Tap(kInside * 2.0f);
  EXPECT_EQ(tally.clicks(), 1);
}

// ---------------------------------------------------------------------------------------------
// Interactable and enabled

TEST_F(ButtonTest, NonInteractableButtonsReportPressesButNeverClick) {
  struct Case {
    const char* name;
    void (*disable)(Button&);
  };
  const Case cases[] = {
      {"its own switch", [](Button& b) { b.SetInteractable(false); }},
      {"a group above it",
       [](Button& b) {
         // The group goes on the canvas object, the button's parent, to show that the switch is
         // inherited from above.
         GameObject& canvasObject = b.transform().Parent()->gameObject();
         canvasObject.AddComponent<CanvasGroup>().interactable = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    Pointer& p = Pointer::Of(fresh);
    Tally tally;
    Button& button = LoneButton(fresh, tally);
    c.disable(button);
    // Checked before any step: both switches count as soon as they are set.
    EXPECT_FALSE(button.IsInteractable());
    p.PressAt(kInside);
    fresh.Step(kFrame);
    p.Release();
    fresh.Step(kFrame);
    EXPECT_EQ(tally.events, "down up ");
  }
}

TEST_F(ButtonTest, APressWhileNotInteractableNeverTurnsIntoAClick) {
  Canvas& canvas = MakeCanvas();
  Tally tally;
  Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
  button.SetInteractable(false);
  pointer.PressAt(kInside);
  Step();
  // Switched back on while the pointer is still held. The press began while the button was off, so
  // the release must not click.
  button.SetInteractable(true);
  pointer.Release();
  Step();
  EXPECT_EQ(tally.events, "down up ");
  // Interactable at the press but not at the release: no click either.
  pointer.PressAt(kInside);
  Step();
  button.SetInteractable(false);
  pointer.Release();
  Step();
  EXPECT_EQ(tally.events, "down up down up ");
}

TEST_F(ButtonTest, AButtonDisabledOrDeactivatedWhilePressedLosesThePress) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "disabled");
    Canvas& canvas = MakeCanvas();
    Tally tally;
    Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
    pointer.PressAt(kInside);
    Step();
    if (deactivate) {
      button.gameObject().SetActive(false);
    } else {
      button.SetEnabled(false);
    }
    // The press is dropped at once, without waiting for a frame.
    EXPECT_FALSE(button.IsPressed());
    // One frame passes with the button off and the pointer still held. Switching the button on
    // again before the release must not revive the old press, so neither "up" nor "click" follows.
    Step();
    if (deactivate) {
      button.gameObject().SetActive(true);
    } else {
      button.SetEnabled(true);
    }
    pointer.Release();
    Step();
    EXPECT_EQ(tally.events, "down ");
    // Keeps this round's button from covering the same area in the next round.
    canvas.gameObject().SetActive(false);
  }
}

TEST_F(ButtonTest, ADestroyedButtonIsForgotten) {
  Canvas& canvas = MakeCanvas();
  Tally tally;
  Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
  pointer.PressAt(kInside);
  Step();
  scene().Destroy(button.gameObject());
  // After this step the system no longer holds the destroyed button, so the release below has no
  // one to tell.
  Step();
  EXPECT_EQ(UiSystem::Of(engine).PressedButton(), nullptr);
  pointer.Release();
  Step();
  EXPECT_EQ(tally.events, "down ");
}

// ---------------------------------------------------------------------------------------------
// Sprite swap

TEST_F(ButtonTest, SpriteSwapShowsTheStateOnTheTargetImage) {
  Canvas& canvas = MakeCanvas();
  Tally tally;
  Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
  // No target graphic is set here, so the button's own image is the target.
  Image& image = *button.TargetImage();
  image.sprite = "normal";
  button.transition = Button::Transition::SpriteSwap;
  button.spriteState.pressedSprite = "pressed";
  button.spriteState.disabledSprite = "disabled";
  // Set although no check expects it: after the release the pointer still rests on the button, and
  // the normal sprite must show.
  button.spriteState.highlightedSprite = "highlighted";
  Step();
  EXPECT_EQ(image.ActiveSprite(), "normal");

  pointer.PressAt(kInside);
  Step();
  EXPECT_EQ(image.ActiveSprite(), "pressed");
  image.sprite = "changed while pressed";  // game code sets the normal sprite: the press still shows
  Step();
  EXPECT_EQ(image.ActiveSprite(), "pressed");
  pointer.Release();
  Step();
  EXPECT_EQ(image.ActiveSprite(), "changed while pressed");

  button.SetInteractable(false);
  // The button's own switch swaps the sprite right away, with no step in between.
  EXPECT_EQ(image.ActiveSprite(), "disabled");
  button.SetInteractable(true);
  EXPECT_EQ(image.ActiveSprite(), "changed while pressed");

  // A group switching off interaction shows from the next frame's layout on.
  CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  Step();
  EXPECT_EQ(image.ActiveSprite(), "disabled");
  group.interactable = true;
  Step();
  EXPECT_EQ(image.ActiveSprite(), "changed while pressed");
}

TEST_F(ButtonTest, SpriteSwapUsesTheTargetGraphicWhenSetAndNoneLeavesImagesAlone) {
  Canvas& canvas = MakeCanvas();
  Tally tally;
  Button& button = MakeButton(canvas.gameObject(), "button", kArea, tally);
  // The icon is a child of the button, so a press that lands on it still reaches the button.
  Image& icon = Element(button, "icon").gameObject().AddComponent<Image>();
  button.targetGraphic = &icon;
  button.spriteState.pressedSprite = "pressed";
  EXPECT_EQ(button.TargetImage(), &icon);

  pointer.PressAt(kInside);
  Step();
  EXPECT_EQ(icon.ActiveSprite(), "");  // transition None
  pointer.Release();
  Step();

  button.transition = Button::Transition::SpriteSwap;
  pointer.PressAt(kInside);
  Step();
  EXPECT_EQ(icon.ActiveSprite(), "pressed");
  // Only the target graphic is swapped. The button's own image keeps the sprite MakeButton gave
  // it.
  EXPECT_EQ(button.gameObject().GetComponent<Image>()->ActiveSprite(), "button");
}

}  // namespace
}  // namespace engine::testing
