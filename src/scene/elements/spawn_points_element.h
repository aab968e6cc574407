#pragma once
// Where the runners start and where the finish slots stand: the level file's
// "midSpawnPos" and "endingSpawnPos" (both required; see LevelDescription).
//
// Checked against the track: the start point on the starting platform, with
// room there for the level's row of runners; the slot anchor on the ending
// platform, with its row of slots on it; both standing on the floor (y from
// 0 to kMaxStandHeight). Builds "Mid Spawn" and "Ending Spawn"
// (which the finish row is shared as), the level's runner and slot anchors.
// Spawn points in a level file name where the runners' feet stand; the
// anchors are half a runner's height above them.

#include "scene/elements/level_element.h"

extern const LevelElementKind kSpawnPointsElement;
