#pragma once
// The track's fixed pieces: the starting, central and ending platforms and
// their walls, from the level file's "track" object.
//
// Layout (the platform builder's):
//   - the starting platform ends at the origin and reaches back to
//     z = -startingPlatformLength;
//   - the central platform and the two side walls run from z = 0 to
//     z = FloorLength (their z scale), the walls along the central platform's
//     two edges;
//   - the ending platform starts at z = FloorLength + EndingPlatformOffset
//     (the gap between them is EndingPlatformOffset) and reaches on for
//     endingPlatformLength;
//   - every piece is centred on x = 0, its top at y = 0.
// Each piece has side walls flush with its own edges (unless sideWallHeight is
// 0); cross walls close the steps where the width changes, a low wall closes
// the floor's end before the gap, and walls close both ends of the track.

#include "scene/elements/level_element.h"

// Names in PascalCase are the platform builder's own settings, with its
// defaults.
struct LevelTrack {
  float FloorLength = 1;             // central platform and side walls, along z; 0 or more
  float EndingPlatformOffset = 1;    // gap from the floor's end to the ending platform; 0 or more
  float floorWidth = 0;              // central platform's width along x; 1.6 or more
  float sideWallHeight = 0;          // 0 or more; 0 means no walls
  float startingPlatformLength = 0;  // along z, behind the origin; more than 0
  float startingPlatformWidth = 0;   // 1.6 or more; must hold the row of runners
  float endingPlatformLength = 0;    // along z; more than 0
  float endingPlatformWidth = 0;     // 1.6 or more; must hold the row of finish slots
  float HorizontalScale = 40;        // width of the scenery particles' area; optional
  float VerticalAdd = 20;            // length added to that area beyond the ending platform; optional
  float EmissionAreaRate = 1;        // scenery particles per unit of area; optional
};

// "track" (required): builds "Platforms", laid out by its PlatformBuilder, with
// the pieces, their walls and the scenery cubes. Each piece is at least 1.6
// wide, where the rivals' navigation mesh still leaves a way, and the floors
// fit the navigation mesh budget (NavCellCount).
extern const LevelElementKind kTrackElement;
