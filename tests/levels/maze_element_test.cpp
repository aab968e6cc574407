#include "scene/elements/maze_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "scene/layers.h"
#include "scene/level_file.h"
#include "scene/level_geometry.h"
#include "scene/level_template.h"
#include "scene/main_scene.h"

namespace {

using Json = nlohmann::ordered_json;

// Whether the point (x, z) lies inside a wall box seen from above.
bool InWall(const std::vector<MazeWallBox>& boxes, float x, float z) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const MazeWallBox& b) {
    return std::abs(x - b.centre.x) < b.size.x / 2 && std::abs(z - b.centre.z) < b.size.z / 2;
  });
}

// The passages the built walls leave, read back from the boxes alone: two
// neighbouring cells join when the middle of the edge between them is free.
struct Passages {
  int joins = 0;
  int reached = 0;  // cells reached from the entrance cell through open edges
};

Passages ReadPassages(const LevelMaze& m, const std::vector<MazeWallBox>& boxes) {
  const auto cellX = [&](int c) { return m.ColumnX(c); };
  const auto cellZ = [&](int r) { return m.fromZ + (static_cast<float>(r) + 0.5f) * m.cellSize; };
  std::vector<int> parent(static_cast<size_t>(m.rows * m.columns));
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<std::vector<int>> next(parent.size());
  Passages p;
  for (int c = 0; c < m.columns; ++c)
    for (int r = 0; r < m.rows; ++r) {
      const int i = c * m.rows + r;
      if (c + 1 < m.columns && !InWall(boxes, cellX(c) + m.cellSize / 2, cellZ(r))) {
        next[i].push_back(i + m.rows);
        next[i + m.rows].push_back(i);
        ++p.joins;
      }
      if (r + 1 < m.rows && !InWall(boxes, cellX(c), cellZ(r) + m.cellSize / 2)) {
        next[i].push_back(i + 1);
        next[i + 1].push_back(i);
        ++p.joins;
      }
    }
  std::vector<bool> seen(parent.size());
  std::vector<int> open{m.EntranceColumn() * m.rows};
  seen[open[0]] = true;
  while (!open.empty()) {
    const int i = open.back();
    open.pop_back();
    ++p.reached;
    for (int n : next[i])
      if (!seen[n]) seen[n] = true, open.push_back(n);
  }
  return p;
}

// Every cell joins every other by one way (a spanning tree: all reached, one
// join fewer than cells), the outer wall is closed but for the entrance on
// the start side and the exit on the finish side, and no wall leaves the
// maze's footprint.
TEST(MazeWalls, LeaveOneWayBetweenAnyTwoCellsAndOneGapAtEachEnd) {
  struct Case {
    int rows, columns, seed;
  };
  for (const Case c : {Case{1, 1, 0}, Case{5, 1, 3}, Case{1, 6, 4}, Case{5, 4, 7}, Case{9, 7, 123}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " seed " +
                 std::to_string(c.seed));
    LevelMaze m;
    m.rows = c.rows;
    m.columns = c.columns;
    m.cellSize = 2.5f;
    m.fromZ = 10;
    m.seed = c.seed;
    const std::vector<MazeWallBox> boxes = MazeWallBoxes(m);
    const Passages p = ReadPassages(m, boxes);
    EXPECT_EQ(p.reached, c.rows * c.columns);
    EXPECT_EQ(p.joins, c.rows * c.columns - 1);

    for (int col = 0; col < c.columns; ++col) {
      EXPECT_EQ(InWall(boxes, m.ColumnX(col), m.fromZ), col != m.EntranceColumn())
          << "start side, column " << col;
      EXPECT_EQ(InWall(boxes, m.ColumnX(col), m.ToZ()), col != m.ExitColumn())
          << "finish side, column " << col;
    }
    for (int row = 0; row < c.rows; ++row) {
      const float z = m.fromZ + (static_cast<float>(row) + 0.5f) * m.cellSize;
      EXPECT_TRUE(InWall(boxes, -m.Width() / 2, z)) << "left side, row " << row;
      EXPECT_TRUE(InWall(boxes, m.Width() / 2, z)) << "right side, row " << row;
    }
    for (const MazeWallBox& b : boxes) {
      EXPECT_LE(std::abs(b.centre.x) + b.size.x / 2, m.Width() / 2 + m.wallThickness / 2 + 1e-4f);
      EXPECT_GE(b.centre.z - b.size.z / 2, m.fromZ - m.wallThickness / 2 - 1e-4f);
      EXPECT_LE(b.centre.z + b.size.z / 2, m.ToZ() + m.wallThickness / 2 + 1e-4f);
      EXPECT_FLOAT_EQ(b.centre.y, m.wallHeight / 2);
      EXPECT_FLOAT_EQ(b.size.y, m.wallHeight);
    }
  }
}

TEST(MazeWalls, TheSeedChoosesTheLayoutAndKeepsIt) {
  LevelMaze m;
  m.rows = 6;
  m.columns = 6;
  m.cellSize = 2;
  const auto layout = [](const std::vector<MazeWallBox>& boxes) {
    std::vector<float> v;
    for (const MazeWallBox& b : boxes)
      v.insert(v.end(), {b.centre.x, b.centre.z, b.size.x, b.size.z});
    return v;
  };
  m.seed = 5;
  const std::vector<float> first = layout(MazeWallBoxes(m));
  EXPECT_EQ(layout(MazeWallBoxes(m)), first);
  m.seed = 6;
  EXPECT_NE(layout(MazeWallBoxes(m)), first);
}

// A floor 10 wide from z 0 to 39.6, the start row at z -3, ending springs at its end.
Json MazeLevel() {
  return Json::parse(R"({
    "name": "Maze",
    "runnerCount": 4,
    "centerPlayerOnStartLane": true,
    "track": {
      "floorLength": 39.6, "endingPlatformOffset": 0.4, "floorWidth": 10, "sideWallHeight": 2.5,
      "startingPlatformLength": 6, "startingPlatformWidth": 10,
      "endingPlatformLength": 14, "endingPlatformWidth": 10
    },
    "midSpawnPos": [0, 0, -3],
    "endingSpawnPos": [0, 0, 52],
    "finishLine": {"z": 40.6, "size": [10, 4, 1.2]},
    "springs": [
      {"position": [-4, 0, 39.3], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [-2, 0, 39.3], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [0, 0, 39.3], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [2, 0, 39.3], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [4, 0, 39.3], "maxJumpAngle": 40, "isEndingSpring": true}
    ],
    "maze": {"rows": 5, "columns": 3, "cellSize": 3.3, "fromZ": 10, "seed": 7}
  })");
}

engine::Result<LevelDescription> Parse(const Json& level) {
  return ParseLevelFile(level.dump(), "maze.json");
}

// The level is refused with `message` in its one-line reason.
void ExpectRefused(const Json& level, const std::string& message) {
  const auto read = Parse(level);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find(message), std::string::npos) << read.error();
}

TEST(MazeElement, ReadsItsFieldsWithLowThinWallsByDefault) {
  const auto read = Parse(MazeLevel());
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_TRUE(read->maze.has_value());
  const LevelMaze& m = *read->maze;
  EXPECT_EQ(m.rows, 5);
  EXPECT_EQ(m.columns, 3);
  EXPECT_EQ(m.cellSize, 3.3f);
  EXPECT_EQ(m.fromZ, 10);
  EXPECT_EQ(m.seed, 7);
  EXPECT_EQ(m.wallHeight, 0.8f);
  EXPECT_EQ(m.wallThickness, 0.3f);

  Json without = MazeLevel();
  without.erase("maze");
  const auto plain = Parse(without);
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_FALSE(plain->maze.has_value());
}

TEST(MazeElement, RefusesAMazeThatDoesNotFitOrShutsTheWay) {
  struct Case {
    const char* what;
    Json maze;  // merged over the good maze
    const char* field;
    const char* reason;
  };
  const Case cases[] = {
      {"wider than the floor", {{"columns", 5}}, "maze.columns", "wider than the floor's 10"},
      {"past the floor's end", {{"rows", 12}}, "maze.fromZ", "must keep the maze on the central floor"},
      {"behind the floor", {{"fromZ", -1}}, "maze.fromZ", "must keep the maze on the central floor"},
      {"passages too narrow for two rivals to pass",
       {{"cellSize", 2.5}, {"wallThickness", 0.3}},
       "maze.wallThickness",
       "leaves passages 2.2 wide"},
      {"walls a runner steps over", {{"wallHeight", 0.3}}, "maze.wallHeight", "0.5"},
      {"no cells", {{"rows", 0}}, "maze.rows", ""},
      {"an unknown field", {{"exits", 2}}, "maze.exits", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json level = MazeLevel();
    level["maze"].update(c.maze);
    const auto read = Parse(level);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().find('\n'), std::string::npos) << read.error();
    EXPECT_NE(read.error().find(std::string("maze.json: ") + c.field + ": "), std::string::npos)
        << read.error();
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
  }
}

TEST(MazeElement, RefusesAMazeOverTheStartRowOrASpring) {
  Json onStart = MazeLevel();
  onStart["midSpawnPos"] = Json::array({0, 0, -0.5});
  onStart["maze"]["fromZ"] = 0;
  ExpectRefused(onStart, "maze.fromZ: must lie at least 1 ahead of the start row");

  Json spring = MazeLevel();
  spring["springs"].push_back(Json::parse(R"({"position": [1, 0, 15]})"));
  ExpectRefused(spring, "springs[5].position: stands in or beside the maze");

  // 5 before the maze, a mid-track throw of about 7.9 comes down in it.
  Json throwing = MazeLevel();
  throwing["springs"].push_back(Json::parse(R"({"position": [0, 0, 5]})"));
  ExpectRefused(throwing, "springs[5].position: throws a runner onto the maze");
  // Far enough back, the throw lands before the maze.
  throwing["springs"][5]["position"] = Json::array({0, 0, 1});
  EXPECT_TRUE(Parse(throwing).ok());

  Json tutorial = MazeLevel();
  tutorial["tutorialSpring"] = Json::parse(R"({"position": [0, 0, 9.5]})");
  ExpectRefused(tutorial, "tutorialSpring.position: stands in or beside the maze");
}

// Built into the level: the walls stand as static boxes on the maze-wall
// layer, and a navigation mesh that takes that layer as solid leads round
// them, where one built from the floors alone runs straight through.
class BuiltMaze : public ::testing::Test {
 protected:
  BuiltMaze() : templates(assets) {
    auto read = Parse(MazeLevel());
    EXPECT_TRUE(read.ok()) << read.error();
    description = *read;
    level = MakeLevelTemplate(description, assets, templates);
    engine.GetScene().Instantiate(*level);
    engine.Step(1.0f / 60);
  }

  // Length of the path from the start row to past the maze's exit.
  float PathLength(engine::LayerMask walkable) {
    auto& nav = engine::NavigationSystem::Active(engine);
    nav.walkableLayers = walkable;
    nav.Scan();
    std::vector<engine::Vector3> corners;
    EXPECT_TRUE(nav.FindPath({0, 0, -3}, description.maze->ExitPoint(), corners));
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
      length += engine::Distance(corners[i - 1], corners[i]);
      // Each leg of the path keeps off the walls.
      if (!walkable.Contains(layers::kMazeWall)) continue;
      for (float s = 0; s <= 1; s += 0.05f) {
        const engine::Vector3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * s;
        EXPECT_FALSE(InWall(MazeWallBoxes(*description.maze), p.x, p.z)) << p.x << ", " << p.z;
      }
    }
    return length;
  }

  GameAssets assets;
  RaceTemplates templates;
  LevelDescription description;
  std::unique_ptr<engine::Template> level;
  engine::Engine engine;
};

TEST_F(BuiltMaze, WallsAreStaticBoxesOnTheMazeWallLayer) {
  const std::vector<MazeWallBox> boxes = MazeWallBoxes(*description.maze);
  int walls = 0;
  for (engine::BoxCollider* box : engine.GetScene().FindObjectsByType<engine::BoxCollider>())
    if (box->gameObject().layer() == layers::kMazeWall) {
      ++walls;
      EXPECT_FALSE(box->isTrigger);
    }
  EXPECT_EQ(walls, static_cast<int>(boxes.size()));
}

TEST_F(BuiltMaze, TheRivalsMeshLeadsRoundTheWalls) {
  const engine::Vector3 exit = description.maze->ExitPoint();
  const float straight = engine::Distance(engine::Vector3(0, 0, -3), exit);
  EXPECT_NEAR(PathLength(engine::LayerMask::Of({layers::kGround})), straight, 0.5f);
  EXPECT_GT(PathLength(engine::LayerMask::Of({layers::kGround, layers::kMazeWall})), straight + 1);
}

// Horizontal distance from (x, z) to the nearest wall box, 0 inside one.
float WallDistance(const std::vector<MazeWallBox>& boxes, float x, float z) {
  float nearest = 1e9f;
  for (const MazeWallBox& b : boxes) {
    const float dx = std::max(std::abs(x - b.centre.x) - b.size.x / 2, 0.0f);
    const float dz = std::max(std::abs(z - b.centre.z) - b.size.z / 2, 0.0f);
    nearest = std::min(nearest, std::hypot(dx, dz));
  }
  return nearest;
}

// With the game's navigation settings, the rivals' paths through a maze keep
// clear of every wall by more than a runner's radius, past the walls' ends
// too: there, with a path 0.32 off a wall's end, two rivals side by side held
// each other for good.
TEST(MazePaths, KeepMoreThanARunnersRadiusOffEveryWall) {
  struct Layout {
    int rows, columns;
    float cellSize;
    int seed;
  };
  for (const Layout l : {Layout{5, 3, 3.3f, 7}, Layout{4, 3, 3.3f, 1}, Layout{4, 3, 3.3f, 3},
                         Layout{6, 3, 3.3f, 12}, Layout{5, 2, 4.5f, 5}}) {
    SCOPED_TRACE(::testing::Message() << l.rows << " x " << l.columns << ", seed " << l.seed);
    Json file = MazeLevel();
    file["maze"] = {
        {"rows", l.rows}, {"columns", l.columns}, {"cellSize", l.cellSize}, {"fromZ", 10}, {"seed", l.seed}};
    const auto read = Parse(file);
    ASSERT_TRUE(read.ok()) << read.error();
    GameAssets assets;
    RaceTemplates templates(assets);
    engine::Engine engine;
    BuildMainScene(engine, assets);
    auto level = MakeLevelTemplate(*read, assets, templates);
    engine.GetScene().Instantiate(*level);
    engine.Step(1.0f / 60);
    auto& nav = engine::NavigationSystem::Active(engine);
    nav.Scan();
    const std::vector<MazeWallBox> boxes = MazeWallBoxes(*read->maze);
    float closest = 1e9f;
    std::vector<engine::Vector3> corners;
    for (const float x : {-3.5f, -1.05f, 0.0f, 1.05f, 3.5f}) {
      ASSERT_TRUE(nav.FindPath({x, 0, -3}, read->maze->ExitPoint(), corners));
      for (size_t i = 1; i < corners.size(); ++i)
        for (float s = 0; s <= 1; s += 0.02f) {
          const engine::Vector3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * s;
          closest = std::min(closest, WallDistance(boxes, p.x, p.z));
        }
    }
    EXPECT_GT(closest, kRunnerRadius + 0.1f);
  }
}

}  // namespace
