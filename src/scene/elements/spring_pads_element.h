#pragma once
// The spring pads: the level file's "springs" array and "tutorialSpring"
// object (both optional). Each pad stands on the track's footprint, on the
// floor (see kMaxStandHeight), never over the gap; when "springs" is given it
// holds at least one ending spring, where the rivals head, and every ending
// spring stands before the gap. Once all are read, every throw of every pad
// must land where CheckThrows wants it, and some way must lead to the finish
// line: without a gap the floor leads there, with one only an ending spring's
// throw does, so a level without springs needs endingPlatformOffset 0.
// Builds "Springs" with one pad per spring (see spring_pad.h), ending springs
// listed as the level's ending springs, and the tutorial's pad, which only the
// player's runner can use.

#include "platform/math/math.h"
#include "scene/elements/level_element.h"

// One spring pad. Optional fields take the spring's own defaults.
struct LevelSpring {
  engine::Vector3 position{0.0f, 0.0f, 0.0f};  // on the track's footprint, not over the gap
  float yaw = 0;                               // turn about +y, -180 to 180; positive turns towards +x
  float MaxJumpAngle = 45;                     // largest launch yaw from +z, 0 to 90
  float resetDelay = 1;                        // from the throw to the reset, 0 to 60 seconds
  bool IsEndingSpring = false;                 // one of the springs at the end of the track
};

extern const LevelElementKind kSpringPadsElement;
