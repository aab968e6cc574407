/*
 * Checks the random generator from its raw sequence up to the helpers built on it: unit values,
 * float and integer ranges, and Chance. Many tests run a second generator from the same seed, or a
 * copy of the first, and work out the expected result from its draws; if the two agree over a long
 * run, both the formula and the number of draws used are right. The statistical tests have fixed
 * seeds, so they give the same result on every run, and their limits lie several standard
 * deviations from the mean.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Sequence

TEST(RandomTest, MatchesTheReferenceGenerator) {
  // First outputs of xoshiro128** seeded from two splitmix64 outputs (low word first), computed
  // with a separate implementation of the published algorithms. A mismatch means saved seeds
  // would replay differently than before.
  struct Case {
    uint64_t seed;
    std::array<uint32_t, 4> expected;
  };
  const Case cases[] = {
      {0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u}},
      {12345, {0x89f4befdu, 0x94e95a78u, 0x7a8293bcu, 0xf0f3ccf8u}},
      {UINT64_MAX, {0x1c78f79cu, 0x94a7662au, 0x211f3ea0u, 0x243a6ba3u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Random random(c.seed);
    for (uint32_t expected : c.expected)
      EXPECT_EQ(random.NextUInt(), expected);
  }
}

TEST(RandomTest, SameSeedGivesSameSequenceAcrossAllDrawKinds) {
  Random a(42);
  Random b(42);
  // Calls on a and b alternate, so any state shared between generators would drive the two apart.
  // Mixing the kinds of draw also checks that each leaves both at the same point.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.Value(), b.Value());
    ASSERT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
    ASSERT_EQ(a.Range(0, 7), b.Range(0, 7));
    ASSERT_EQ(a.Chance(0.3f), b.Chance(0.3f));
    ASSERT_EQ(a.NextUInt(), b.NextUInt());
  }
}

TEST(RandomTest, SeedRestartsTheSequence) {
  Random reseeded(1);
  // Moves the state away from its start, so that Seed has to replace all of it and not just part.
  for (int i = 0; i < 10; ++i)
    reseeded.NextUInt();
  reseeded.Seed(7);
  Random fresh(7);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(reseeded.NextUInt(), fresh.NextUInt());

  // A generator made without a seed behaves like one with seed 0.
  Random defaulted;
  Random zero(0);
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(defaulted.NextUInt(), zero.NextUInt());
}

TEST(RandomTest, NeighbouringSeedsGiveDifferentSequences) {
  std::set<uint64_t> starts;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    Random random(seed);
    // Drawn in a statement of its own because the two operands of | have no fixed order of
    // evaluation. Two draws make 64 bits, where a chance match among 1000 starts is out of the
    // question; with 32 bits it would be about 1 in 8600.
    const uint64_t high = random.NextUInt();
    starts.insert(high << 32 | random.NextUInt());
  }
  EXPECT_EQ(starts.size(), 1000u);
}

// ---------------------------------------------------------------------------------------------
// Unit values and float ranges

TEST(RandomTest, BitsToUnitReachesBothEndsExactly) {
  EXPECT_EQ(Random::BitsToUnit(0u), 0.0f);
  EXPECT_EQ(Random::BitsToUnit(0xFFu), 0.0f);  // only the top 24 bits count
  EXPECT_EQ(Random::BitsToUnit(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(Random::BitsToUnit(0xFFFFFF00u), 1.0f);
  // The top 24 bits are 0xFFFFFE here, one step below the full 0xFFFFFF that gives exactly 1.
  EXPECT_LT(Random::BitsToUnit(0xFFFFFEFFu), 1.0f);
  EXPECT_GT(Random::BitsToUnit(0x100u), 0.0f);
  EXPECT_FLOAT_EQ(Random::BitsToUnit(0x80000000u), 0.5f);
}

TEST(RandomTest, BitsToUnitIsStrictlyIncreasingOnTheGrid) {
  float previous = -1.0f;
  // Samples the 2^24 grid points at a stride of 997, about 16,800 of them. The shift by 8 moves k
  // into the bits that count.
  for (uint32_t k = 0; k < (1u << 24); k += 997) {
    const float unit = Random::BitsToUnit(k << 8);
    ASSERT_GT(unit, previous) << k;
    ASSERT_LE(unit, 1.0f) << k;
    previous = unit;
  }
}

TEST(RandomTest, ValueIsTheUnitMappingOfOneDraw) {
  Random random(3);
  // A copy takes the state along, so the shadow repeats the same draws. If Value used more or
  // fewer than one, the two would fall out of step.
  Random shadow = random;
  for (int i = 0; i < 1000; ++i) {
    const float value = random.Value();
    ASSERT_EQ(value, Random::BitsToUnit(shadow.NextUInt()));
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
  }
}

TEST(RandomTest, UnitToRangeHitsEndsAndStaysInside) {
  struct Case {
    float unit, min, max, expected;
  };
  // Swapped ends are put in order first, so unit 0 gives the lower end: 5 and 2 yield 2. For the
  // widest span, max - min alone would overflow to infinity, so the result cannot rest on that
  // plain difference.
  const Case cases[] = {
      {0, 2, 5, 2},
      {1, 2, 5, 5},
      {0.5f, 2, 5, 3.5f},
      {0, 5, 2, 2},  // swapped ends
      {1, 5, 2, 5},
      {0.5f, 5, 2, 3.5f},
      {0, 0.1f, 1e8f, 0.1f},
      {1, 0.1f, 1e8f, 1e8f},
      {1, -0.3f, 0.7f, 0.7f},
      {0.37f, 3, 3, 3},
      {0, -FLT_MAX, FLT_MAX, -FLT_MAX},  // span wider than FLT_MAX
      {0.5f, -FLT_MAX, FLT_MAX, 0},
      {1, -FLT_MAX, FLT_MAX, FLT_MAX},
      {1, FLT_MAX, FLT_MAX, FLT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unit << " in [" << c.min << ", " << c.max << "]");
    EXPECT_FLOAT_EQ(Random::UnitToRange(c.unit, c.min, c.max), c.expected);
  }
}

TEST(RandomTest, FloatRangeUsesOneDrawAndIgnoresEndOrder) {
  Random forward(11);
  Random swapped(11);
  Random shadow(11);
  for (int i = 0; i < 1000; ++i) {
    const float value = forward.Range(-2.0f, 3.0f);
    // Both generators get the same draw, so equal results show that swapping the ends does not
    // mirror the value.
    ASSERT_EQ(value, swapped.Range(3.0f, -2.0f));
    ASSERT_EQ(value, Random::UnitToRange(shadow.Value(), -2.0f, 3.0f));
    ASSERT_GE(value, -2.0f);
    ASSERT_LE(value, 3.0f);
  }
}

TEST(RandomTest, ValueIsRoughlyUniform) {
  Random random(2024);
  constexpr int kDraws = 100000;
  std::array<int, 10> buckets{};
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.Value();
    sum += value;
    // Value can be exactly 1, which would give index 10, one past the array. The minimum puts it
    // in the last bucket.
    ++buckets[std::min(9, static_cast<int>(value * 10.0f))];
  }
  for (int count : buckets) {
    EXPECT_GT(count, 9500);  // expected 10000, standard deviation ~95
    EXPECT_LT(count, 10500);
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

// ---------------------------------------------------------------------------------------------
// Integer ranges

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
  Random random(5);
  std::array<int, 7> seen{};
  for (int i = 0; i < 2000; ++i) {
    const int value = random.Range(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    // Shifts the values -3 to 3 to the indices 0 to 6.
    ++seen[value + 3];
  }
  for (int count : seen)
    EXPECT_GT(count, 200);  // expected ~286 each
}

TEST(RandomTest, EmptyIntRangeReturnsMinWithoutDrawing) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {{5, 5}, {5, 2}, {INT_MAX, INT_MIN}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
    Random random(9);
    Random untouched(9);
    // Reversed ends count as an empty range here, unlike in the float version, which swaps them.
    EXPECT_EQ(random.Range(c.min, c.max), c.min);
    // The next output matches that of an unused generator, which proves that nothing was drawn.
    EXPECT_EQ(random.NextUInt(), untouched.NextUInt());
  }
}

TEST(RandomTest, IntRangeHandlesTheExtremesOfInt) {
  Random random(77);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, more than an int can hold, so a width computed in int would overflow.
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_NE(value, INT_MAX);
    negative |= value < 0;
    positive |= value > 0;
    // A span of one leaves a single possible answer, here at both ends of the type.
    ASSERT_EQ(random.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    ASSERT_EQ(random.Range(INT_MIN, INT_MIN + 1), INT_MIN);
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(RandomTest, IntRangeHasNoModuloBias) {
  // A span of 3 * 2^30 fits 2^32 one and a third times: plain modulo would return the lowest
  // third twice as often as the others (1/2, 1/4, 1/4).
  constexpr int64_t kThird = int64_t{1} << 30;
  constexpr int kMin = INT_MIN;
  // -2147483648 + 3221225472 = 1073741824, which fits an int. The sum itself is done in 64 bits,
  // since 3 * 2^30 does not fit.
  constexpr int kMax = static_cast<int>(kMin + 3 * kThird);
  Random random(31337);
  constexpr int kDraws = 30000;
  std::array<int, 3> thirds{};
  for (int i = 0; i < kDraws; ++i) {
    const int value = random.Range(kMin, kMax);
    ASSERT_LT(value, kMax);
    // Widened before the subtraction, because the distance from kMin can be greater than INT_MAX.
    ++thirds[(static_cast<int64_t>(value) - kMin) / kThird];
  }
  for (int count : thirds) {
    EXPECT_GT(count, 9500);  // expected 10000, standard deviation ~82
    EXPECT_LT(count, 10500);
  }
}

TEST(RandomTest, SmallIntRangeIsRoughlyUniform) {
  Random random(99);
  std::array<int, 6> faces{};
  for (int i = 0; i < 60000; ++i)
    ++faces[random.Range(0, 6)];
  for (int count : faces) {
    EXPECT_GT(count, 9500);  // expected 10000, standard deviation ~91
    EXPECT_LT(count, 10500);
  }
}

// ---------------------------------------------------------------------------------------------
// Chance

TEST(RandomTest, ChanceComparesOneDrawWithLessOrEqual) {
  // Values outside 0 to 1 need no special case: -0.1 lies below every draw and always fails, 1.5
  // lies above and always passes.
  for (float probability : {0.0f, 0.25f, 0.5f, 1.0f, -0.1f, 1.5f}) {
    SCOPED_TRACE(probability);
    Random random(13);
    Random shadow(13);
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(random.Chance(probability), shadow.Value() <= probability);
  }
}

TEST(RandomTest, ChancePassesOnEqualityAndFailsJustBelow) {
  Random random(21);
  for (int i = 0; i < 1000; ++i) {
    // Copies are used so that random itself stays put: peek reveals the coming draw, and equal and
    // below then meet that same draw. The NextUInt at the end of the loop moves on to the next
    // one.
    Random peek = random;
    const float draw = peek.Value();
    Random equal = random;
    ASSERT_TRUE(equal.Chance(draw));
    if (draw > 0.0f) {
      Random below = random;
      // nextafter gives the closest float below the draw, the smallest possible miss.
      ASSERT_FALSE(below.Chance(std::nextafter(draw, -1.0f)));
    }
    random.NextUInt();
  }
}

TEST(RandomTest, ChanceExtremes) {
  Random random(8);
  int zero_passes = 0;
  int quarter_passes = 0;
  for (int i = 0; i < 40000; ++i) {
    ASSERT_TRUE(random.Chance(1.0f));
    // -FLT_MIN is a tiny negative number, so even a draw of exactly 0 is above it.
    ASSERT_FALSE(random.Chance(-FLT_MIN));
    zero_passes += random.Chance(0.0f);  // only a draw of exactly 0, 1 in 2^24
    quarter_passes += random.Chance(0.25f);
  }
  // 40000 draws at 1 in 2^24 give about 0.002 expected passes, so one is tolerated and two would
  // point to an error.
  EXPECT_LE(zero_passes, 1);
  EXPECT_NEAR(quarter_passes, 10000, 500);  // standard deviation ~87
}

}  // namespace
}  // namespace engine
