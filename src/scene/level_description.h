#pragma once
// What a level file describes, read and checked (see level_file.h): how many
// runners, the track's pieces, where the runners start, where the finish line
// and the finish slots stand, the springs and the rivals' pacing. Each part
// belongs to one kind of level element (scene/elements/), which reads it and
// builds it.
//
// Units: distances and positions in world units, angles in degrees, times in
// seconds, speeds in world units per second. World +z is the race direction,
// +y is up, +x is to the right.

#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "scene/elements/finish_line_element.h"
#include "scene/elements/maze_element.h"
#include "scene/elements/rivals_element.h"
#include "scene/elements/spring_pads_element.h"
#include "scene/elements/track_element.h"

struct LevelDescription {
  std::string name;  // shown to people; not empty, no control characters
  // Runners in the race, the player's included: 2 to 10. The race clamps any
  // other count into that range, so the file is refused instead of saying
  // something that would not be played.
  int runnerCount = 2;
  bool centerPlayerOnStartLane = false;  // false: the player's lane is drawn at random
  LevelTrack track;
  // Start-line reference point, on the starting platform. Its y and z place
  // the runners; the row of runners is always centred on x = 0, so x only
  // places the point itself.
  engine::Vector3 midSpawnPos{0.0f, 0.0f, 0.0f};
  // Anchor of the finish slots, on the ending platform. The row of slots is
  // centred on it, 6 x (n - 1) / n between its outer slots for n runners,
  // and must fit on that platform.
  engine::Vector3 endingSpawnPos{0.0f, 0.0f, 0.0f};
  // At least as wide as the ending platform, so no runner can pass beside it.
  LevelFinishLine finishLine;
  // Empty when the file has no "springs". When present it holds at least one
  // ending spring, because rivals head for the ending springs.
  std::vector<LevelSpring> springs;
  // The launch tutorial's spring, which only the player's runner can use. Its
  // IsEndingSpring is always false: the file refuses that field here.
  std::optional<LevelSpring> tutorialSpring;
  std::optional<LevelRivals> rivals;
  // Low walls on the central floor, when the level has a maze.
  std::optional<LevelMaze> maze;
};
