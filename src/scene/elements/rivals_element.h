#pragma once
// How the rivals pace themselves and pick springs: the level file's "rivals"
// object (optional). The level's rival template is made from it, or from a
// rival's own defaults when the file names none.

#include "platform/math/math.h"
#include "scene/elements/level_element.h"

// The two probabilities are optional and take the rivals' own defaults.
struct LevelRivals {
  engine::Vector2 randomSpeedRange{0.0f, 0.0f};  // x lowest, y highest base speed; more than 0, x <= y
  float playerRange = 0;                         // along z, beyond which the speed is scaled; 0 or more
  float speedSlowMultiplier = 1;                 // while leading the player; 0 to 10
  float speedFastMultiplier = 1;                 // while trailing the player; 0 to 10
  float useNearbySpringProc = 0.5f;              // 0 to 1
  float waitForSpringIfOccupiedProc = 0.25f;     // 0 to 1
};

extern const LevelElementKind kRivalsElement;
