#include "levels/poisson_disc_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {

using engine::Vector2;
using Points = std::vector<Vector2>;

struct Region {
  float radius;
  Vector2 size;
  int samples;
};

void ExpectInsideAndApart(const Points& points, const Region& r) {
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 p = points[i];
    EXPECT_TRUE(p.x >= 0 && p.x < r.size.x && p.y >= 0 && p.y < r.size.y)
        << "point " << i << " at " << p.x << "," << p.y;
    for (size_t j = i + 1; j < points.size(); ++j) {
      const Vector2 d = p - points[j];
      ASSERT_GE(d.x * d.x + d.y * d.y, r.radius * r.radius) << "points " << i << " and " << j;
    }
  }
}

// The largest distance from a fine lattice over the region to its nearest
// point: how well the points fill it.
float WidestGap(const Points& points, const Region& r) {
  float widest = 0;
  const float step = r.radius / 4;
  for (float x = step / 2; x < r.size.x; x += step) {
    for (float y = step / 2; y < r.size.y; y += step) {
      float nearest = INFINITY;
      for (const Vector2 p : points)
        nearest = std::min(nearest, std::hypot(p.x - x, p.y - y));
      widest = std::max(widest, nearest);
    }
  }
  return widest;
}

TEST(PoissonDiscSamplingTest, PointsLieInsideAtLeastARadiusApartAndFillTheRegion) {
  const Region regions[] = {
      {1.0f, {10, 10}, 30},   {0.5f, {3, 12}, 30},
      {2.0f, {50, 7}, 30},    {1.0f, {10, 10}, 2},  // few tries: sparse, still never too close
      {3.0f, {3.5f, 20}, 30},
  };
  for (const Region& r : regions) {
    for (uint64_t seed = 0; seed < 5; ++seed) {
      SCOPED_TRACE(::testing::Message() << "radius " << r.radius << " size " << r.size.x << " x " << r.size.y
                                        << " tries " << r.samples << " seed " << seed);
      const Points points = PoissonDiscSampling::GeneratePoints(r.radius, r.size, r.samples, seed);
      ASSERT_FALSE(points.empty());
      ExpectInsideAndApart(points, r);
      // With enough tries no spot of the region is far from every point.
      if (r.samples >= 30) {
        EXPECT_LT(WidestGap(points, r), 2 * r.radius);
      }
    }
  }
}

TEST(PoissonDiscSamplingTest, NoTriesOrARegionTooSmallForTheRingGiveNoPoints) {
  const Region cases[] = {
      {1.0f, {10, 10}, 0},  // the centre spawns nothing and is dropped at once
      {5.0f, {4, 3}, 100},  // every candidate is at least the radius from the centre
      {5.0f, {4.9f, 4.9f}, 100}, {1.0f, {0, 10}, 30},  // no area
      {0.0f, {10, 10}, 30},                            // no radius
      {-1.0f, {10, 10}, 30},
  };
  for (const Region& r : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << r.radius << " size " << r.size.x << " x " << r.size.y
                                      << " tries " << r.samples);
    EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(r.radius, r.size, r.samples, 7).empty());
  }
}

TEST(PoissonDiscSamplingTest, TheSameSeedGivesTheSamePoints) {
  const Points first = PoissonDiscSampling::GeneratePoints(1, {8, 8}, 30, 11);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(PoissonDiscSampling::GeneratePoints(1, {8, 8}, 30, 11), first);
  engine::Random random(11);
  EXPECT_EQ(PoissonDiscSampling::GeneratePoints(1, {8, 8}, 30, random), first);
  EXPECT_NE(PoissonDiscSampling::GeneratePoints(1, {8, 8}, 30, 12), first);
}

TEST(PoissonDiscSamplingTest, TheUnseededFormDrawsFromTheRunningEngine) {
  engine::Engine engine(engine::EngineSettings{.seed = 5});
  engine::Random before = engine.GetRandom();

  const Points points = PoissonDiscSampling::GeneratePoints(1, {6, 6}, 30);

  EXPECT_EQ(points, PoissonDiscSampling::GeneratePoints(1, {6, 6}, 30, before));
  // The engine's source moved on exactly as far as the sampling drew.
  EXPECT_EQ(engine.GetRandom().NextUInt(), before.NextUInt());
}

}  // namespace
