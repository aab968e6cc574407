#pragma once
// Scatters points evenly over a rectangle, for level-authoring code: no two
// points closer than a radius, and the free space filled until no more fit
// (Poisson-disc sampling on a background grid). Nothing in the race uses it.
//
// Growth starts from the rectangle's centre, which is only a seed and never
// part of the result; each accepted point tries candidates in the ring between
// one and two radii around it. A candidate is checked only against the points
// in the 5 x 5 grid cells around it, so the cost grows with the number of
// points, not with its square.

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace engine {
class Random;
}

class PoissonDiscSampling {
 public:
  PoissonDiscSampling() = delete;

  // Points in [0, size.x) x [0, size.y), pairwise at least `radius` apart
  // (exactly `radius` is allowed), in the order they were accepted.
  // `numSamplesBeforeRejection` is how many candidates a point tries before it
  // stops spawning: more fills the region more tightly, 0 gives no points.
  // A region smaller than `radius` on both axes holds no point (every
  // candidate lies at least `radius` from the centre). A `radius` that is not
  // positive, or a region that is not positive on both axes, gives no points.
  //
  // This form draws from the running engine's random source (the engine made
  // last and still alive), as other game randomness does; with no engine
  // running it uses a source seeded from the clock.
  static std::vector<engine::Vector2> GeneratePoints(float radius, engine::Vector2 sampleRegionSize,
                                                     int numSamplesBeforeRejection);
  // The same points for the same seed and arguments, on every platform.
  static std::vector<engine::Vector2> GeneratePoints(float radius, engine::Vector2 sampleRegionSize,
                                                     int numSamplesBeforeRejection, uint64_t seed);
  // Draws from `random`, which is left advanced past the sampling.
  static std::vector<engine::Vector2> GeneratePoints(float radius, engine::Vector2 sampleRegionSize,
                                                     int numSamplesBeforeRejection, engine::Random& random);

 private:
  // Cells of side radius / sqrt(2): a cell can hold at most one point. Each
  // holds 0 when empty, else the 1-based number of its point in the list.
  struct Grid {
    int columns = 0;
    int rows = 0;
    std::vector<int> cells;  // cell (x, y) at x * rows + y

    int& At(int x, int y) { return cells[static_cast<size_t>(x) * static_cast<size_t>(rows) + y]; }
    int At(int x, int y) const { return cells[static_cast<size_t>(x) * static_cast<size_t>(rows) + y]; }
  };

  static bool IsValid(engine::Vector2 candidate, engine::Vector2 sampleRegionSize, float cellSize,
                      float radius, const std::vector<engine::Vector2>& points, const Grid& grid);
};
