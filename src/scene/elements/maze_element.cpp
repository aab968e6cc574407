#include "scene/elements/maze_element.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levels/maze_generator.h"
#include "platform/data/number_text.h"
#include "scene/elements/level_number_bounds.h"
#include "scene/elements/static_box.h"
#include "scene/layers.h"
#include "scene/level_description.h"
#include "scene/level_geometry.h"

namespace {

using engine::NumberText;

// A maze of a thousand cells would be thousands of boxes in the physics and
// far more than a race on a phone's track can use.
constexpr int kMaxCells = 32;
// Below the navigation agent's step (0.4) a wall would be a kerb the rivals
// walk into; a runner walks over nothing higher than that either.
constexpr engine::NumberBounds kWallHeight{0.5, 3};
// Rivals keep 0.6 from either wall (their radius on the mesh's grid and
// kMazeWallMargin), and two of them meeting at a wall's end
// must have room to pass: passages of 2.2 let two rivals jam there for good in
// about one race of twenty.
constexpr float kMinPassage = 3.0f;
// The start row and the spring pads keep this far from any wall, so no runner
// starts inside one and no pad's volume reaches into one.
constexpr float kClearance = 1.0f;

bool CheckFits(const engine::JsonValue& maze, const LevelDescription& d, const LevelMaze& m) {
  const float passage = m.cellSize - m.wallThickness;
  if (passage < kMinPassage)
    return maze["wallThickness"].Fail("leaves passages " + ComputedText(passage) +
                                      " wide between walls (cellSize - wallThickness), at least " +
                                      ComputedText(kMinPassage) +
                                      " so that the rivals' navigation mesh keeps a way through");
  if (m.Width() > d.track.floorWidth)
    return maze["columns"].Fail("makes the maze " + ComputedText(m.Width()) +
                                " wide (columns x cellSize), wider than the floor's " +
                                ComputedText(d.track.floorWidth));
  const TrackExtents e(d.track);
  if (m.fromZ < 0 || m.ToZ() > e.floorEnd)
    return maze["fromZ"].Fail("must keep the maze on the central floor (z " + SpanText(0, e.floorEnd) +
                              "), it reaches " + SpanText(m.fromZ, m.ToZ()) +
                              " (rows x cellSize from fromZ)");
  if (d.midSpawnPos.z + kClearance > m.fromZ)
    return maze["fromZ"].Fail("must lie at least " + ComputedText(kClearance) +
                              " ahead of the start row (midSpawnPos z " + NumberText(d.midSpawnPos.z) +
                              "), got " + NumberText(m.fromZ));
  return true;
}

// A pad inside the maze would stand in or against its walls, and a rival that
// heads for it could be walled off from it by a thin gap.
bool CheckSpringsClear(const engine::JsonValue& level, const LevelDescription& d, const LevelMaze& m) {
  const auto inside = [&](const engine::Vector3& p) {
    return std::abs(p.x) < m.Width() / 2 + kClearance && p.z > m.fromZ - kClearance &&
           p.z < m.ToZ() + kClearance;
  };
  const std::string area = "x " + SpanText(-m.Width() / 2 - kClearance, m.Width() / 2 + kClearance) + ", z " +
                           SpanText(m.fromZ - kClearance, m.ToZ() + kClearance);
  for (std::size_t i = 0; i < d.springs.size(); ++i)
    if (inside(d.springs[i].position))
      return level["springs"][i]["position"].Fail("stands in or beside the maze (" + area +
                                                  "): move the spring or the maze");
  if (d.tutorialSpring && inside(d.tutorialSpring->position))
    return level["tutorialSpring"]["position"].Fail("stands in or beside the maze (" + area +
                                                    "): move the spring or the maze");
  return true;
}

// A throw that comes down over the maze can set a runner on a wall's top,
// which is no ground to run on: it would stand there for good. Throws are
// sampled as the level's own throw check samples them, a degree apart.
bool CheckThrowsClear(const engine::JsonValue& level, const LevelDescription& d, const LevelMaze& m) {
  const auto lands = [&](const LevelSpring& s) {
    const float range = LaunchDistance(s.IsEndingSpring ? kEndingLaunch : kMidTrackLaunch);
    for (float yaw = -s.MaxJumpAngle;; yaw = std::min(yaw + 1, s.MaxJumpAngle)) {
      const float x = s.position.x + range * std::sin(yaw * engine::kDeg2Rad);
      const float z = s.position.z + range * std::cos(yaw * engine::kDeg2Rad);
      if (std::abs(x) < m.Width() / 2 + kRunnerRadius && z > m.fromZ - kRunnerRadius &&
          z < m.ToZ() + kRunnerRadius)
        return true;
      if (yaw >= s.MaxJumpAngle) return false;
    }
  };
  const std::string reason = "throws a runner onto the maze (z " + SpanText(m.fromZ, m.ToZ()) +
                             "), where it could come down on a wall's top: move the spring or the maze";
  for (std::size_t i = 0; i < d.springs.size(); ++i)
    if (lands(d.springs[i])) return level["springs"][i]["position"].Fail(reason);
  if (d.tutorialSpring && lands(*d.tutorialSpring)) return level["tutorialSpring"]["position"].Fail(reason);
  return true;
}

bool ReadMaze(const engine::JsonValue& level, LevelDescription& d) {
  if (!level.Has("maze")) return true;
  const engine::JsonValue j = level["maze"];
  LevelMaze m;
  const bool read =
      j.Fields({"rows", "columns", "cellSize", "fromZ"}, {"wallHeight", "wallThickness", "seed"}) &&
      j.ReadInteger("rows", 1, kMaxCells, m.rows) && j.ReadInteger("columns", 1, kMaxCells, m.columns) &&
      j.ReadNumber("cellSize", level_bounds::kSize, m.cellSize) &&
      j.ReadNumber("fromZ", level_bounds::kCoordinate, m.fromZ) &&
      j.ReadNumber("wallHeight", kWallHeight, m.wallHeight) &&
      j.ReadNumber("wallThickness", level_bounds::kSize, m.wallThickness) &&
      j.ReadInteger("seed", 0, 2147483647, m.seed);
  if (!read || !CheckFits(j, d, m) || !CheckSpringsClear(level, d, m) || !CheckThrowsClear(level, d, m))
    return false;
  d.maze = m;
  return true;
}

}  // namespace

std::vector<MazeWallBox> MazeWallBoxes(const LevelMaze& m) {
  const MazeGenerator::Maze cells = MazeGenerator::Generate(m.columns, m.rows, static_cast<uint64_t>(m.seed));
  const float t = m.wallThickness;
  const float h = m.wallHeight;
  const float left = -m.Width() / 2;
  std::vector<MazeWallBox> boxes;
  // A run of wall from cell edge `from` to edge `to` (in cells) on one grid line.
  const auto across = [&](int line, int from, int to) {
    const float z = m.fromZ + static_cast<float>(line) * m.cellSize;
    const float length = static_cast<float>(to - from) * m.cellSize + t;
    boxes.push_back({{left + static_cast<float>(from + to) * m.cellSize / 2, h / 2, z}, {length, h, t}});
  };
  const auto along = [&](int line, int from, int to) {
    const float x = left + static_cast<float>(line) * m.cellSize;
    const float length = static_cast<float>(to - from) * m.cellSize + t;
    boxes.push_back({{x, h / 2, m.fromZ + static_cast<float>(from + to) * m.cellSize / 2}, {t, h, length}});
  };

  // Lines across the track, z = fromZ + row * cellSize for row 0 to rows: each
  // cell below a line owns its wall there (UP), the first row its DOWN wall.
  for (int line = 0; line <= m.rows; ++line) {
    int runFrom = -1;
    for (int x = 0; x <= m.columns; ++x) {
      bool wall = false;
      if (x < m.columns) {
        if (line == 0)
          wall = x != m.EntranceColumn() && HasFlag(cells[x][0], WallState::DOWN);
        else if (line == m.rows)
          wall = x != m.ExitColumn() && HasFlag(cells[x][line - 1], WallState::UP);
        else
          wall = HasFlag(cells[x][line - 1], WallState::UP);
      }
      if (wall && runFrom < 0) runFrom = x;
      if (!wall && runFrom >= 0) {
        across(line, runFrom, x);
        runFrom = -1;
      }
    }
  }
  // Lines along the track, x = left + column * cellSize.
  for (int line = 0; line <= m.columns; ++line) {
    int runFrom = -1;
    for (int y = 0; y <= m.rows; ++y) {
      bool wall = false;
      if (y < m.rows)
        wall =
            line == 0 ? HasFlag(cells[0][y], WallState::LEFT) : HasFlag(cells[line - 1][y], WallState::RIGHT);
      if (wall && runFrom < 0) runFrom = y;
      if (!wall && runFrom >= 0) {
        along(line, runFrom, y);
        runFrom = -1;
      }
    }
  }
  return boxes;
}

namespace {

LevelElementBuild PrepareMaze(const LevelDescription& d, GameAssets&, const RaceTemplates&) {
  if (!d.maze) return [](const LevelInstance&) {};
  return [boxes = MazeWallBoxes(*d.maze)](const LevelInstance& level) {
    engine::GameObject& maze = level.root.CreateChild("Maze");
    for (std::size_t i = 0; i < boxes.size(); ++i)
      StaticBox(maze, "Wall " + std::to_string(i), layers::kMazeWall, boxes[i].centre, boxes[i].size);
  };
}

constexpr std::string_view kOptional[] = {"maze"};

}  // namespace

const LevelElementKind kMazeElement{{}, kOptional, ReadMaze, PrepareMaze};
