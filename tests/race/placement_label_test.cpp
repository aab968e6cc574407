/*
 * Checks the place labels of finished runners. Adding a runner to the finished list calls Show on
 * the bound icons, and the icon whose own runner was added looks up its index there, makes or
 * reuses a label under the canvas, has the place written on it and points it at the runner. Some
 * tests go through the list, others call Show and Hide on the icon directly. The text tests need
 * no runner: they instantiate the label template and call SetPlacementSprite themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "standings_fixture.h"

namespace standings_test {
namespace {

using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// The label must carry a UIScreenFromWorldTarget, which the fixture's template adds.
engine::GameObject* TargetOf(const engine::GameObject& label) {
  return label.GetComponent<UIScreenFromWorldTarget>()->target.Get();
}

TEST_F(StandingsTest, AnArrivalGivesThatRunnerOneLabelUnderTheCanvas) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  engine::GameObject& b = Runner("b", {1, 0, 0});
  // Both icons hear this. b sits at index 0, which selects the first entry of the label table,
  // while a's icon ignores a runner that is not its own.
  finished.Add(&b);

  EXPECT_EQ(Label(a), nullptr);
  ASSERT_NE(Label(b), nullptr);
  engine::GameObject& label = *Label(b);
  EXPECT_EQ(label.transform().Parent(), &canvas.transform());
  EXPECT_EQ(LabelText(b), "1st");
  EXPECT_EQ(TargetOf(label), &b);
  // The template's own scale, although the canvas scales by 2.
  ExpectNear(label.transform().LocalScale(), kTemplateLabelScale);
  EXPECT_EQ(LabelCount(), 1);
}

TEST_F(StandingsTest, EveryRunnerGetsItsOwnLabelWithItsPlace) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  engine::GameObject& b = Runner("b", {1, 0, 0});
  engine::GameObject& c = Runner("c", {2, 0, 0});
  // The order of arrival decides the place, not the order of creation: c lands at index 0, a at 1
  // and b at 2.
  finished.Add(&c);
  finished.Add(&a);
  finished.Add(&b);
  EXPECT_EQ(LabelCount(), 3);
  EXPECT_EQ(LabelText(c), "1st");
  EXPECT_EQ(LabelText(a), "2nd");
  EXPECT_EQ(LabelText(b), "3rd");
  for (engine::GameObject* runner : {&a, &b, &c}) {
    EXPECT_EQ(TargetOf(*Label(*runner)), runner) << runner->Name();
  }
}

TEST_F(StandingsTest, ShowForAnotherRunnerChangesNothing) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  engine::GameObject& b = Runner("b", {1, 0, 0});
  finished.Add(&b);
  Icon(a)->Show(&b);  // b is in the list, but it is not a
  EXPECT_EQ(Label(a), nullptr);
  EXPECT_EQ(LabelCount(), 1);
}

TEST_F(StandingsTest, ShowForARunnerThatHasNotFinishedDoesNothing) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  Icon(a)->Show(&a);
  EXPECT_EQ(Label(a), nullptr);
  Icon(a)->finishRunnerList = nullptr;
  finished.Add(&a);  // heard through the binding, but there is no list to read
  EXPECT_EQ(Label(a), nullptr);
  EXPECT_EQ(LabelCount(), 0);
}

TEST_F(StandingsTest, ASecondShowReusesTheLabelAndUpdatesItsText) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  // The literal 0 picks Show(int), an exact match, over the overload taking a pointer. The number
  // is a zero-based place, so 0 reads 1st and the 2 below reads 3rd.
  Icon(a)->Show(0);
  engine::GameObject* first = Label(a);
  ASSERT_NE(first, nullptr);
  Icon(a)->Show(2);
  EXPECT_EQ(Label(a), first);
  EXPECT_EQ(LabelText(a), "3rd");
  EXPECT_EQ(LabelCount(), 1);
}

TEST_F(StandingsTest, HideDeactivatesTheLabelAndShowBringsItBack) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  Icon(a)->Hide();  // nothing to hide yet
  EXPECT_EQ(LabelCount(), 0);
  Icon(a)->Show(0);
  engine::GameObject* label = Label(a);
  Icon(a)->Hide();
  // The label is only switched off and the icon keeps its reference, so the next Show can
  // reactivate the same object.
  EXPECT_FALSE(label->activeSelf());
  Icon(a)->Show(1);
  EXPECT_EQ(Label(a), label);
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(LabelText(a), "2nd");
}

TEST_F(StandingsTest, ARunnerDestroyedWithItsLevelTakesItsLabelAlong) {
  engine::GameObject& level = scene().CreateObject("level");
  engine::GameObject& a = Runner("a", {0, 0, 0}, &level);
  engine::GameObject& b = Runner("b", {1, 0, 0}, &level);
  finished.Add(&a);
  finished.Add(&b);
  // The labels hang under the canvas, not under the level, so they do not go as children of the
  // level. Handles are taken now because the icons that Label reads will be gone with their
  // runners, while a handle can still tell that its object is missing.
  const engine::Handle<engine::GameObject> labelA = Label(a);
  const engine::Handle<engine::GameObject> labelB = Label(b);
  Frames(1);
  scene().Destroy(level);
  Frames(1);
  EXPECT_TRUE(labelA.IsMissing());
  EXPECT_TRUE(labelB.IsMissing());
  EXPECT_EQ(LabelCount(), 0);
  EXPECT_EQ(canvas.transform().ChildCount(), 0);  // the canvas itself stays
}

TEST_F(StandingsTest, ALabelThatIsGoneIsMadeAfresh) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  Icon(a)->Show(0);
  scene().Destroy(*Label(a));
  Icon(a)->Show(1);  // in the same frame: the old one is on its way out
  engine::GameObject* fresh = Label(a);
  ASSERT_NE(fresh, nullptr);
  // The destroyed label exists until the frame ends, so a Show that reused whatever object it
  // still held would return the dying one, and the place would vanish with it.
  EXPECT_FALSE(fresh->IsDestroyed());
  Frames(1);
  EXPECT_EQ(Label(a), fresh);
  EXPECT_EQ(LabelText(a), "2nd");
  EXPECT_EQ(LabelCount(), 1);
}

TEST_F(StandingsTest, WithoutACanvasNoLabelIsMade) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  // Two ways of having no canvas: no shared variable at all here, and below a variable that holds
  // no value.
  Icon(a)->placementCanvasObject = nullptr;
  Icon(a)->Show(0);
  EXPECT_EQ(Label(a), nullptr);

  engine::SharedObject emptyCanvas("no canvas yet");
  Icon(a)->placementCanvasObject = &emptyCanvas;
  Icon(a)->Show(0);
  EXPECT_EQ(Label(a), nullptr);
  EXPECT_EQ(LabelCount(), 0);

  Icon(a)->placementCanvasObject = &canvasObject;
  Icon(a)->Show(0);
  Icon(a)->Hide();
  Icon(a)->placementCanvasObject = &emptyCanvas;
  Icon(a)->Show(1);  // the label made earlier needs no canvas to be shown again
  ASSERT_NE(Label(a), nullptr);
  EXPECT_TRUE(Label(a)->activeSelf());
  EXPECT_EQ(LabelText(a), "2nd");
}

// 10 units ahead of the camera and 2 to the side: 250 * 2 / 10 = 50 pixels
// right of the screen centre (500, 250), in the frame the label appears.
TEST_F(StandingsTest, TheLabelFloatsOverItsRunnerOnTheScreen) {
  engine::GameObject& a = Runner("a", {2, 0, 0});
  finished.Add(&a);
  Frames(1);
  auto* rect = Label(a)->GetComponent<engine::RectTransform>();
  EXPECT_NEAR(rect->ScreenPosition().x, 550, 1e-2f);
  EXPECT_NEAR(rect->ScreenPosition().y, 250, 1e-2f);

  // Moving the runner shows that the label keeps following. The depth is still 10, so x is 500 -
  // 250 * 2 / 10 = 450 and y is 250 + 250 * 1 / 10 = 275.
  a.transform().SetPosition({-2, 1, 0});
  Frames(1);
  EXPECT_NEAR(rect->ScreenPosition().x, 450, 1e-2f);
  EXPECT_NEAR(rect->ScreenPosition().y, 275, 1e-2f);
}

// The finish glide reports the place through onFinishedMove, which Show(int)
// fits: the label appears when the runner has settled in its slot.
TEST_F(StandingsTest, TheLabelAppearsWhenTheRunnerHasSettledInItsSlot) {
  engine::GameObject& slot = scene().CreateObject("slot");
  slot.transform().SetPosition({0, 0, 12});
  slot.AddComponent<FinishLineSlot>();
  slots.Add(&slot);
  engine::GameObject& a = Runner("a", {0, 0, 0});
  engine::GameObject& b = Runner("b", {0, 0, 10});
  auto& ending = *b.GetComponent<RunnerEndingBehaviour>();
  ending.onFinishedMove.Add(Icon(b), &PlacementIconBehaviour::Show);
  // Bound to the glide only, not to the arrival.
  finishedAdded.RemoveListener(
      Icon(b), static_cast<void (PlacementIconBehaviour::*)(engine::Object*)>(&PlacementIconBehaviour::Show));
  // a is added first and takes index 0, which leaves index 1, the second place, to b.
  finished.Add(&a);
  finished.Add(&b);
  ending.OnReachedEnding();

  Frames(14);  // 0.7 s of the 0.5 s glide and the 0.25 s turn
  EXPECT_EQ(Label(b), nullptr);
  // Two more frames bring the time to 0.8 s, past the 0.75 s of glide and turn together.
  Frames(2);
  ASSERT_NE(Label(b), nullptr);
  EXPECT_EQ(LabelText(b), "2nd");
  EXPECT_EQ(TargetOf(*Label(b)), &b);
}

// ---------------------------------------------------------------------------------------------
// The label's text

struct TextCase {
  // Also becomes the suffix of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::optional<std::string>> labels;
  int index;
  std::string text;  // expected; the label starts as "-"
};

class PlacementText : public StandingsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PlacementText, SetsTheEntryForThePlaceOrLeavesTheText) {
  const TextCase& c = GetParam();
  engine::GameObject& label = scene().Instantiate(labelTemplate);
  auto& placement = *label.GetComponent<UIWorldRunnerPlacement>();
  placement.placementLabels = c.labels;
  placement.SetPlacementSprite(c.index);
  EXPECT_EQ(label.GetComponent<engine::Text>()->text, c.text);
}

const std::vector<std::optional<std::string>> kTable{"1st", std::nullopt, "3rd"};

// A dash as the result means that nothing was written. The table has three entries, so 3 is the
// first index past its end and -1 lies before its start; index 1 is in range but has no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementText,
    ::testing::Values(TextCase{"First", kTable, 0, "1st"}, TextCase{"Third", kTable, 2, "3rd"},
                      TextCase{"EntryWithoutAValue", kTable, 1, "-"}, TextCase{"PastTheEnd", kTable, 3, "-"},
                      TextCase{"NotInTheList", kTable, -1, "-"}, TextCase{"EmptyTable", {}, 0, "-"}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

TEST_F(StandingsTest, AnEntryWithoutAValueKeepsThePreviousPlacesText) {
  engine::GameObject& label = scene().Instantiate(labelTemplate);
  auto& placement = *label.GetComponent<UIWorldRunnerPlacement>();
  placement.placementLabels = kTable;
  // Writes 1st first, so the next call must leave that text and not bring back the dash.
  placement.SetPlacementSprite(0);
  placement.SetPlacementSprite(1);
  EXPECT_EQ(label.GetComponent<engine::Text>()->text, "1st");
}

TEST_F(StandingsTest, ThePlacementTextIsFilledFromTheLabelsOwnObjectOnlyWhenEmpty) {
  engine::GameObject& label = scene().Instantiate(labelTemplate);
  EXPECT_EQ(label.GetComponent<UIWorldRunnerPlacement>()->placementText.Get(),
            label.GetComponent<engine::Text>());

  engine::Template twoTexts("two texts", [](engine::GameObject& root) {
    root.AddComponent<engine::Text>();
    engine::GameObject& caption = root.CreateChild("caption");
    auto& captionText = caption.AddComponent<engine::Text>();
    // The root has a Text of its own, so filling the reference unconditionally would replace the
    // caption assigned here.
    root.AddComponent<UIWorldRunnerPlacement>().placementText = &captionText;
  });
  engine::GameObject& other = scene().Instantiate(twoTexts);
  EXPECT_EQ(other.GetComponent<UIWorldRunnerPlacement>()->placementText.Get(),
            other.transform().GetChild(0).gameObject().GetComponent<engine::Text>());

  engine::Template noText("no text", [](engine::GameObject& root) {
    // There is no Text on this object to find, so the reference stays missing.
    root.AddComponent<UIWorldRunnerPlacement>().placementLabels = {"1st"};
  });
  auto& bare = *scene().Instantiate(noText).GetComponent<UIWorldRunnerPlacement>();
  EXPECT_TRUE(bare.placementText.IsMissing());
  bare.SetPlacementSprite(0);  // nothing to write to, and no harm
}

}  // namespace
}  // namespace standings_test
