#pragma once
// Carves a perfect maze (every cell reachable from every other by exactly one
// path) into a grid of cells, for level-authoring code. Nothing in the race
// uses it.
//
// The walk is the recursive backtracker, a randomised depth-first search run on
// an explicit stack, so a maze of any size cannot overflow the call stack.
// Each cell keeps the walls it still has; a wall opened between two cells is
// cleared on both of them, so the two sides always agree.

#include <cstdint>
#include <vector>

namespace engine {
class Random;
}

// The walls of one cell, as bit flags; VISITED marks a cell the walk reached.
// A freshly generated maze has VISITED on every cell.
enum class WallState : uint8_t {
  LEFT = 1,   // towards x - 1
  RIGHT = 2,  // towards x + 1
  UP = 4,     // towards y + 1
  DOWN = 8,   // towards y - 1
  VISITED = 128,
};

constexpr WallState operator|(WallState a, WallState b) {
  return static_cast<WallState>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr WallState operator&(WallState a, WallState b) {
  return static_cast<WallState>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr WallState operator~(WallState a) {
  return static_cast<WallState>(~static_cast<uint8_t>(a));
}
constexpr WallState& operator|=(WallState& a, WallState b) {
  return a = a | b;
}
constexpr WallState& operator&=(WallState& a, WallState b) {
  return a = a & b;
}
// True when every flag of `flags` is set in `state`.
constexpr bool HasFlag(WallState state, WallState flags) {
  return (state & flags) == flags;
}

class MazeGenerator {
 public:
  // Indexed maze[x][y], x in [0, width), y in [0, height).
  using Maze = std::vector<std::vector<WallState>>;

  struct Position {
    int X = 0;
    int Y = 0;
  };

  struct Neighbour {
    MazeGenerator::Position Position;
    WallState SharedWall;  // the wall of the current cell that faces this neighbour
  };

  MazeGenerator() = delete;

  // A new width x height maze from a generator seeded from the clock: every
  // call gives a different maze. A width or height below 1 gives a maze with
  // no cells (an empty array).
  static Maze Generate(int width, int height);
  // The same maze for the same seed and size, on every platform.
  static Maze Generate(int width, int height, uint64_t seed);
  // Draws from `random`, which is left advanced past the walk.
  static Maze Generate(int width, int height, engine::Random& random);

 private:
  // At most four sides; a fixed list keeps the walk from allocating per step.
  struct Neighbours {
    Neighbour items[4];
    int count = 0;
  };

  static Maze& ApplyRecursiveBacktracker(Maze& maze, int width, int height, engine::Random& random);
  // The unvisited cells beside p, in the order left, down, up, right: the walk
  // picks from this list by index, so the order is part of what a seed gives.
  static Neighbours GetUnvisitedNeighbours(Position p, const Maze& maze, int width, int height);
  static WallState GetOppositeWall(WallState wall);
};
