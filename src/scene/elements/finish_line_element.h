#pragma once
// The finish line: the level file's "finishLine" object (required), a
// trigger box on the ending platform at least as wide as it, so that no
// runner can pass beside it. Builds "Finish Line": the invisible box, a
// chequered band on the ground that shows it, and the FinishLine that records
// each runner through it.

#include "platform/math/math.h"
#include "scene/elements/level_element.h"

// Centred on x = 0 and standing on y = 0.
struct LevelFinishLine {
  float z = 0;                             // centre along the track; on the ending platform
  engine::Vector3 size{0.0f, 0.0f, 0.0f};  // width (x), height (y), depth (z); each more than 0
};

extern const LevelElementKind kFinishLineElement;
