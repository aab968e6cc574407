#include "scene/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/data/number_text.h"
#include "platform/math/math.h"

TrackExtents::TrackExtents(const LevelTrack& t)
    : startingBack(-t.startingPlatformLength),
      floorEnd(t.FloorLength),
      endingStart(t.FloorLength + t.EndingPlatformOffset),
      endingEnd(t.FloorLength + t.EndingPlatformOffset + t.endingPlatformLength) {}

std::optional<float> TrackHalfWidthAt(const LevelTrack& track, float z) {
  const TrackExtents e(track);
  float half = -1;
  if (z >= e.startingBack && z <= 0) half = std::max(half, track.startingPlatformWidth * 0.5f);
  if (z >= 0 && z <= e.floorEnd) half = std::max(half, track.floorWidth * 0.5f);
  if (z >= e.endingStart && z <= e.endingEnd) half = std::max(half, track.endingPlatformWidth * 0.5f);
  if (half < 0) return std::nullopt;
  return half;
}

std::string ComputedText(float value) {
  return engine::NumberText(std::round(static_cast<double>(value) * 1e4) / 1e4);
}

std::string SpanText(float from, float to) {
  return "from " + ComputedText(from) + " to " + ComputedText(to);
}

float LaunchDistance(LaunchRange launch, float gravity) {
  const float v = launch.speed * kThrowShare;
  return v * v * std::sin(2 * launch.angleDegrees * engine::kDeg2Rad) / gravity;
}

namespace {

struct Area {
  float minX, maxX, minZ, maxZ;
  bool walled;  // side walls stop a throw sideways, so only its reach along z counts
  bool Holds(float x, float z, float margin) const {
    const bool acrossFits = walled || (x - margin >= minX && x + margin <= maxX);
    return acrossFits && z - margin >= minZ && z + margin <= maxZ;
  }
};

std::string Describe(size_t index, const LevelSpring& spring, float yaw, float x, float z,
                     const char* where) {
  std::ostringstream line;
  line << "springs[" << index << "] at z " << spring.position.z << ": a throw at yaw " << yaw << " lands at ("
       << x << ", " << z << "), " << where;
  return line.str();
}

}  // namespace

std::vector<std::string> CheckLaunchRanges(const LevelDescription& level, float runnerRadius) {
  const LevelTrack& t = level.track;
  const TrackExtents e(t);
  const bool walled = t.sideWallHeight >= kWallStopsAThrow;
  const Area floor{-t.floorWidth / 2, t.floorWidth / 2, 0, e.floorEnd, walled};
  const Area ending{-t.endingPlatformWidth / 2, t.endingPlatformWidth / 2, e.endingStart, e.endingEnd,
                    walled};
  const float lineFront = level.finishLine.z - level.finishLine.size.z / 2;
  std::vector<std::string> problems;
  for (size_t i = 0; i < level.springs.size(); ++i) {
    const LevelSpring& s = level.springs[i];
    const float range = LaunchDistance(s.IsEndingSpring ? kEndingLaunch : kMidTrackLaunch);
    const Area& target = s.IsEndingSpring ? ending : floor;
    for (int step = 0;; ++step) {
      const float yaw = std::min(-s.MaxJumpAngle + static_cast<float>(step), s.MaxJumpAngle);
      const float x = s.position.x + range * std::sin(yaw * engine::kDeg2Rad);
      const float z = s.position.z + range * std::cos(yaw * engine::kDeg2Rad);
      if (!target.Holds(x, z, runnerRadius)) {
        problems.push_back(
            Describe(i, s, yaw, x, z, s.IsEndingSpring ? "off the ending platform" : "off the floor"));
        break;
      }
      if (s.IsEndingSpring && z + runnerRadius < lineFront) {
        problems.push_back(Describe(i, s, yaw, x, z, "short of the finish line"));
        break;
      }
      if (yaw >= s.MaxJumpAngle) break;
    }
  }
  return problems;
}
