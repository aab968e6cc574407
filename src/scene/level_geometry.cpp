/*
 * Lays the track's pieces out along z and tests the springs' throws against them, working only
 * from the level description and keeping no state. CheckLaunchRanges runs CheckThrows on each
 * spring, which takes one range from LaunchDistance, sweeps the yaw and asks Target whether the
 * runner's footprint fits at each landing. Problems come back as text, so an empty result means
 * success.
 */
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

// Pieces include both their edges, so at z = 0 the starting platform and the floor both count and
// the wider wins. The -1 start tells "no piece here" from a piece of zero width.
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
  // Widened to double before scaling, so the rounding does not add single-precision error of its
  // own.
  return engine::NumberText(std::round(static_cast<double>(value) * 1e4) / 1e4);
}

std::string SpanText(float from, float to) {
  return "from " + ComputedText(from) + " to " + ComputedText(to);
}

float LaunchDistance(LaunchRange launch, float gravity) {
  const float v = launch.speed * kThrowShare;
  // The flat-ground range, v² sin(2 × angle) / g. A mid-track launch has v = 10 × 0.9 = 9, giving
  // 81 × sin 60° / 9.81, about 7.15; an ending launch has v = 4.5 and reaches about 1.58.
  return v * v * std::sin(2 * launch.angleDegrees * engine::kDeg2Rad) / gravity;
}

GroundSpan GroundAround(const LevelTrack& track, float z) {
  const TrackExtents e(track);
  // A zero or negative offset leaves no gap, so the ground is one stretch from end to end.
  if (track.EndingPlatformOffset <= 0) return {e.startingBack, e.endingEnd};
  if (z <= e.floorEnd) return {e.startingBack, e.floorEnd};
  return {e.endingStart, e.endingEnd};
}

engine::NavGrid NavGridOf(const LevelTrack& t) {
  const TrackExtents e(t);
  const float widest = std::max({t.startingPlatformWidth, t.floorWidth, t.endingPlatformWidth});
  return engine::NavGridFor(widest, e.endingEnd - e.startingBack);
}

namespace {

// Where a throw must come down: a stretch of ground along z. Side walls stop
// a throw sideways, so on a walled track only its reach along z counts, but
// only for a throw that starts between the walls it comes down between: one
// from a wider floor onto a narrower platform flies past the platform's walls.
struct Target {
  // Held by reference: the track must outlive the target.
  const LevelTrack& track;
  GroundSpan span;
  bool walled;
  const char* name;

  // The runner's footprint, `margin` around (x, z), lies on the stretch when
  // thrown from `fromX`.
  bool Holds(float fromX, float x, float z, float margin) const {
    const bool stoppedByWalls = walled && StartsBetweenWalls(fromX, z, margin);
    // The footprint is sampled at its back, centre and front, so a landing across a change of
    // width must fit the narrower piece too. With margin 0.35 and half width 2, an unwalled
    // landing at x = 1.7 fails, since 2.05 > 2.
    for (const float at : {z - margin, z, z + margin}) {
      if (at < span.from || at > span.to) return false;
      const std::optional<float> half = TrackHalfWidthAt(track, at);
      if (!half) return false;
      if (!stoppedByWalls && std::abs(x) + margin > *half) return false;
    }
    return true;
  }
  // Walls that stand anywhere beside the runner's footprint catch it.
  float WidestHalfAround(float z, float margin) const {
    float widest = 0;
    for (const float at : {z - margin, z, z + margin})
      widest = std::max(widest, TrackHalfWidthAt(track, std::clamp(at, span.from, span.to)).value_or(0));
    return widest;
  }
  bool StartsBetweenWalls(float fromX, float z, float margin) const {
    return std::abs(fromX) <= WidestHalfAround(z, margin);
  }
};

std::string Describe(float yaw, float x, float z, const std::string& where) {
  std::ostringstream line;
  line << "a throw at yaw " << yaw << " lands at (" << x << ", " << z << "), " << where;
  return line.str();
}

}  // namespace

std::string CheckThrows(const LevelDescription& level, const LevelSpring& s, float runnerRadius) {
  const LevelTrack& t = level.track;
  const TrackExtents e(t);
  const bool walled = t.sideWallHeight >= kWallStopsAThrow;
  // An ending spring is judged against the ending platform, not the ground it stands on.
  const Target target = s.IsEndingSpring
                            ? Target{t, {e.endingStart, e.endingEnd}, walled, "off the ending platform"}
                            : Target{t, GroundAround(t, s.position.z), walled, "off the floor"};
  const float range = LaunchDistance(s.IsEndingSpring ? kEndingLaunch : kMidTrackLaunch);
  const float lineFront = level.finishLine.z - level.finishLine.size.z / 2;
  for (int step = 0;; ++step) {
    // The clamp makes the last step land exactly on MaxJumpAngle: 2.25 gives -2.25, -1.25, -0.25,
    // 0.75, 1.75, 2.25. An angle of 0 tests one straight throw.
    const float yaw = std::min(-s.MaxJumpAngle + static_cast<float>(step), s.MaxJumpAngle);
    const float x = s.position.x + range * std::sin(yaw * engine::kDeg2Rad);
    const float z = s.position.z + range * std::cos(yaw * engine::kDeg2Rad);
    if (!target.Holds(s.position.x, x, z, runnerRadius)) {
      std::string where = target.name;
      where += " (z " + SpanText(target.span.from, target.span.to) + ")";
      // True when the footprint leaves the stretch along z, which tells a wrong reach from a
      // sideways miss.
      const bool shortOrLong = z - runnerRadius < target.span.from || z + runnerRadius > target.span.to;
      const float half = target.WidestHalfAround(z, runnerRadius);
      if (walled && !target.StartsBetweenWalls(s.position.x, z, runnerRadius))
        where += ": the spring stands outside that ground's side walls (x " + SpanText(-half, half) +
                 "), so they do not stop its throw";
      else if (s.IsEndingSpring && shortOrLong)
        where += ": an ending spring stands just before the floor's end, where its throw of " +
                 ComputedText(range) + " carries a runner over the gap";
      return Describe(yaw, x, z, where);
    }
    // Reached only by a landing that fits the platform. The runner's leading edge must reach the
    // line's front: with the front at z = 49 and radius 0.35, landing at 48.7 passes and 48.6 is
    // short.
    if (s.IsEndingSpring && z + runnerRadius < lineFront)
      return Describe(yaw, x, z,
                      "short of the finish line (its front at z " + ComputedText(lineFront) +
                          "): a rival would stand there for good, its ending spring behind it");
    // Tested after the checks, so the throw at the largest yaw is examined before the sweep ends.
    if (yaw >= s.MaxJumpAngle) return {};
  }
}

std::vector<std::string> CheckLaunchRanges(const LevelDescription& level, float runnerRadius) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < level.springs.size(); ++i) {
    const LevelSpring& s = level.springs[i];
    if (std::string problem = CheckThrows(level, s, runnerRadius); !problem.empty()) {
      std::ostringstream line;
      line << "springs[" << i << "] at z " << s.position.z << ": " << problem;
      problems.push_back(line.str());
    }
  }
  return problems;
}
