#include "scene/elements/track_element.h"

#include <algorithm>
#include <string>
#include <utility>

#include "levels/platform_builder.h"
#include "platform/data/number_text.h"
#include "platform/render/particle_system.h"
#include "scene/elements/level_number_bounds.h"
#include "scene/elements/static_box.h"
#include "scene/layers.h"
#include "scene/level_description.h"
#include "scene/level_geometry.h"

namespace {

using namespace level_bounds;

constexpr engine::NumberBounds kParticleRate{0, 1000};
constexpr float kMaxSceneryCubes = 20000;

constexpr float kFloorThickness = 1.0f;
constexpr float kWallThickness = 0.5f;
constexpr float kEndWallHeight = 0.5f;
constexpr float kEndWallThickness = 0.2f;

// Floors in two tones, so the pieces read apart.
constexpr engine::Color kFloorColour{0.42f, 0.47f, 0.58f, 1};
constexpr engine::Color kEndsColour{0.36f, 0.6f, 0.42f, 1};

// Scenery cubes: pale, well below the floor so none rises into the track
// during a race, from a fixed seed so every level's scatter stays put.
constexpr engine::Color kSceneryColour{0.86f, 0.9f, 0.97f, 1};
constexpr float kSceneryDepth = -10;
constexpr uint32_t kScenerySeed = 0x5ce7e;

// Each scenery cube is kept in memory and drawn every frame: a rate and an
// area that ask for millions would stall the game, so the file is refused.
bool SceneryFits(const engine::JsonValue& track, const LevelTrack& t) {
  const float count = PlatformBuilder::EnvironmentParticleCount(
      t.EmissionAreaRate, t.HorizontalScale, t.FloorLength + t.EndingPlatformOffset + t.VerticalAdd);
  if (count <= kMaxSceneryCubes) return true;
  const engine::JsonValue at = track.Has("emissionAreaRate") ? track["emissionAreaRate"] : track;
  return at.Fail("gives " + engine::NumberText(count) + " scenery cubes over the track (at most " +
                 engine::NumberText(kMaxSceneryCubes) + "): lower emissionAreaRate or horizontalScale");
}

// The navigation mesh is rebuilt from the floors as each level loads; a track
// too large for its grid would stall the load, so it is refused here.
bool CheckNavBudget(const engine::JsonValue& track, const LevelTrack& t) {
  const double cells = NavCellCount(t);
  if (cells <= kMaxNavCells) return true;
  const TrackExtents e(t);
  const float widest = std::max({t.startingPlatformWidth, t.floorWidth, t.endingPlatformWidth});
  return track.Fail(
      "the floors span " + ComputedText(widest) + " across by " + ComputedText(e.endingEnd - e.startingBack) +
      " along, which the rivals' navigation mesh covers with " +
      std::to_string(static_cast<long long>(cells)) + " cells of " + ComputedText(kNavCellSize) +
      " square, more than the " + std::to_string(static_cast<long long>(kMaxNavCells)) +
      " that keep its build short as the level loads");
}

// Rivals find their way on the navigation mesh, which keeps 0.4 (the agent's
// radius, on its grid) from every edge and drops strips narrower than 0.8: on a
// narrower piece of track they would stand still for good.
constexpr float kMinPieceWidth = 1.6f;

bool CheckPieceWidths(const engine::JsonValue& track, const LevelTrack& t) {
  const std::pair<const char*, float> widths[] = {{"floorWidth", t.floorWidth},
                                                  {"startingPlatformWidth", t.startingPlatformWidth},
                                                  {"endingPlatformWidth", t.endingPlatformWidth}};
  for (const auto& [field, width] : widths)
    if (width < kMinPieceWidth)
      return track[field].Fail("must be at least " + ComputedText(kMinPieceWidth) +
                               " so that the rivals' navigation mesh leaves them a way along it, got " +
                               ComputedText(width));
  return true;
}

bool ReadTrack(const engine::JsonValue& level, LevelDescription& d) {
  const engine::JsonValue j = level["track"];
  LevelTrack& t = d.track;
  return j.Fields(
             {"floorLength", "endingPlatformOffset", "floorWidth", "sideWallHeight", "startingPlatformLength",
              "startingPlatformWidth", "endingPlatformLength", "endingPlatformWidth"},
             {"horizontalScale", "verticalAdd", "emissionAreaRate"}) &&
         j.ReadNumber("floorLength", kLength, t.FloorLength) &&
         j.ReadNumber("endingPlatformOffset", kLength, t.EndingPlatformOffset) &&
         j.ReadNumber("floorWidth", kSize, t.floorWidth) &&
         j.ReadNumber("sideWallHeight", kLength, t.sideWallHeight) &&
         j.ReadNumber("startingPlatformLength", kSize, t.startingPlatformLength) &&
         j.ReadNumber("startingPlatformWidth", kSize, t.startingPlatformWidth) &&
         j.ReadNumber("endingPlatformLength", kSize, t.endingPlatformLength) &&
         j.ReadNumber("endingPlatformWidth", kSize, t.endingPlatformWidth) &&
         j.ReadNumber("horizontalScale", kLength, t.HorizontalScale) &&
         j.ReadNumber("verticalAdd", kLength, t.VerticalAdd) &&
         j.ReadNumber("emissionAreaRate", kParticleRate, t.EmissionAreaRate) && CheckPieceWidths(j, t) &&
         CheckNavBudget(j, t) && SceneryFits(j, t);
}

// A floor piece along its parent's z from `fromZ`, `length` long, with its top at y = 0.
void Floor(engine::GameObject& parent, float fromZ, float length, float width, engine::Color colour) {
  StaticBox(parent, "Floor", layers::kGround, {0, -kFloorThickness / 2, fromZ + length / 2},
            {width, kFloorThickness, length}, colour);
}

// Walls along both edges of a piece `width` wide, from `fromZ` to `toZ` of the parent's z.
void SideWalls(engine::GameObject& walls, const std::string& name, float fromZ, float toZ, float width,
               float h) {
  const float x = width / 2 + kWallThickness / 2;
  const engine::Vector3 size(kWallThickness, h, toZ - fromZ);
  StaticBox(walls, name + "Left", layers::kWall, {-x, h / 2, (fromZ + toZ) / 2}, size);
  StaticBox(walls, name + "Right", layers::kWall, {x, h / 2, (fromZ + toZ) / 2}, size);
}

// Where the piece before `z` (widthBefore wide) meets the one after it: on
// each side, a wall across the wider piece's overhang, its face on the line
// z and its body off the wider piece, so it takes none of its floor.
void StepWalls(engine::GameObject& walls, const std::string& name, float z, float widthBefore,
               float widthAfter, float h) {
  const float inner = std::min(widthBefore, widthAfter) / 2;
  const float outer = std::max(widthBefore, widthAfter) / 2 + kWallThickness;
  if (outer - inner <= kWallThickness) return;  // same width: the side walls meet
  const float centreZ = z + (widthBefore > widthAfter ? kWallThickness : -kWallThickness) / 2;
  const engine::Vector3 size(outer - inner, h, kWallThickness);
  StaticBox(walls, name + "Left", layers::kWall, {-(inner + outer) / 2, h / 2, centreZ}, size);
  StaticBox(walls, name + "Right", layers::kWall, {(inner + outer) / 2, h / 2, centreZ}, size);
}

// Cubes scattered over an area below and beside the track, still and lit,
// for a sense of height and speed. They are drawn from their own seed, so a
// seeded race plays the same with them as without them.
void EnvironmentCubes(engine::GameObject& platforms) {
  engine::GameObject& fx = platforms.CreateChild("FX");
  fx.transform().SetLocalPosition({0, kSceneryDepth, 0});
  fx.AddComponent<EnvironmentPlacer>();  // where tools find the level's scenery
  engine::GameObject& cubes = fx.CreateChild("FX_EnvironmentCubes");
  auto& particles = cubes.AddComponent<engine::ParticleSystem>();
  particles.looping = false;
  particles.duration = 1;
  particles.rateOverTime = 0;
  particles.startLifetime = 1e6f;                               // scenery: it outlasts any race
  particles.startSpeed = engine::ParticleRange(0.005f, 0.04f);  // minutes before any nears the floor
  particles.startSize = engine::ParticleRange(0.25f, 0.9f);
  particles.startColor = kSceneryColour;
  particles.renderMode = engine::ParticleRenderMode::Cube;
  particles.randomSeed = kScenerySeed;
  // The area lies flat, its length along the track, and the cubes drift up.
  particles.shape.type = engine::ParticleShapeType::Box;
  particles.shape.rotation = {-90, 0, 0};
}

// Platforms, walls and scenery as the platform builder's pieces, each built
// for its own origin: the builder then places and stretches them from the
// file's lengths. The floor is authored one unit long and stretched to
// FloorLength, its walls likewise (reaching on along the gap); the ending
// platform's content starts at its own origin.
void BuildPlatforms(engine::GameObject& root, const LevelTrack& t) {
  engine::GameObject& platforms = root.CreateChild("Platforms");
  engine::GameObject& starting = platforms.CreateChild("StartingPlatform");
  engine::GameObject& central = platforms.CreateChild("CentralPlatform");
  engine::GameObject& ending = platforms.CreateChild("EndingPlatform");
  engine::GameObject& walls = platforms.CreateChild("SideWalls");
  EnvironmentCubes(platforms);

  Floor(starting, -t.startingPlatformLength, t.startingPlatformLength, t.startingPlatformWidth, kEndsColour);
  Floor(central, 0, 1, t.floorWidth, kFloorColour);
  Floor(ending, 0, t.endingPlatformLength, t.endingPlatformWidth, kEndsColour);

  // Each piece has its own side walls, flush with its edges: walls at the
  // widest piece's edges would leave a ditch beside a narrower floor, into
  // which a sideways throw drops a runner for good. Where the width changes,
  // a cross wall closes the step, and the walls close both ends, so no runner
  // can leave the track.
  if (t.sideWallHeight > 0) {
    const float h = t.sideWallHeight;
    const float gap = t.EndingPlatformOffset;
    SideWalls(starting, "Start", -t.startingPlatformLength, 0, t.startingPlatformWidth, h);
    StepWalls(starting, "StartStep", 0, t.startingPlatformWidth, t.floorWidth, h);
    StaticBox(starting, "Back", layers::kWall, {0, h / 2, -t.startingPlatformLength - kWallThickness / 2},
              {t.startingPlatformWidth + 2 * kWallThickness, h, kWallThickness});
    // The floor's walls run on along the gap in one piece, stretched with the
    // floor: a seam at the floor's end would bump a runner sliding along the
    // wall there. A floor of no length stretches nothing, so the gap's walls
    // then stand on their own.
    if (t.FloorLength > 0) {
      SideWalls(walls, "Floor", 0, (t.FloorLength + gap) / t.FloorLength, t.floorWidth, h);
    } else if (gap > 0) {
      SideWalls(ending, "Gap", -gap, 0, t.floorWidth, h);
    }
    if (gap > 0) {
      // A low wall closes the floor's end behind the ending springs: a runner
      // reaches the ending platform only over it, thrown by one of them.
      StaticBox(ending, "EndWall", layers::kWall, {0, kEndWallHeight / 2, -gap + kEndWallThickness / 2},
                {t.floorWidth, kEndWallHeight, kEndWallThickness});
    }
    SideWalls(ending, "Ending", 0, t.endingPlatformLength, t.endingPlatformWidth, h);
    StepWalls(ending, "EndingStep", 0, t.floorWidth, t.endingPlatformWidth, h);
    StaticBox(ending, "Front", layers::kWall, {0, h / 2, t.endingPlatformLength + kWallThickness / 2},
              {t.endingPlatformWidth + 2 * kWallThickness, h, kWallThickness});
  }

  auto& builder = platforms.AddComponent<PlatformBuilder>();
  builder.FloorLength = t.FloorLength;
  builder.EndingPlatformOffset = t.EndingPlatformOffset;
  builder.HorizontalScale = t.HorizontalScale;
  builder.VerticalAdd = t.VerticalAdd;
  builder.EmissionAreaRate = t.EmissionAreaRate;
  builder.Build();
  // Room for exactly the burst the builder sized.
  builder._envCubes->maxParticles = static_cast<int>(builder.EnvironmentParticleCount());
}

LevelElementBuild PrepareTrack(const LevelDescription& d, GameAssets&, const RaceTemplates&) {
  return [track = d.track](const LevelInstance& level) { BuildPlatforms(level.root, track); };
}

constexpr std::string_view kRequired[] = {"track"};

}  // namespace

const LevelElementKind kTrackElement{kRequired, {}, ReadTrack, PrepareTrack};
