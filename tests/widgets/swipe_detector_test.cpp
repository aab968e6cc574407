// Swipes from real touches fed through the pointer, one frame per move.

#include "widgets/swipe_detector.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/ui_fixture.h"

namespace {

class Swipes : public engine::testing::UiTest {
 protected:
  Swipes() {
    detector = &scene().CreateObject("swipes").AddComponent<SwipeDetector>();
    detector->onSwipe = &channel;
    channel.AddListener([this](engine::Vector2 d) { raised.push_back(d); });
  }
  // A finger that goes down at `from`, moves to each point in turn (one frame each) and lifts.
  void Drag(int finger, engine::Vector2 from, const std::vector<engine::Vector2>& path) {
    pointer.BeginTouch(finger, from);
    Step();
    for (engine::Vector2 p : path) {
      pointer.MoveTouch(finger, p);
      Step();
    }
    pointer.EndTouch(finger);
    Step();
    Step();
  }
  // `steps` moves of `delta` each from (500, 500).
  std::vector<engine::Vector2> Line(engine::Vector2 delta, int steps) const {
    std::vector<engine::Vector2> path;
    for (int i = 1; i <= steps; ++i)
      path.push_back(engine::Vector2(500, 500) + delta * static_cast<float>(i));
    return path;
  }

  engine::Vector2Channel channel;
  std::vector<engine::Vector2> raised;
  SwipeDetector* detector = nullptr;
};

TEST_F(Swipes, TheThresholdIsExclusiveAndADiagonalNeverSwipes) {
  Drag(1, {500, 500}, {{500, 520}});
  EXPECT_TRUE(raised.empty());
  Drag(1, {500, 500}, {{500, 521}});
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], engine::Vector2(0, 1));
  raised.clear();
  Drag(1, {500, 500}, Line({30, 30}, 10));
  EXPECT_TRUE(raised.empty());
}

TEST_F(Swipes, EachDirection) {
  const std::vector<std::pair<engine::Vector2, engine::Vector2>> cases = {
      {{0, -40}, {0, -1}}, {{-40, 0}, {-1, 0}}, {{40, 5}, {1, 0}}, {{5, 40}, {0, 1}}};
  for (const auto& [move, expected] : cases) {
    raised.clear();
    Drag(1, {500, 500}, {engine::Vector2(500, 500) + move});
    ASSERT_EQ(raised.size(), 1u) << move.x << "," << move.y;
    EXPECT_EQ(raised[0], expected);
  }
}

TEST_F(Swipes, WhileMovingALongDragSwipesAgainAfterEachThreshold) {
  Drag(1, {500, 500}, Line({10, 0}, 10));  // passes 20 at 30, 60 and 90
  EXPECT_EQ(raised.size(), 3u);
  raised.clear();
  detector->detectSwipeAfterRelease = true;
  Drag(1, {500, 500}, Line({10, 0}, 10));
  ASSERT_EQ(raised.size(), 1u);  // on the lift only
  EXPECT_EQ(raised[0], engine::Vector2(1, 0));
}

TEST_F(Swipes, ASecondFingerDownRestartsTheSharedSegment) {
  pointer.BeginTouch(1, {500, 500});
  Step();
  pointer.MoveTouch(1, {500, 515});
  Step();
  pointer.BeginTouch(2, {500, 520});  // the one segment now starts here, for both fingers
  Step();
  pointer.MoveTouch(1, {500, 530});  // 30 from where finger 1 went down, 10 from the restart
  Step();
  EXPECT_TRUE(raised.empty());
  pointer.MoveTouch(1, {500, 545});
  Step();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], engine::Vector2(0, 1));
}

TEST_F(Swipes, WithoutAChannelSwipesStillRestartTheSegment) {
  detector->onSwipe = nullptr;
  Drag(1, {500, 500}, {{500, 530}});
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(detector->fingerUpPos, engine::Vector2(500, 530));
}

}  // namespace
