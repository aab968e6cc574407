/*
 * Builds a maze by opening walls in a grid whose cells start fully closed. The Generate overloads
 * feed one another: the clock gives a seed, the seed a generator, the generator drives the walk.
 * The walk steps to a random unvisited neighbour, backs up along its stack when there is none, and
 * ends when the start cell itself has none left. The VISITED flag in the maze is its only record
 * of where it has been.
 */
#include "levels/maze_generator.h"

#include <chrono>

#include "platform/core/random.h"

MazeGenerator::Maze MazeGenerator::Generate(int width, int height) {
  // Clock ticks, not seconds: two mazes made in the same second still differ.
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return Generate(width, height, static_cast<uint64_t>(ticks));
}

MazeGenerator::Maze MazeGenerator::Generate(int width, int height, uint64_t seed) {
  engine::Random random(seed);
  return Generate(width, height, random);
}

MazeGenerator::Maze MazeGenerator::Generate(int width, int height, engine::Random& random) {
  if (width < 1 || height < 1) return {};
  const WallState allWalls = WallState::LEFT | WallState::RIGHT | WallState::UP | WallState::DOWN;
  Maze maze(static_cast<size_t>(width), std::vector<WallState>(static_cast<size_t>(height), allWalls));
  ApplyRecursiveBacktracker(maze, width, height, random);
  return maze;
}

MazeGenerator::Maze& MazeGenerator::ApplyRecursiveBacktracker(Maze& maze, int width, int height,
                                                              engine::Random& random) {
  // x is drawn before y: the order is part of what a seed reproduces.
  const int startX = random.Range(0, width);
  const int startY = random.Range(0, height);
  maze[startX][startY] |= WallState::VISITED;

  std::vector<Position> stack;
  // The stack holds the path from the start cell, no cell twice, so it never outgrows this
  // reservation.
  stack.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  stack.push_back({startX, startY});
  while (!stack.empty()) {
    const Position current = stack.back();
    stack.pop_back();
    const Neighbours neighbours = GetUnvisitedNeighbours(current, maze, width, height);
    if (neighbours.count == 0) continue;  // a dead end: back up to the cell before

    // Pushed back because its other sides may still be unvisited; it is looked at again once
    // everything reached through the next cell is done.
    stack.push_back(current);
    const Neighbour& next = neighbours.items[random.Range(0, neighbours.count)];
    const Position p = next.Position;
    // From a start at (1, 1) to (2, 1), RIGHT leaves the first cell (143 to 141) and LEFT the
    // second (15 to 14, then 142 with VISITED).
    maze[current.X][current.Y] &= ~next.SharedWall;
    maze[p.X][p.Y] &= ~GetOppositeWall(next.SharedWall);
    maze[p.X][p.Y] |= WallState::VISITED;
    stack.push_back(p);
  }
  return maze;
}

MazeGenerator::Neighbours MazeGenerator::GetUnvisitedNeighbours(Position p, const Maze& maze, int width,
                                                                int height) {
  Neighbours list;
  const auto consider = [&](int x, int y, WallState wall) {
    if (!HasFlag(maze[x][y], WallState::VISITED)) list.items[list.count++] = {{x, y}, wall};
  };
  // Each edge test comes before the lookup, which would otherwise index outside the maze.
  if (p.X > 0) consider(p.X - 1, p.Y, WallState::LEFT);
  if (p.Y > 0) consider(p.X, p.Y - 1, WallState::DOWN);
  if (p.Y < height - 1) consider(p.X, p.Y + 1, WallState::UP);
  if (p.X < width - 1) consider(p.X + 1, p.Y, WallState::RIGHT);
  return list;
}

WallState MazeGenerator::GetOppositeWall(WallState wall) {
  switch (wall) {
    case WallState::LEFT:
      return WallState::RIGHT;
    case WallState::RIGHT:
      return WallState::LEFT;
    case WallState::UP:
      return WallState::DOWN;
    case WallState::DOWN:
      return WallState::UP;
    default:
      return WallState::LEFT;
  }
}
