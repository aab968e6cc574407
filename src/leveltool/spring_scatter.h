#pragma once
// Fills a level's central platform with evenly spread mid-track springs by
// Poisson-disc sampling: no two closer than a spacing, kept off the start and
// far enough before the floor's end that every throw lands before the gap,
// and off the tutorial spring. The ending springs and the tutorial spring stay
// as they are.

#include <cstdint>

#include "scene/level_description.h"

struct ScatterSettings {
  float spacing = 6;     // least distance between two scattered springs, world units
  float startClear = 8;  // no spring closer to the floor's start (z = 0) than this
  int samplesPerPoint = 30;
};

// Replaces the level's mid-track springs with scattered ones; the same seed
// and level give the same springs. Returns how many it placed. Every spring it
// places throws onto the floor at every yaw within its MaxJumpAngle.
int ScatterSprings(LevelDescription& level, uint64_t seed, const ScatterSettings& settings = {});
