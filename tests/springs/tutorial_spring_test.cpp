// The launch tutorial's spring pad and plain trigger: only the player's runner counts.

#include <gtest/gtest.h>

#include "spring_fixture.h"

namespace {

// The volume's box is 2 high and centred 0.2 below this root, so it spans y 0 to 2, just the
// height of a capsule standing on the floor.
constexpr engine::Vector3 kSpringAt{0, 1.2f, 5};

class TutorialSprings : public SpringTest {
 protected:
  engine::SignalChannel entered{"player entered spring"};
  int raised = 0;
  // The base class holds the engine and is built first, so its scene already exists when this
  // initializer runs.
  engine::GameObject& arrow = engine.GetScene().CreateObject("arrow");

  void Listen() {
    entered.AddListener([this] { ++raised; });
  }
};

TEST_F(TutorialSprings, RivalIsNeverLockedOrAnnounced) {
  Floor();
  auto& s = MakeSpring<TutorialSpringBehaviour>(kSpringAt);
  s.playerEnteredSpringEvent = &entered;
  s.TutorialArrow = &arrow;
  Listen();
  RunnerSpringHandler& rival = MakeRunner({0, 0, 0});
  Frames(3);
  PlaceIn(rival, kSpringAt);
  Frames(3);
  EXPECT_TRUE(s.IsAvailable());
  EXPECT_EQ(rival.Spring(), nullptr);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(arrow.activeSelf());
}

TEST_F(TutorialSprings, PlayerIsLockedAndAnnouncedOnEveryStepOfItsStay) {
  Floor();
  auto& s = MakeSpring<TutorialSpringBehaviour>(kSpringAt);
  s.playerEnteredSpringEvent = &entered;
  s.TutorialArrow = &arrow;
  Listen();
  // The player flag adds a PlayerController to the runner; the rival above is built without one.
  RunnerSpringHandler& player = MakeRunner({0, 0, 0}, /*player=*/true);
  Frames(3);
  PlaceIn(player, kSpringAt);
  engine.Step(kStep);
  EXPECT_EQ(s.LockedRunner(), &player);
  // The first step of the stay brings the enter as well, and the pad announces on both.
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(arrow.activeSelf());
  Frames(4);
  // Two from the first step, then one for each of the four further steps: 2 + 4 = 6.
  EXPECT_EQ(raised, 6);
}

TEST_F(TutorialSprings, PlainTriggerAnnouncesThePlayerOnceAndDisablesItself) {
  Floor();
  engine::Template t("tutorial trigger", [&](engine::GameObject& go) {
    go.transform().SetPosition({0, 1, 5});
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    auto& trigger = go.AddComponent<TutorialSpring>();
    trigger.playerEnteredSpringEvent = &entered;
    trigger.TutorialArrow = &arrow;
  });
  auto& trigger = *engine.GetScene().Instantiate(t).GetComponent<TutorialSpring>();
  Listen();
  // At x 3 with radius 0.35 it stands clear of the box, whose side is at x 1.
  RunnerSpringHandler& rival = MakeRunner({3, 0, 5});
  RunnerSpringHandler& player = MakeRunner({0, 0, 0}, true);
  Frames(3);
  PlaceIn(rival, {0, 1, 5}, 0.5f);
  Frames(2);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(trigger.enabled());
  // The centres are 1 apart and the radii add up to 0.7, so the two capsules share the volume
  // without touching.
  PlaceIn(player, {0, 1, 5}, -0.5f);
  Frames(5);
  // Still one after five frames inside, unlike the pad, which announces on each step.
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(arrow.activeSelf());
  EXPECT_FALSE(trigger.enabled());
  EXPECT_EQ(player.Spring(), nullptr);
}

}  // namespace
