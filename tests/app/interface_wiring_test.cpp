// The shipped game's interface around the race, played through the pointer as a person plays it:
// the settings menu and its switches, the level label, the fade between levels and where the
// on-screen stick may start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/game_controller.h"
#include "platform/input/on_screen_stick.h"
#include "platform/input/pointer.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/end_panel_behaviour.h"
#include "scene/game_assets.h"
#include "springs/player_spring_handler.h"
#include "support/fresh_progress.h"

namespace {

class InterfaceWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    options.prefsPath = progress.Path();
    options.analyticsOff = true;
  }
  void TearDown() override { game.reset(); }

  void Start(GameSession::Player player = GameSession::Player::Person) {
    game.reset();
    out.str("");
    auto created = GameSession::Create(options, out, player);
    ASSERT_TRUE(created) << created.error();
    game = std::move(*created);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      game->Step();
  }
  bool Said(const std::string& line) const { return out.str().find(line) != std::string::npos; }
  void StepUntilSaid(const std::string& line, int limit = 120 * 60) {
    for (int i = 0; i < limit && !Said(line); ++i)
      game->Step();
    ASSERT_TRUE(Said(line)) << out.str();
  }

  engine::Pointer& pointer() { return engine::Pointer::Of(game->engine()); }
  const SettingsMenu& menu() const { return game->scene().settings; }
  const engine::OnScreenStick& stick() {
    return dynamic_cast<const engine::OnScreenStick&>(
        *engine::GameController::Of(game->engine()).ActiveDevice());
  }

  // The middle of an element on the screen, pixels.
  static engine::Vector2 Centre(const engine::Component& element) {
    const auto corners = element.gameObject().GetComponent<engine::RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // A tap: down in one frame, up in the next.
  void Tap(engine::Vector2 at) {
    pointer().PressAt(at);
    game->Step();
    pointer().Release();
    game->Step();
  }
  void OpenMenu() {
    Tap(Centre(*menu().settingsButton));
    Frames(30);  // the slide takes a quarter of a second
    ASSERT_TRUE(menu().menu->opened);
    ASSERT_FALSE(menu().menu->animating);
  }
  const engine::Image& Icon(const Velmora::Widgets::ToggleButtonBehaviour& toggle) const {
    return *toggle.image.Get();
  }

  FreshProgress progress{"interface"};
  CommandLine options;
  std::ostringstream out;
  std::unique_ptr<GameSession> game;
};

TEST_F(InterfaceWiring, TheMenuTakesItsPressesAndAPressOutsideClosesIt) {
  Start();
  StepUntilSaid("prompt shown");
  const float hiddenY = menu().menu->menu->transform().LocalPosition().y;
  EXPECT_GT(hiddenY, 0) << "the panel waits behind the screen's top edge";

  // From the cog's press to the frame after its release the player's aim and launch are held.
  auto* runner = dynamic_cast<engine::GameObject*>(game->assets().playerRunner.Value());
  ASSERT_NE(runner, nullptr);
  const PlayerSpringHandler& aim = *runner->GetComponent<PlayerSpringHandler>();
  pointer().PressAt(Centre(*menu().settingsButton));
  game->Step();
  EXPECT_FALSE(aim.enabled());
  pointer().Release();
  game->Step();
  EXPECT_FALSE(aim.enabled());
  game->Step();
  EXPECT_TRUE(aim.enabled());
  Frames(30);
  ASSERT_TRUE(menu().menu->opened);
  EXPECT_NEAR(menu().menu->menu->transform().LocalPosition().y, 0, 1e-3f);
  // A press and a release on the open menu: the switch flips, the menu stays, the prompt stays.
  Tap(Centre(*menu().soundButton));
  EXPECT_FALSE(game->assets().soundOn.Value());
  EXPECT_EQ(Icon(*menu().sound).sprite, "sound_off");
  EXPECT_TRUE(menu().menu->opened);
  EXPECT_FALSE(Said("prompt hidden")) << "the cog's and the switch's presses dismissed the prompt";
  EXPECT_FALSE(stick().Visible());

  // A press in the lower screen while the menu is open closes it in that frame, and is not the
  // stick's nor the prompt's either.
  const engine::Vector2 below{200, 300};
  pointer().PressAt(below);
  game->Step();
  EXPECT_FALSE(menu().menu->opened);
  EXPECT_FALSE(stick().Visible());
  pointer().Release();
  Frames(30);
  EXPECT_FALSE(Said("prompt hidden"));
  EXPECT_GT(menu().menu->menu->transform().LocalPosition().y, hiddenY - 1e-3f);

  // The race's own press goes on as before.
  Tap(below);
  EXPECT_TRUE(Said("prompt hidden"));
}

TEST_F(InterfaceWiring, SwitchedOffInTheMenuTheSwitchesAreOffAfterARestart) {
  Start();
  Frames(60);  // the first level is in and the screen clear
  EXPECT_EQ(Icon(*menu().vibration).sprite, "vibration_on");
  OpenMenu();
  Tap(Centre(*menu().soundButton));
  Tap(Centre(*menu().vibrationButton));
  Tap(Centre(*menu().vibrationButton));
  Tap(Centre(*menu().vibrationButton));
  ASSERT_FALSE(game->assets().soundOn.Value());
  ASSERT_FALSE(game->assets().vibrationOn.Value());

  Start();
  Frames(60);
  EXPECT_FALSE(game->assets().soundOn.Value());
  EXPECT_FALSE(game->assets().vibrationOn.Value());
  EXPECT_EQ(Icon(*menu().sound).sprite, "sound_off");
  EXPECT_EQ(Icon(*menu().vibration).sprite, "vibration_off");

  // And back on, once more through a restart.
  OpenMenu();
  Tap(Centre(*menu().soundButton));
  Start();
  Frames(60);
  EXPECT_TRUE(game->assets().soundOn.Value());
  EXPECT_EQ(Icon(*menu().sound).sprite, "sound_on");
}

TEST_F(InterfaceWiring, TheLevelShowsDuringTheRaceAndTheFadeCoversEachLoad) {
  Start(GameSession::Player::Autopilot);
  // Each level is built, and announced, behind a covered screen.
  const Velmora::Managers::FadeManagerBehaviour& fade = *game->scene().fade;
  const engine::Image& cover = *fade.image.Get();
  std::vector<float> coveredAtLoad;
  game->assets().onLevelLoaded.AddListener([&] {
    coveredAtLoad.push_back(
        cover.gameObject().ActiveInHierarchy() ? cover.materialProperties.GetFloat("_Progress", -1) : 0);
  });
  const engine::Text& label = *game->scene().levelLabel->label.Get();
  // The level's number and, beside it, its name.
  const auto levelName = [&] { return game->assets().currentLevelObject.Value()->Name(); };

  StepUntilSaid("level 1: set-up");
  EXPECT_EQ(label.text, "Level 1: " + levelName());
  Frames(60);
  EXPECT_FALSE(cover.gameObject().ActiveInHierarchy()) << "the first level clears the screen";
  StepUntilSaid("level 1: end panel");
  Frames(90);  // the panel shows a moment after it is asked for
  const Velmora::Managers::EndPanelBehaviour& panels = *game->scene().endPanel;
  const engine::GameObject* shown =
      panels.winPanel->activeSelf() ? panels.winPanel.Get() : panels.losePanel.Get();
  ASSERT_TRUE(shown && shown->activeSelf());
  EXPECT_EQ(shown->transform().Find("Title")->gameObject().GetComponent<engine::Text>()->text,
            "Level 1: " + levelName());
  StepUntilSaid("level 1: next level");
  EXPECT_EQ(label.text, "") << "hidden from the finish on";
  game->Step();
  EXPECT_TRUE(cover.gameObject().ActiveInHierarchy());
  const float early = cover.materialProperties.GetFloat("_Progress");
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 1) << "the next level's request starts a fade, not a cut";
  EXPECT_FALSE(Said("level 2: loaded")) << "the load waits for the covered screen";
  StepUntilSaid("level 2: set-up");
  EXPECT_EQ(label.text, "Level 2: " + levelName());
  EXPECT_EQ(coveredAtLoad, (std::vector<float>{1, 1}));
}

TEST_F(InterfaceWiring, TheStickDoesNotStartOnTheNextButton) {
  Start();
  Frames(30);  // the screen clear, the prompt (whose tap area covers the screen) not yet shown
  // The win panel as the end of a race shows it.
  engine::Button& next = *game->scene().winNextButton;
  game->scene().endPanel->winPanel->SetActive(true);
  Frames(2);
  int requests = 0;
  game->assets().requestNextLevel.AddListener([&] { ++requests; });
  const engine::Vector2 onNext = Centre(next);
  ASSERT_LT(onNext.y, engine::OnScreenStick::kActiveHeightFraction * 1280)
      << "in the stick's part of the screen";
  pointer().PressAt(onNext);
  Frames(2);
  EXPECT_FALSE(stick().Visible());
  pointer().Release();
  game->Step();
  EXPECT_EQ(requests, 1) << "the press was the button's";

  // Beside the button, the same height: the stick's.
  pointer().PressAt({onNext.x - 320, onNext.y});
  Frames(2);
  EXPECT_TRUE(stick().Visible());
  pointer().Release();
  game->Step();
}
}  // namespace
