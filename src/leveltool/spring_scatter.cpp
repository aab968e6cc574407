#include "leveltool/spring_scatter.h"

#include <algorithm>

#include "levels/poisson_disc_sampling.h"
#include "leveltool/level_checks.h"
#include "leveltool/level_writer.h"
#include "scene/level_file.h"
#include "scene/level_geometry.h"

namespace {

// A pad must keep clear of a maze on the floor and throw nobody onto its
// walls. Those rules live with the maze in the level file's checks, so the
// level with only this pad and the ending row is read as a file would be.
bool ClearOfMaze(const LevelDescription& level, const LevelSpring& pad,
                 const std::vector<LevelSpring>& ending) {
  if (!level.maze) return true;
  LevelDescription probe = level;
  probe.springs = ending;
  probe.springs.push_back(pad);
  return ParseLevelFile(LevelFileText(probe), "scatter probe").ok();
}

}  // namespace

int ScatterSprings(LevelDescription& level, uint64_t seed, const ScatterSettings& settings) {
  std::vector<LevelSpring> ending;
  for (const LevelSpring& s : level.springs)
    if (s.IsEndingSpring) ending.push_back(s);
  const LevelTrack& t = level.track;
  // A pad wholly on the floor, and a straight throw (the longest along z)
  // landing with the runner clear of the floor's end.
  const float across = t.floorWidth - kSpringWidth;
  const float zFrom = settings.startClear;
  const float zTo = t.FloorLength - LaunchDistance(kMidTrackLaunch) - kRunnerRadius - 0.5f;
  std::vector<LevelSpring> placed;
  if (across > 0 && zTo > zFrom) {
    const auto points = PoissonDiscSampling::GeneratePoints(settings.spacing, {across, zTo - zFrom},
                                                            settings.samplesPerPoint, seed);
    LevelDescription probe = level;
    for (const engine::Vector2& p : points) {
      LevelSpring s;
      s.position = {p.x - across / 2, 0, zFrom + p.y};
      if (level.tutorialSpring &&
          engine::Distance(s.position, level.tutorialSpring->position) < settings.spacing)
        continue;
      probe.springs = {s};
      if (!CheckLaunchRanges(probe, kRunnerRadius).empty() || !ClearOfMaze(level, s, ending)) continue;
      placed.push_back(s);
    }
  }
  std::sort(placed.begin(), placed.end(),
            [](const LevelSpring& a, const LevelSpring& b) { return a.position.z < b.position.z; });
  const int count = static_cast<int>(placed.size());
  placed.insert(placed.end(), ending.begin(), ending.end());
  level.springs = std::move(placed);
  return count;
}
