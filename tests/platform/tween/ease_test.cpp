/*
 * Checks the easing curves by general properties as well as by sample values. AllEases drives the
 * checks that hold for the whole enum, while the kFamilies table drives those that relate the In,
 * Out and InOut curves of a family, its flags choosing which extra checks apply. A new curve is
 * picked up by AllEases through kEaseCount, but a new family has to be added to the table by hand.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Relies on the enum running from 0 to kEaseCount - 1 without gaps, since each index is cast
// straight to Ease.
std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int i = 0; i < kEaseCount; ++i)
    all.push_back(static_cast<Ease>(i));
  return all;
}

// The In, Out and InOut curves of one family.
struct Family {
  const char* name;
  Ease in, out, inOut;
  bool overshoots;  // leaves [0, 1] on the way
  // Cannot be derived from overshoots: Bounce stays inside [0, 1] and still turns back.
  bool monotonic;   // never turns back
  // The InOut curve is the In curve squeezed into the first half (Back and Elastic retune their
  // constants for the halves, so it is not).
  bool inOutFromIn;
};

const Family kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, false, true, true},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false, true, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false, true, true},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, false, true, true},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, false, true, true},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false, true, true},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, false, true, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true, false, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true, false, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false, false, true},
};

// Gives steps + 1 values with both ends included: 40 steps yield 0, 0.025 and so on up to 1.
// Dividing each index, instead of adding up a step, makes the last value exactly 1. With steps at
// 0 the division would be 0 / 0.
std::vector<float> Samples(int steps) {
  std::vector<float> t;
  for (int i = 0; i <= steps; ++i)
    t.push_back(static_cast<float>(i) / static_cast<float>(steps));
  return t;
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
  std::set<std::string> names;
  for (Ease ease : AllEases()) {
    SCOPED_TRACE(ToString(ease));
    names.insert(ToString(ease));
    // The ends are compared exactly: an exponential that starts at 2^-10 instead of 0 would fail
    // here.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Outside [0, 1] t is clamped, so a tween never extrapolates past its ends.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    EXPECT_EQ(Evaluate(ease, NAN), 0.0f);
    // Pinned ends would hide a curve that does not actually get there: just inside them it
    // must already be close.
    EXPECT_NEAR(Evaluate(ease, 1e-5f), 0.0f, 0.01f);
    // The tolerance leaves room for steep ends: InCirc at this t is about 1 - sqrt(2e-5) = 0.9955.
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-5f), 1.0f, 0.01f);
  }
  // The set drops duplicates, so the sizes match only if each curve has a name of its own.
  EXPECT_EQ(names.size(), static_cast<size_t>(kEaseCount));
  EXPECT_EQ(names.count("Unknown"), 0u);
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Some entries follow from others: InOutCubic at 0.25 is half of InCubic at 0.5, 0.125 / 2 =
  // 0.0625, and InBounce at 0.5 is 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first drop lands
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ToString(c.ease) << "(" << c.t << ")");
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f);
  }
}

TEST(EaseTest, OutIsInMirroredAndInOutIsPointSymmetric) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-6f);
    for (float t : Samples(40)) {
      SCOPED_TRACE(::testing::Message() << "t = " << t);
      // For Quad at t = 0.25: 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375, which is OutQuad(0.25).
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f);
      EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 1e-5f);
      // Only the first half can be compared this way. Past 0.5, 2t exceeds 1 and is clamped, so
      // the right side would stick at 0.5.
      if (f.inOutFromIn && t <= 0.5f) {
        EXPECT_NEAR(Evaluate(f.inOut, t), 0.5f * Evaluate(f.in, 2.0f * t), 1e-5f);
      }
    }
  }
}

TEST(EaseTest, OnlyBackAndElasticOvershootAndTheSmoothFamiliesNeverTurnBack) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (Ease ease : {f.in, f.out, f.inOut}) {
      SCOPED_TRACE(ToString(ease));
      // low and high begin at the normal range, so they move only when a sample leaves it.
      float low = 0.0f, high = 1.0f, previous = 0.0f;
      bool turnedBack = false;
      for (float t : Samples(200)) {
        const float v = Evaluate(ease, t);
        low = std::min(low, v);
        high = std::max(high, v);
        turnedBack = turnedBack || v < previous - 1e-6f;
        previous = v;
      }
      // The slack keeps rounding from counting as overshoot. The flag is compared both ways, so a
      // curve marked as overshooting must really leave the range.
      const bool overshot = low < -0.01f || high > 1.01f;
      EXPECT_EQ(overshot, f.overshoots) << "range " << low << " .. " << high;
      // Curves without the flag are free to turn back but are not required to.
      if (f.monotonic) {
        EXPECT_FALSE(turnedBack);
      }
    }
  }
  // The In curves overshoot backwards at the start, the Out curves forwards at the end.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
}

}  // namespace
}  // namespace engine::testing
