#pragma once
// The level a new file starts from: the platform builder's layout for a floor
// of a given length (an 8 wide floor behind a 6 x 8 starting platform, a 0.4
// gap, a 14 x 10 ending platform), the finish line just past the gap, a row of
// ending springs across the floor's end, and the rivals' usual pacing. It has
// no mid-track springs: ScatterSprings (spring_scatter.h) adds them.

#include "scene/level_description.h"

inline constexpr float kMinFloorLength = 20;    // room for one mid-track spring's throw and the start
inline constexpr float kMaxFloorLength = 1000;  // far beyond a phone race, so only mistakes are refused

// `floorLength` from kMinFloorLength to kMaxFloorLength, `runners` from 2 to 10.
LevelDescription DefaultLevel(float floorLength, int runners);
