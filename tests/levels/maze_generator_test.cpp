/*
 * Checks generated mazes over several shapes and seeds. ExpectPerfectMaze is the shared judge: it
 * compares neighbouring cells and counts the openings, then flood-fills the grid to prove that
 * those openings join it up. Other tests pin what that judge can't see, such as repeatable results
 * for a seed and the empty result for a grid without cells. Cells are indexed maze[x][y], with
 * RIGHT leading to x + 1 and UP to y + 1.
 */
#include "levels/maze_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/random.h"

namespace {

using Maze = MazeGenerator::Maze;

constexpr WallState kAllWalls = WallState::LEFT | WallState::RIGHT | WallState::UP | WallState::DOWN;

bool Open(const Maze& maze, int x, int y, WallState wall) {
  return !HasFlag(maze[x][y], wall);
}

// Checks everything a perfect maze must be, from the wall flags alone: the
// right shape, every cell visited, no opening out of the grid, every opening
// matched on the far side, width x height - 1 openings, and every cell reached
// through them from cell (0, 0). Enough openings to connect n cells and no
// more means there is no loop: a spanning tree.
void ExpectPerfectMaze(const Maze& maze, int width, int height) {
  // A wrong shape returns from here at once, since the loops below index by width and height.
  ASSERT_EQ(maze.size(), static_cast<size_t>(width));
  for (const auto& column : maze)
    ASSERT_EQ(column.size(), static_cast<size_t>(height));

  int openings = 0;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
      EXPECT_TRUE(HasFlag(maze[x][y], WallState::VISITED));
      EXPECT_EQ(static_cast<int>(maze[x][y]) & ~(static_cast<int>(kAllWalls) | 128), 0) << "stray bits";
      EXPECT_FALSE(x == 0 && Open(maze, x, y, WallState::LEFT)) << "open to the left of the grid";
      EXPECT_FALSE(x == width - 1 && Open(maze, x, y, WallState::RIGHT)) << "open to the right";
      EXPECT_FALSE(y == 0 && Open(maze, x, y, WallState::DOWN)) << "open below the grid";
      EXPECT_FALSE(y == height - 1 && Open(maze, x, y, WallState::UP)) << "open above the grid";
      // A shared wall is stored in both cells, so looking right and up from each cell meets it
      // once and counts it once. A 2 x 2 grid has 4 inner walls, of which 3 must be open.
      if (x + 1 < width) {
        EXPECT_EQ(Open(maze, x, y, WallState::RIGHT), Open(maze, x + 1, y, WallState::LEFT));
        openings += Open(maze, x, y, WallState::RIGHT);
      }
      if (y + 1 < height) {
        EXPECT_EQ(Open(maze, x, y, WallState::UP), Open(maze, x, y + 1, WallState::DOWN));
        openings += Open(maze, x, y, WallState::UP);
      }
    }
  }
  EXPECT_EQ(openings, width * height - 1);

  std::vector<std::vector<bool>> reached(width, std::vector<bool>(height, false));
  std::vector<MazeGenerator::Position> pending{{0, 0}};
  reached[0][0] = true;
  int reachedCount = 1;
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    // Marking a cell when it is pushed, not when it is popped, keeps it from being queued and
    // counted twice.
    const auto visit = [&](int nx, int ny, WallState wall) {
      if (!Open(maze, x, y, wall) || reached[nx][ny]) return;
      reached[nx][ny] = true;
      ++reachedCount;
      pending.push_back({nx, ny});
    };
    // The bounds tests can't be left to the wall flags: the EXPECT checks above don't stop the
    // function, so a maze with an opening in its outer edge still gets here and would index
    // outside the grid.
    if (x > 0) visit(x - 1, y, WallState::LEFT);
    if (x + 1 < width) visit(x + 1, y, WallState::RIGHT);
    if (y > 0) visit(x, y - 1, WallState::DOWN);
    if (y + 1 < height) visit(x, y + 1, WallState::UP);
  }
  EXPECT_EQ(reachedCount, width * height);
}

TEST(MazeGeneratorTest, ASingleCellKeepsAllFourWalls) {
  for (uint64_t seed : {0ull, 1ull, 99ull}) {
    const Maze maze = MazeGenerator::Generate(1, 1, seed);
    ASSERT_EQ(maze.size(), 1u);
    ASSERT_EQ(maze[0].size(), 1u);
    // The four wall bits make 15 and the visited bit 128, together 143, whatever the seed, as
    // there is no neighbour to open towards.
    EXPECT_EQ(static_cast<int>(maze[0][0]), 143);
  }
}

// A strip of n cells has just n - 1 inner walls and needs n - 1 openings, so the seed has no
// choice to make.
TEST(MazeGeneratorTest, ASingleColumnOrRowIsAStraightCorridor) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1, 2}, Case{1, 7}, Case{7, 1}, Case{2, 1}}) {
    for (uint64_t seed = 0; seed < 8; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " seed " << seed);
      const Maze maze = MazeGenerator::Generate(c.width, c.height, seed);
      ExpectPerfectMaze(maze, c.width, c.height);
      // The walls along the corridor's sides all stay; every wall across it opens.
      const bool column = c.width == 1;
      const int length = column ? c.height : c.width;
      for (int i = 0; i < length; ++i) {
        const int x = column ? 0 : i;
        const int y = column ? i : 0;
        const WallState side1 = column ? WallState::LEFT : WallState::DOWN;
        const WallState side2 = column ? WallState::RIGHT : WallState::UP;
        const WallState back = column ? WallState::DOWN : WallState::LEFT;
        const WallState ahead = column ? WallState::UP : WallState::RIGHT;
        EXPECT_FALSE(Open(maze, x, y, side1));
        EXPECT_FALSE(Open(maze, x, y, side2));
        EXPECT_EQ(Open(maze, x, y, back), i > 0);
        EXPECT_EQ(Open(maze, x, y, ahead), i < length - 1);
      }
    }
  }
}

TEST(MazeGeneratorTest, EveryMazeIsASpanningTreeWithMatchingWalls) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{2, 2}, Case{3, 5}, Case{8, 8}, Case{17, 4}, Case{40, 30}}) {
    for (uint64_t seed = 0; seed < 25; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " seed " << seed);
      ExpectPerfectMaze(MazeGenerator::Generate(c.width, c.height, seed), c.width, c.height);
      // Without this, a broken generator could repeat its messages for up to 1200 cells in each
      // remaining maze.
      if (HasFailure()) return;
    }
  }
}

TEST(MazeGeneratorTest, TheSameSeedGivesTheSameMazeAndOthersDiffer) {
  const Maze first = MazeGenerator::Generate(12, 9, 42);
  EXPECT_EQ(MazeGenerator::Generate(12, 9, 42), first);
  // A source seeded with 42 must lead to the same maze as passing the seed itself.
  engine::Random random(42);
  EXPECT_EQ(MazeGenerator::Generate(12, 9, random), first);
  // The source is used and left advanced: the next maze from it is another one.
  EXPECT_NE(MazeGenerator::Generate(12, 9, random), first);
  EXPECT_NE(MazeGenerator::Generate(12, 9, 43), first);
}

// The layout isn't known in advance here, so the general properties are what can be checked.
TEST(MazeGeneratorTest, TheClockSeededFormCarvesAPerfectMaze) {
  ExpectPerfectMaze(MazeGenerator::Generate(10, 6), 10, 6);
}

TEST(MazeGeneratorTest, AGridWithNoCellsGivesAnEmptyMaze) {
  EXPECT_TRUE(MazeGenerator::Generate(0, 5, 1).empty());
  // Five columns without cells must also come back as no columns at all.
  EXPECT_TRUE(MazeGenerator::Generate(5, 0, 1).empty());
  EXPECT_TRUE(MazeGenerator::Generate(-3, 4, 1).empty());
}

}  // namespace
