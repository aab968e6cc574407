/*
 * Checks how canvas groups pass alpha, interactability and raycast blocking down to the elements
 * below them, and how images and labels combine that with their own colour. Alphas multiply along
 * the chain of parents, while one group that says no is enough to turn either flag off. The table
 * test builds such chains with MakeChain and asks the image and the static CanvasGroup queries
 * about the same innermost object. The last tests cover setting alpha on one component and
 * choosing the sprite to show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

struct GroupSetup {
  // When false, the level still exists as an element but gets no CanvasGroup, and the remaining
  // values go unused.
  bool present;
  bool enabled;
  float alpha;
  bool interactable;
  bool blocksRaycasts;
};

class ImageAndCanvasGroupTest : public UiTest {
 protected:
  // A chain of elements below `canvas`, one per setup, each with the group it asks for;
  // returns the innermost element's object.
  GameObject& MakeChain(Canvas& canvas, const std::vector<GroupSetup>& groups) {
    // Each new level becomes the parent of the next, so the list runs from the outermost inwards.
    // An empty list would return the canvas's own object.
    GameObject* parent = &canvas.gameObject();
    for (const GroupSetup& setup : groups) {
      GameObject& level = Element(*parent, "level").gameObject();
      if (setup.present) {
        CanvasGroup& group = level.AddComponent<CanvasGroup>();
        group.alpha = setup.alpha;
        group.interactable = setup.interactable;
        group.blocksRaycasts = setup.blocksRaycasts;
        group.SetEnabled(setup.enabled);
      }
      parent = &level;
    }
    return *parent;
  }
};

TEST_F(ImageAndCanvasGroupTest, GroupsCombineDownTheHierarchy) {
  struct Case {
    const char* name;
    std::vector<GroupSetup> groups;  // outermost first; the image sits on the last level
    float alpha;                     // the image's own colour alpha
    float effectiveAlpha;
    bool interactable;
    bool blocksRaycasts;
  };
  // In "alphas multiply" the result is 0.5 * 0.8 * 0.5 = 0.2. Counting the disabled group would
  // give 0.05 instead of 0.5. The raycast case has a level without a group in the middle, so the
  // walk upwards must not stop there. At alpha 0 both flags stay true: fading out alone does not
  // switch off input.
  const Case cases[] = {
      {"no groups", {{false, true, 1, true, true}}, 0.5f, 0.5f, true, true},
      {"alphas multiply",
       {{true, true, 0.5f, true, true}, {true, true, 0.8f, true, true}},
       0.5f,
       0.2f,
       true,
       true},
      {"a disabled group takes no part",
       {{true, true, 0.5f, true, true}, {true, false, 0.1f, false, false}},
       1.0f,
       0.5f,
       true,
       true},
      {"one non-interactable group above is enough",
       {{true, true, 1, false, true}, {true, true, 1, true, true}},
       1.0f,
       1.0f,
       false,
       true},
      {"one group not blocking raycasts is enough",
       {{true, true, 1, true, true}, {false, true, 1, true, true}, {true, true, 1, true, false}},
       1.0f,
       1.0f,
       true,
       false},
      {"a faded-out group hides everything below",
       {{true, true, 0, true, true}, {true, true, 1, true, true}},
       1.0f,
       0.0f,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas& canvas = MakeCanvas();
    GameObject& leaf = MakeChain(canvas, c.groups);
    // The image shares its object with the last group, so a group must affect its own object as
    // well as those below.
    Image& image = leaf.AddComponent<Image>();
    image.color.a = c.alpha;
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), c.effectiveAlpha);
    // CombinedAlpha covers the groups only, so the image's colour alpha is multiplied in here.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(leaf) * c.alpha, c.effectiveAlpha);
    EXPECT_EQ(CanvasGroup::CombinedInteractable(leaf), c.interactable);
    EXPECT_EQ(CanvasGroup::CombinedBlocksRaycasts(leaf), c.blocksRaycasts);
  }
}

TEST_F(ImageAndCanvasGroupTest, GroupEffectiveAlphaIncludesTheGroupsAbove) {
  Canvas& canvas = MakeCanvas();
  RectTransform& outer = Element(canvas, "outer");
  RectTransform& inner = Element(outer, "inner");
  outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  CanvasGroup& group = inner.gameObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  // Alpha() stays the group's own value; only EffectiveAlpha() takes in the outer group, 0.5 *
  // 0.5.
  EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(group.EffectiveAlpha(), 0.25f);
}

TEST_F(ImageAndCanvasGroupTest, AlphaOfAnImageOrLabelIsTheAlphaOfItsColourAlone) {
  Canvas& canvas = MakeCanvas();
  RectTransform& e = Element(canvas, "e");
  e.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& image = e.gameObject().AddComponent<Image>();
  image.color = {0.1f, 0.2f, 0.3f, 1};
  image.SetAlpha(0.4f);
  EXPECT_EQ(image.color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_FLOAT_EQ(image.Alpha(), 0.4f);
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);

  // The label sits below the image, yet the image's 0.4 must not reach it: 0.5 * 0.5 from the
  // group is 0.25, where including the image would give 0.1.
  Text& label = Element(e, "label").gameObject().AddComponent<Text>();
  label.color = {1, 1, 1, 1};
  label.SetAlpha(0.5f);
  EXPECT_EQ(label.color, (Color{1, 1, 1, 0.5f}));
  EXPECT_FLOAT_EQ(label.EffectiveAlpha(), 0.25f);
}

TEST_F(ImageAndCanvasGroupTest, OverrideSpriteShowsInsteadOfTheSprite) {
  Canvas& canvas = MakeCanvas();
  Image& image = Element(canvas, "e").gameObject().AddComponent<Image>();
  image.sprite = "toggle_on";
  EXPECT_EQ(image.ActiveSprite(), "toggle_on");
  image.overrideSprite = "toggle_pressed";
  EXPECT_EQ(image.ActiveSprite(), "toggle_pressed");
  // An emptied override counts as none, and the sprite underneath was never overwritten.
  image.overrideSprite.clear();
  EXPECT_EQ(image.ActiveSprite(), "toggle_on");
  EXPECT_EQ(image.rectTransform(), image.gameObject().GetComponent<RectTransform>());
}

}  // namespace
}  // namespace engine::testing
