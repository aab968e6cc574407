#pragma once
// A maze of low walls on the central floor: the level file's optional "maze"
// object. Its cells are a perfect maze from MazeGenerator (every cell joins
// every other by exactly one way), seeded from the file so a level always
// lays out the same walls. The grid is `columns` cells across, centred on
// x = 0, and `rows` cells along +z from `fromZ`; its outer wall has one gap
// on the start side (the entrance) and one on the finish side (the exit), so
// a runner always has a way through.
//
// Refused when it does not fit on the central floor (wider than floorWidth,
// or reaching off the floor along z), when a passage between walls is
// narrower than the rivals' navigation needs (cellSize - wallThickness below
// 3), when its walls are too low to be walls to the rivals, or when it
// would stand over the start row or a spring pad, or lie where a spring's
// throw comes down.
//
// Builds "Maze": one static box per straight run of wall, on the maze-wall
// layer, which the rivals' navigation mesh takes as solid.

#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "scene/elements/level_element.h"

struct LevelMaze {
  int rows = 1;             // cells along z, 1 to 32
  int columns = 1;          // cells across x, 1 to 32
  float cellSize = 2;       // width of a cell between wall centres
  float fromZ = 0;          // the maze's near edge (the entrance side), on the central floor
  float wallHeight = 0.8f;  // 0.5 to 3: above what a runner or a rival steps onto
  float wallThickness = 0.3f;
  int seed = 0;  // the same seed and size give the same maze

  float ToZ() const { return fromZ + static_cast<float>(rows) * cellSize; }
  float Width() const { return static_cast<float>(columns) * cellSize; }
  // The columns whose outer wall is left open, on the start side and on the finish side.
  int EntranceColumn() const { return columns / 2; }
  int ExitColumn() const { return columns - 1 - columns / 2; }
  // The middle of a column, in world x.
  float ColumnX(int column) const { return (static_cast<float>(column) + 0.5f) * cellSize - Width() / 2; }
  // On the floor a little past the exit's gap: a runner that reaches it is through.
  engine::Vector3 ExitPoint() const { return {ColumnX(ExitColumn()), 0, ToZ() + 1.0f}; }
};

// One straight run of wall: its centre (y at half its height) and its size.
struct MazeWallBox {
  engine::Vector3 centre;
  engine::Vector3 size;
};

// The walls `maze` lays out, each straight run merged into one box so a
// runner sliding along it meets no seams. Runs overlap by a wall's thickness
// at the corners, which closes them.
std::vector<MazeWallBox> MazeWallBoxes(const LevelMaze& maze);

// How much further than their radius the rivals' navigation mesh keeps off a
// maze's walls (engine::NavigationSystem::wallMargin, which the main scene
// sets for the maze-wall layer). With the radius alone, two rivals side by
// side at a wall's end held each other there in about one race of thirty; a
// berth of 0.4 stalled more races, not fewer.
inline constexpr float kMazeWallMargin = 0.2f;

extern const LevelElementKind kMazeElement;
