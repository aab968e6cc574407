/*
 * Checks the screen kept for an engine: its starting size and density, that repeated lookups give
 * the same object, and that unusable sizes or densities are replaced by one.
 */
#include "platform/core/screen.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"

namespace engine::testing {
namespace {

TEST(ScreenTest, APortraitPhoneAtDensityOneUntilSetAndOnePerEngine) {
  Engine engine;
  Screen& screen = Screen::Of(engine);
  EXPECT_EQ(screen.Width(), 1080);
  EXPECT_EQ(screen.Height(), 1920);
  EXPECT_EQ(screen.Density(), 1);

  screen.SetSize(1170, 2532);
  screen.SetDensity(3);
  EXPECT_EQ(&Screen::Of(engine), &screen);
  EXPECT_EQ(screen.Size(), Vector2(1170, 2532));
  EXPECT_EQ(screen.Density(), 3);

  // Created after the first screen was changed, so shared settings would show up here as 1170 x
  // 2532.
  Engine other;
  EXPECT_EQ(Screen::Of(other).Size(), Vector2(1080, 1920)) << "another engine keeps its own screen";
}

TEST(ScreenTest, SizesBelowOnePixelAreTakenAsOne) {
  struct Case {
    int width, height;
    Vector2 expected;
  };
  // Width and height are limited separately: -4 x 600 becomes 1 x 600, keeping the valid height.
  const Case cases[] = {{0, 0, {1, 1}}, {-4, 600, {1, 600}}, {800, -1, {800, 1}}, {1, 1, {1, 1}}};
  Engine engine;
  Screen& screen = Screen::Of(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    screen.SetSize(c.width, c.height);
    EXPECT_EQ(screen.Size(), c.expected);
  }
}

TEST(ScreenTest, ADensityThatIsNoPositiveNumberIsTakenAsOne) {
  struct Case {
    float given, expected;
  };
  const Case cases[] = {{2.5f, 2.5f},
                        {0.75f, 0.75f},
                        {0, 1},
                        {-2, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 1},
                        {std::numeric_limits<float>::infinity(), 1}};
  Engine engine;
  Screen& screen = Screen::Of(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Starting from 4 each time shows that a bad value sets the density to 1, instead of being
    // ignored or leaving the 1 of the previous case.
    screen.SetDensity(4);
    screen.SetDensity(c.given);
    EXPECT_EQ(screen.Density(), c.expected);
  }
}

}  // namespace
}  // namespace engine::testing
