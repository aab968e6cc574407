#pragma once
// Where a level's track lies, for the checks each kind of level element makes
// of its placement, and a check of the layout against where its springs throw
// a runner, so that no shipped level can drop a runner into the gap or off
// the track.
//
// A spring throws at 0.9 of the arc's launch speed: 10 units per second at
// 30 degrees along the track, 5 at 65 degrees from an ending spring. Landing
// is taken at the height of the launch, for every yaw within the spring's
// MaxJumpAngle (sampled each degree, both ends included).

#include <optional>
#include <string>
#include <vector>

#include "platform/nav/navigation_system.h"
#include "scene/level_description.h"

// Where the pieces of the track lie along z, in single precision like the
// scene that is built from them.
struct TrackExtents {
  float startingBack;  // the starting platform's back edge; it reaches to z = 0
  float floorEnd;      // the central platform runs from z = 0 to here
  float endingStart;   // the ending platform, beyond the gap
  float endingEnd;

  explicit TrackExtents(const LevelTrack& track);
};

// Half the track's width at `z` (the widest piece there), or nothing where no
// piece is, beyond either end or over the gap.
std::optional<float> TrackHalfWidthAt(const LevelTrack& track, float z);

// "from <from> to <to>", each as ComputedText shows it: how a placement error
// names the span a value must lie in.
std::string SpanText(float from, float to);
// A value the checks computed, such as a row's width: shown to four decimals,
// so 0.7 x 9 in single precision reads "6.3".
std::string ComputedText(float value);

struct LaunchRange {
  float speed;         // of the arc, before the 0.9 of the throw
  float angleDegrees;  // elevation
};

inline constexpr LaunchRange kMidTrackLaunch{10, 30};
inline constexpr LaunchRange kEndingLaunch{5, 65};
inline constexpr float kThrowShare = 0.9f;
// Side walls at least this high stop a runner thrown sideways: a locked
// runner's feet are about 0.7 above the floor when the pad throws it, the
// throw rises about 1 more, and a throw at a wide yaw meets a wall near its
// apex.
inline constexpr float kWallStopsAThrow = 2.5f;

// Horizontal distance of a throw over flat ground, in world units.
float LaunchDistance(LaunchRange launch, float gravity = 9.81f);

// The runner capsule's radius: how far inside a floor's edges a landing must
// stay for the whole runner to come down on it.
inline constexpr float kRunnerRadius = 0.35f;

// Spawn points, finish slot anchors and spring pads stand on a floor: their y
// from its top (0) to this far above it. A runner dropped from higher bounces
// and can miss its row; one placed lower starts inside the floor's box, which
// the physics pushes it out of in any direction.
inline constexpr float kMaxStandHeight = 0.5f;

// The stretch of ground along z that a runner at `z` walks on without being
// thrown: pieces that touch join, so the starting platform and the floor are
// always one stretch, and the ending platform joins them only when there is
// no gap. `z` lies on the track.
struct GroundSpan {
  float from;
  float to;
};
GroundSpan GroundAround(const LevelTrack& track, float z);

// Why not every throw of `spring` lands where it must, as the rest of an
// error line about that spring; empty when they all do. A spring that is not
// an ending spring (the tutorial's too) must land on the ground it stands on:
// its throw never crosses the gap. An ending spring must land on the ending
// platform, at or past the finish line's front.
std::string CheckThrows(const LevelDescription& level, const LevelSpring& spring,
                        float runnerRadius = kRunnerRadius);

// The navigation mesh of a level is built on the navigation system's grid
// (engine::NavGridFor) over the footprint of the walkable floors, as the level
// loads: the widest piece across, the whole track along. A track of so large an
// area that the grid would have to coarsen is refused: the mesh would keep less
// exactly to walls and drops, and its build would no longer be a small part of
// a load.
engine::NavGrid NavGridOf(const LevelTrack& track);

// One line per problem, naming the spring by its index in the file; empty
// when every throw lands on the track (mid-track springs on the floor before
// the gap, ending springs on the ending platform) and every ending throw
// carries the runner into the finish line: a rival's destination stays its
// ending spring, so one landing short of the line would never reach it.
std::vector<std::string> CheckLaunchRanges(const LevelDescription& level, float runnerRadius);
