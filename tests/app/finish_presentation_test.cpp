// The finish as a player reads it on the largest shipped field (eight runners): every slot of the
// row on the screen, each placement label clear of the others, and the end panel saying which
// place the player took and what counted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/end_panel_behaviour.h"
#include "scene/end_panel_summary.h"

namespace {

// Written to the progress file as LevelIndex, so it is a position in the shipped set. If the level
// there no longer has eight runners, the counts at the end of SetUp fail.
constexpr int kEightRunnerLevel = 18;

struct WindowShape {
  int width, height;
};

// The phone shapes a player may hold: the reference 9:16, a tall 9:19.5 and a squarer 3:4 tablet.
class FinishPresentation : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    CommandLine options;
    options.windowWidth = GetParam().width;
    options.windowHeight = GetParam().height;
    options.levels = 1;
    options.seed = 5;
    // The process id keeps test processes running side by side from sharing one progress file.
    options.prefsPath = (std::filesystem::temp_directory_path() /
                         ("sprung-finish-presentation-" + std::to_string(::getpid()) + ".json"))
                            .string();
    // The file must be written before Create, so that the session starts from this level and not
    // from the first.
    std::ofstream(options.prefsPath) << "{\"LevelIndex\": " << kEightRunnerLevel << "}";
    auto created = GameSession::Create(options, out);
    ASSERT_TRUE(created) << created.error();
    game = std::move(*created);
    GameAssets& a = game->assets();
    // The autopilot races but never moves on to the next level, so the finish stays on screen.
    ASSERT_NE(game->pilot(), nullptr);
    game->pilot()->nextLevelButtons.clear();
    // Every runner in its slot and the end panel up, with a moment for the last glide.
    int frame = 0;
    // The test for more than zero matters: before the runners appear both counts are 0, and their
    // equality alone would end the wait at frame 0. The cap is 5400 frames, 90 seconds at 60 a
    // second.
    for (;
         frame < 60 * 90 && !(a.allRunners.Count() > 0 && a.finishedRunners.Count() == a.allRunners.Count());
         ++frame)
      game->Step();
    for (int i = 0; i < 150; ++i)
      game->Step();
    ASSERT_EQ(a.allRunners.Count(), 8) << out.str();
    ASSERT_EQ(a.finishedRunners.Count(), 8) << out.str();
    std::filesystem::remove(options.prefsPath);
  }

  // Gives whichever end panel is active, the win panel first, or null while neither is up.
  engine::GameObject* ShownPanel() const {
    const Velmora::Managers::EndPanelBehaviour& panels = *game->scene().endPanel;
    for (engine::GameObject* panel : {panels.winPanel.Get(), panels.losePanel.Get()})
      if (panel && panel->activeSelf()) return panel;
    return nullptr;
  }

  // Declared before the session, so it is destroyed after it: the session was created with this
  // stream.
  std::ostringstream out;
  std::unique_ptr<GameSession> game;
};

TEST_P(FinishPresentation, EverySlotOfTheRowIsOnTheScreen) {
  const engine::Camera* camera = engine::Camera::Main(game->engine());
  ASSERT_NE(camera, nullptr);
  const engine::Screen& screen = engine::Screen::Of(game->engine());
  GameAssets& a = game->assets();
  ASSERT_EQ(a.finishSlots.Count(), 8);
  // Testing both edges of each disc catches a slot whose centre is on the screen while half of it
  // is cut off.
  for (int i = 0; i < a.finishSlots.Count(); ++i) {
    const auto* slot = a.finishSlots.GetAs<engine::GameObject>(i);
    // The disc's outer edges, a runner's half width either side of the slot.
    for (float side : {-0.4f, 0.4f}) {
      const engine::Vector3 p =
          camera->WorldToScreenPoint(slot->transform().Position() + engine::Vector3(side, 0, 0));
      EXPECT_GT(p.x, 0) << "slot " << i;
      EXPECT_LT(p.x, static_cast<float>(screen.Width())) << "slot " << i;
      EXPECT_GT(p.y, 0) << "slot " << i;
      EXPECT_LT(p.y, static_cast<float>(screen.Height())) << "slot " << i;
    }
  }
}

TEST_P(FinishPresentation, EachPlacementLabelReadsOnItsOwn) {
  auto* labels = dynamic_cast<engine::GameObject*>(game->assets().placementCanvas.Value());
  ASSERT_NE(labels, nullptr);
  struct Box {
    std::string text;
    float x0, y0, x1, y1;
  };
  // These boxes estimate the drawn text and not the label's rectangle, which can be larger than
  // its text and overlap a neighbour harmlessly.
  std::vector<Box> boxes;
  for (const engine::Transform* child : labels->transform().Children()) {
    const engine::GameObject& label = child->gameObject();
    const auto* text = label.GetComponent<engine::Text>();
    const auto* rect = label.GetComponent<engine::RectTransform>();
    // Hidden and empty labels are left out, so the count of 8 below also proves that every runner
    // has a readable one.
    if (!label.activeSelf() || !text || !rect || text->text.empty()) continue;
    const engine::UiRect area = rect->ScreenRect();
    // Screen pixels per unit of the label's own size. A label 200 wide shown 100 pixels wide has
    // scale 0.5; "1st" at font size 40 then takes 0.62 * 40 * 3 * 0.5 = 37.2 pixels across and 20
    // down.
    const float scale = area.width / rect->SizeDelta().x;
    // Sans-serif digits and lower-case letters advance at most about 0.62 em.
    const float w = 0.62f * static_cast<float>(text->fontSize * text->text.size()) * scale;
    const float h = static_cast<float>(text->fontSize) * scale;
    // The text box is laid around the middle of the rectangle, which holds for centred text.
    const float cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    boxes.push_back({text->text, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
  }
  ASSERT_EQ(boxes.size(), 8u);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      // Two boxes are clear of each other when a gap separates them on at least one axis; edges
      // that just touch count as clear.
      const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
      EXPECT_TRUE(apart) << a.text << " overlaps " << b.text;
    }
}

TEST_P(FinishPresentation, TheEndPanelSaysThePlaceAndWhatCounted) {
  engine::GameObject* panel = ShownPanel();
  ASSERT_NE(panel, nullptr);
  const GameAssets& a = game->assets();
  // The list is in finishing order, so index 0 is 1st place. An index of -1 would give 0, which
  // the next line refuses.
  const int place = a.finishedRunners.IndexOf(a.playerRunner.Value()) + 1;
  ASSERT_GT(place, 0);
  const engine::Transform* summary = panel->transform().Find("Summary");
  ASSERT_NE(summary, nullptr);
  // The expected text comes from the same function, so this proves that the panel shows the right
  // place and field; the wording itself is fixed by the table in the last test.
  EXPECT_EQ(summary->gameObject().GetComponent<engine::Text>()->text, EndPanelSummary::Line(place, 8));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FinishPresentation,
                         ::testing::Values(WindowShape{720, 1280}, WindowShape{1080, 2340},
                                           WindowShape{1200, 1600}),
                         [](const ::testing::TestParamInfo<WindowShape>& p) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ, hence "720x1280" with a plain x.
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

TEST(EndPanelSummaryLine, NamesThePlaceTheFieldAndTheRule) {
  struct Case {
    int place, runners;
    const char* line;
  };
  // Only the last place loses, whatever the field: 2nd of 2 loses while 3rd of 10 wins.
  for (const Case& c :
       {Case{1, 8, "1st of 8: not last, you win"}, Case{5, 8, "5th of 8: not last, you win"},
        Case{8, 8, "8th of 8: last, you lose"}, Case{2, 2, "2nd of 2: last, you lose"},
        Case{3, 10, "3rd of 10: not last, you win"}, Case{10, 10, "10th of 10: last, you lose"}})
    EXPECT_EQ(EndPanelSummary::Line(c.place, c.runners), c.line);
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3; from 21 on the last digit decides
  // again.
  EXPECT_EQ(EndPanelSummary::Ordinal(11), "11th");
  EXPECT_EQ(EndPanelSummary::Ordinal(12), "12th");
  EXPECT_EQ(EndPanelSummary::Ordinal(13), "13th");
  EXPECT_EQ(EndPanelSummary::Ordinal(21), "21st");
  EXPECT_EQ(EndPanelSummary::Ordinal(22), "22nd");
}

}  // namespace
