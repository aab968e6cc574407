/*
 * Reads the start point and the finish-slot anchor, checks that the runners' row and the slots'
 * row fit their platforms, and builds an anchor object for each. The checks use d.track and
 * d.runnerCount, which must already be read. Each instance's LevelBehaviour gets pointers to its
 * own two anchors, while the ending one is also tied to the finishRow that the assets hold for all
 * instances.
 */
#include "scene/elements/spawn_points_element.h"

#include <cmath>

#include "kit/shared_object_setter.h"
#include "platform/data/number_text.h"
#include "race/level_behaviour.h"
#include "scene/elements/level_number_bounds.h"
#include "scene/game_assets.h"
#include "scene/level_description.h"
#include "scene/level_geometry.h"
#include "scene/runner_body.h"

namespace {

using engine::NumberText;

// Runners and slots are placed on the floor's top, so their point's y says
// how far above it they start.
bool CheckStandsOnFloor(const engine::JsonValue& height, float y) {
  if (y < 0 || y > kMaxStandHeight)
    return height.Fail("must stand on the floor: from 0 (its top) to " + NumberText(kMaxStandHeight) +
                       " above it, got " + NumberText(y));
  return true;
}

// The starting platform ends at z = 0, so a valid start has z from startingBack up to 0. Each
// failure is recorded on the coordinate at fault: 0 is x, 1 is y, 2 is z.
bool CheckStart(const engine::JsonValue& field, const LevelDescription& d) {
  const TrackExtents e(d.track);
  const float half = d.track.startingPlatformWidth * 0.5f;
  const engine::Vector3 spawn = d.midSpawnPos;
  if (spawn.z < e.startingBack || spawn.z > 0)
    return field[2].Fail("must lie on the starting platform (z " + SpanText(e.startingBack, 0) + "), got " +
                         NumberText(spawn.z));
  if (std::abs(spawn.x) > half)
    return field[0].Fail("must lie on the starting platform (x " + SpanText(-half, half) + "), got " +
                         NumberText(spawn.x));
  return CheckStandsOnFloor(field[1], spawn.y);
}

// The row of runners is centred on x = 0 whatever the spawn point's x.
bool CheckRunnerRow(const engine::JsonValue& runnerCount, const LevelDescription& d) {
  // A row has one gap fewer than it has runners: 5 runners span 4 lane spacings, and a single
  // runner spans 0. A row exactly as wide as the platform passes.
  const float row = LevelBehaviour::kLaneSpacing * static_cast<float>(d.runnerCount - 1);
  if (row > d.track.startingPlatformWidth)
    return runnerCount.Fail(NumberText(d.runnerCount) + " runners stand in a row " + ComputedText(row) +
                            " wide (" + NumberText(LevelBehaviour::kLaneSpacing) +
                            " between lanes), wider than track.startingPlatformWidth (" +
                            NumberText(d.track.startingPlatformWidth) + ")");
  return true;
}

bool CheckSlots(const engine::JsonValue& field, const LevelDescription& d) {
  const TrackExtents e(d.track);
  const float half = d.track.endingPlatformWidth * 0.5f;
  const engine::Vector3 anchor = d.endingSpawnPos;
  if (anchor.z < e.endingStart || anchor.z > e.endingEnd)
    return field[2].Fail("must lie on the ending platform (z " + SpanText(e.endingStart, e.endingEnd) +
                         "), got " + NumberText(anchor.z));
  const float n = static_cast<float>(d.runnerCount);
  // Slots are kSlotRowWidth / n apart, with n - 1 gaps between the outer two. For 4 runners that
  // is three quarters of the row width, so the row reaches three eighths of it to each side of the
  // anchor. The division needs a runner count of at least 1.
  const float rowHalf = LevelBehaviour::kSlotRowWidth / n * (n - 1) * 0.5f;
  // Adding the half row to the anchor's distance from the middle tests the end nearer an edge,
  // whichever side it is on: an anchor at x = -2 with a half row of 3 reaches x = -5, so half must
  // be at least 5.
  if (std::abs(anchor.x) + rowHalf > half)
    return field[0].Fail("the row of " + NumberText(d.runnerCount) + " finish slots centred here spans x " +
                         SpanText(anchor.x - rowHalf, anchor.x + rowHalf) + ", off the ending platform (x " +
                         SpanText(-half, half) + ")");
  return CheckStandsOnFloor(field[1], anchor.y);
}

// Each point is read just before the checks that use it, and the first failure ends the chain, so
// a bad start point is reported before a bad slot anchor.
bool ReadSpawnPoints(const engine::JsonValue& level, LevelDescription& d) {
  return level["midSpawnPos"].AsVector3(level_bounds::kCoordinate, d.midSpawnPos) &&
         CheckStart(level["midSpawnPos"], d) && CheckRunnerRow(level["runnerCount"], d) &&
         level["endingSpawnPos"].AsVector3(level_bounds::kCoordinate, d.endingSpawnPos) &&
         CheckSlots(level["endingSpawnPos"], d);
}

LevelElementBuild PrepareSpawnPoints(const LevelDescription& d, GameAssets& a, const RaceTemplates&) {
  return [mid = d.midSpawnPos, ending = d.endingSpawnPos, &a](const LevelInstance& level) {
    engine::GameObject& midSpawn = level.root.CreateChild("Mid Spawn");
    // The file gives the height of the feet, but the anchor marks a runner's centre; without the
    // added half height, runners would start sunk into the floor.
    midSpawn.transform().SetLocalPosition(mid + engine::Vector3(0, kRunnerHalfHeight, 0));
    level.setup.midSpawnPos = &midSpawn;
    engine::GameObject& endingSpawn = level.root.CreateChild("Ending Spawn");
    endingSpawn.transform().SetLocalPosition(ending + engine::Vector3(0, kRunnerHalfHeight, 0));
    level.setup.endingSpawnPos = &endingSpawn;
    endingSpawn.AddComponent<SharedObjectSetter>(&a.finishRow);
  };
}

constexpr std::string_view kRequired[] = {"midSpawnPos", "endingSpawnPos"};

}  // namespace

const LevelElementKind kSpawnPointsElement{kRequired, {}, ReadSpawnPoints, PrepareSpawnPoints};
