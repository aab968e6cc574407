#include "levels/poisson_disc_sampling.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/random.h"

using engine::Vector2;

namespace {

constexpr float kSqrt2 = 1.4142135f;
constexpr float kPi = 3.1415927f;

// The cell a coordinate falls in, kept inside the grid: a coordinate just
// below the region's edge can round up to the first cell past it when divided.
int CellOf(float coordinate, float cellSize, int cellCount) {
  return std::min(static_cast<int>(coordinate / cellSize), cellCount - 1);
}

}  // namespace

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                         int numSamplesBeforeRejection) {
  if (engine::Engine* running = engine::Engine::Current()) {
    return GeneratePoints(radius, sampleRegionSize, numSamplesBeforeRejection, running->GetRandom());
  }
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return GeneratePoints(radius, sampleRegionSize, numSamplesBeforeRejection, static_cast<uint64_t>(ticks));
}

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                         int numSamplesBeforeRejection, uint64_t seed) {
  engine::Random random(seed);
  return GeneratePoints(radius, sampleRegionSize, numSamplesBeforeRejection, random);
}

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                         int numSamplesBeforeRejection,
                                                         engine::Random& random) {
  std::vector<Vector2> points;
  // Written so that NaN fails too: a grid needs a finite positive cell and region.
  if (!(radius > 0) || !(sampleRegionSize.x > 0) || !(sampleRegionSize.y > 0)) return points;

  const float cellSize = radius / kSqrt2;
  Grid grid;
  grid.columns = static_cast<int>(std::ceil(sampleRegionSize.x / cellSize));
  grid.rows = static_cast<int>(std::ceil(sampleRegionSize.y / cellSize));
  grid.cells.assign(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows), 0);

  std::vector<Vector2> spawnPoints{sampleRegionSize * 0.5f};
  while (!spawnPoints.empty()) {
    const int spawnIndex = random.Range(0, static_cast<int>(spawnPoints.size()));
    const Vector2 centre = spawnPoints[static_cast<size_t>(spawnIndex)];
    bool accepted = false;
    for (int i = 0; i < numSamplesBeforeRejection; ++i) {
      const float angle = random.Value() * kPi * 2;
      // x is the sine: angle 0 points along +y.
      const Vector2 direction(std::sin(angle), std::cos(angle));
      const Vector2 candidate = centre + direction * random.Range(radius, 2 * radius);
      if (IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) {
        points.push_back(candidate);
        spawnPoints.push_back(candidate);
        grid.At(CellOf(candidate.x, cellSize, grid.columns), CellOf(candidate.y, cellSize, grid.rows)) =
            static_cast<int>(points.size());
        accepted = true;
        break;
      }
    }
    // Removed in place rather than swapped with the last entry: the order of
    // the list decides which entry a later index draws.
    if (!accepted) spawnPoints.erase(spawnPoints.begin() + spawnIndex);
  }
  return points;
}

bool PoissonDiscSampling::IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize, float radius,
                                  const std::vector<Vector2>& points, const Grid& grid) {
  if (candidate.x < 0 || candidate.x >= sampleRegionSize.x || candidate.y < 0 ||
      candidate.y >= sampleRegionSize.y) {
    return false;
  }
  const int cellX = CellOf(candidate.x, cellSize, grid.columns);
  const int cellY = CellOf(candidate.y, cellSize, grid.rows);
  const int endX = std::min(cellX + 2, grid.columns - 1);
  const int endY = std::min(cellY + 2, grid.rows - 1);
  for (int x = std::max(0, cellX - 2); x <= endX; ++x) {
    for (int y = std::max(0, cellY - 2); y <= endY; ++y) {
      const int number = grid.At(x, y);
      if (number == 0) continue;
      const Vector2 d = candidate - points[static_cast<size_t>(number - 1)];
      // Strict: a candidate exactly `radius` away is accepted.
      if (d.x * d.x + d.y * d.y < radius * radius) return false;
    }
  }
  return true;
}
