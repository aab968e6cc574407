// The level label, the on/off button and the pressed caption.

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"
#include "widgets/button_pressed_displacement.h"
#include "widgets/toggle_button_behaviour.h"
#include "widgets/update_label_behaviour.h"

namespace {

using Velmora::ButtonPressedDisplacement;
using Velmora::Widgets::ToggleButtonBehaviour;
using Velmora::Widgets::UpdateLabelBehaviour;

// Holds the played-levels counter and the text that the label tests read; the button tests build
// their own elements and leave both unused.
class Widgets : public engine::testing::UiTest {
 protected:
  // Builds a label wired to the shared counter, with its prefix left at the default, "Level". No
  // frame is stepped, so the text changes only through the calls a test makes.
  UpdateLabelBehaviour& Label() {
    engine::RectTransform& rect = Element(MakeCanvas(), "label");
    text = &rect.gameObject().AddComponent<engine::Text>();
    auto& label = rect.gameObject().AddComponent<UpdateLabelBehaviour>();
    label.label = text;
    label.playedLevels = &played;
    return label;
  }

  engine::SharedInt played{"playedLevels"};
  engine::Text* text = nullptr;
};

TEST_F(Widgets, TheLabelShowsThePlayedCountPlusOneWhateverItIsGiven) {
  UpdateLabelBehaviour& label = Label();
  played.SetValue(0);
  // The argument lands only in label.text, as a string; the screen gets the prefix and the counter
  // plus one, so 0 played reads "Level1" and 2 played reads "Level 3" once the prefix ends in a
  // space.
  label.UpdateLabel(5);
  EXPECT_EQ(text->text, "Level1");
  EXPECT_EQ(label.text, "5");
  label.prependLabel = "Level ";
  played.SetValue(2);
  label.UpdateLabel(2.5f);
  EXPECT_EQ(text->text, "Level 3");
  EXPECT_EQ(label.text, "2.5");
}

TEST_F(Widgets, AHiddenLabelIgnoresUpdatesButTheSignalRewritesIt) {
  UpdateLabelBehaviour& label = Label();
  played.SetValue(4);
  label.UpdateLabel("a");
  label.HideLabel();
  EXPECT_EQ(text->text, "");
  label.UpdateLabel("b");
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(label.text, "a");  // not remembered either
  // The signal path skips the hidden check and rebuilds the text from the counter, 4 + 1, so it
  // also brings a hidden label back.
  label.UpdateLabelSignal();
  EXPECT_EQ(text->text, "Level5");
  label.HideLabel();
  // Showing restores the text by itself, with no further update call.
  label.ShowLabel();
  EXPECT_EQ(text->text, "Level5");
}

TEST_F(Widgets, UpdateOnSignalDefersTheRefresh) {
  UpdateLabelBehaviour& label = Label();
  // With this flag set, UpdateLabel leaves the screen alone and the counter is read when the
  // signal arrives.
  label.updateOnSignal = true;
  played.SetValue(1);
  label.UpdateLabel(1);
  EXPECT_EQ(text->text, "");
  label.UpdateLabelSignal();
  EXPECT_EQ(text->text, "Level2");
}

TEST_F(Widgets, TheToggleFlipsItsValueAndThePictureFollowsOnlyUpdateSprite) {
  engine::RectTransform& rect = Element(MakeCanvas(), "sound");
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  engine::SharedBool on{"soundOn"};
  on.SetValue(true);
  auto& toggle = rect.gameObject().AddComponent<ToggleButtonBehaviour>();
  toggle.onSprite = "sound_on";
  toggle.offSprite = "sound_off";
  toggle.pressedSprite = "sound_pressed";
  toggle.toggleVariable = &on;
  // The toggle takes its first picture from the variable and sets up the button's sprite swap when
  // it starts, so a frame has to pass before either is checked.
  Step();
  EXPECT_EQ(image.sprite, "sound_on");
  EXPECT_EQ(button.transition, engine::Button::Transition::SpriteSwap);
  EXPECT_EQ(button.spriteState.pressedSprite, "sound_pressed");

  // Toggle writes only the shared variable. The picture stays on the old sprite until UpdateSprite
  // reads the variable, so whoever toggles must also cause that call.
  toggle.Toggle();
  EXPECT_FALSE(on.Value());
  EXPECT_EQ(image.sprite, "sound_on");
  toggle.UpdateSprite();
  EXPECT_EQ(image.sprite, "sound_off");
  toggle.Toggle();
  EXPECT_TRUE(on.Value());
}

TEST_F(Widgets, TheCaptionShiftsWhileHeldOnlyOnAnInteractableButton) {
  engine::RectTransform& rect = Element(MakeCanvas(), "next");
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& caption = Element(rect, "caption");
  auto& shift = rect.gameObject().AddComponent<ButtonPressedDisplacement>();
  shift.textRect = &caption;
  shift.offsetX = 2;
  Step();
  // The resting place is read after the start frame and before any press, as the base for the
  // shifts below.
  const engine::Vector3 rest = caption.transform().LocalPosition();

  shift.Down();
  EXPECT_FLOAT_EQ(caption.transform().LocalPosition().x, rest.x + 2);
  // The test sets only offsetX; the 4 units downward are the component's default.
  EXPECT_FLOAT_EQ(caption.transform().LocalPosition().y, rest.y - 4);
  button.SetInteractable(false);
  // Both Down and Up check the button. One disabled while held therefore keeps its caption shifted
  // until an Up arrives after it is enabled again.
  shift.Up();  // ignored: the caption stays shifted
  EXPECT_FLOAT_EQ(caption.transform().LocalPosition().y, rest.y - 4);
  button.SetInteractable(true);
  shift.Up();
  EXPECT_FLOAT_EQ(caption.transform().LocalPosition().y, rest.y);

  button.SetInteractable(false);
  // The same check on the way down: a press on a disabled button never moves the caption.
  shift.Down();
  EXPECT_FLOAT_EQ(caption.transform().LocalPosition().y, rest.y);
}

}  // namespace
