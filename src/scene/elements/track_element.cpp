#include "scene/elements/track_element.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "levels/platform_builder.h"
#include "platform/data/number_text.h"
#include "platform/render/mesh_renderer.h"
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

// The navigation mesh is built from the floors as a level loads, on a grid fine
// enough for the edges of walls and drops; a track of too large an area for
// that grid is refused here rather than covered coarsely. (Length alone no
// longer coarsens it: the mesh is built in tiles.)
bool CheckNavBudget(const engine::JsonValue& track, const LevelTrack& t) {
  const engine::NavGrid grid = NavGridOf(t);
  if (!grid.coarsened) return true;
  const TrackExtents e(t);
  const float widest = std::max({t.startingPlatformWidth, t.floorWidth, t.endingPlatformWidth});
  return track.Fail("the floors span " + ComputedText(widest) + " across by " +
                    ComputedText(e.endingEnd - e.startingBack) +
                    " along, more than the rivals' navigation mesh covers with its " +
                    ComputedText(engine::kNavCellSize) + " grid (it would coarsen to " +
                    ComputedText(grid.cellSize) + " and lose the edges of walls and drops)");
}

// The longest floor the game is tried with: the race-scaling benchmark's
// longest, on which a frame still costs what it does on a short track. The
// navigation mesh covers longer ones, in more tiles, but nothing has raced
// on them.
constexpr float kMaxFloorLength = 3200;

bool CheckFloorLength(const engine::JsonValue& track, const LevelTrack& t) {
  if (t.FloorLength <= kMaxFloorLength) return true;
  return track["floorLength"].Fail("is " + ComputedText(t.FloorLength) + ", longer than the " +
                                   ComputedText(kMaxFloorLength) + " the game is tried with");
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

// A floor is only as long as any distance in a level: it is laid as boxes of
// bounded length (kMaxBoxLength), so its length alone never costs a runner
// its footing.
constexpr engine::NumberBounds kFloorLength = kLength;

bool ReadTrack(const engine::JsonValue& level, LevelDescription& d) {
  const engine::JsonValue j = level["track"];
  LevelTrack& t = d.track;
  return j.Fields(
             {"floorLength", "endingPlatformOffset", "floorWidth", "sideWallHeight", "startingPlatformLength",
              "startingPlatformWidth", "endingPlatformLength", "endingPlatformWidth"},
             {"horizontalScale", "verticalAdd", "emissionAreaRate"}) &&
         j.ReadNumber("floorLength", kFloorLength, t.FloorLength) &&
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
         CheckFloorLength(j, t) && CheckNavBudget(j, t) && SceneryFits(j, t);
}

// Bullet's contacts between a runner's capsule and a box lose precision with
// the box's size: on a box 1000 long a runner in its middle sinks a tenth into
// it, on a longer one far enough to stick. A floor or wall of any length
// collides as boxes no longer than this, end to end, on which a runner stands
// within a ten-thousandth; a piece up to this long stays one box.
constexpr float kMaxBoxLength = 100;

// A StaticBox whose length along z (`size.z`, in a parent whose z scale is
// `stretch`) may exceed kMaxBoxLength in the world: then its collider is cut
// into equal boxes under one object, while one mesh still shows the whole
// piece, so the cuts show nowhere (a see-through wall would show each end).
void LongBox(engine::GameObject& parent, std::string_view name, int layer, engine::Vector3 centre,
             engine::Vector3 size, engine::Color colour, float stretch) {
  const int boxes = std::max(1, static_cast<int>(std::ceil(size.z * stretch / kMaxBoxLength)));
  if (boxes == 1) {
    StaticBox(parent, name, layer, centre, size, colour);
    return;
  }
  engine::GameObject& piece = parent.CreateChild(name);
  piece.SetLayer(layer);
  piece.transform().SetLocalPosition(centre);
  engine::GameObject& mesh = piece.CreateChild("Mesh");
  mesh.transform().SetLocalScale(size);
  mesh.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
  const float along = size.z / static_cast<float>(boxes);
  for (int i = 0; i < boxes; ++i)
    StaticBox(piece, name, layer, {0, 0, -size.z / 2 + along * (static_cast<float>(i) + 0.5f)},
              {size.x, size.y, along}, engine::Color{0, 0, 0, 0});
}

// A floor piece along its parent's z from `fromZ`, `length` long, with its top
// at y = 0; `stretch` is the parent's z scale.
void Floor(engine::GameObject& parent, float fromZ, float length, float width, engine::Color colour,
           float stretch = 1) {
  LongBox(parent, "Floor", layers::kGround, {0, -kFloorThickness / 2, fromZ + length / 2},
          {width, kFloorThickness, length}, colour, stretch);
}

// Walls along both edges of a piece `width` wide, from `fromZ` to `toZ` of the
// parent's z, whose z scale is `stretch`.
void SideWalls(engine::GameObject& walls, const std::string& name, float fromZ, float toZ, float width,
               float h, float stretch = 1) {
  const float x = width / 2 + kWallThickness / 2;
  const engine::Vector3 size(kWallThickness, h, toZ - fromZ);
  LongBox(walls, name + "Left", layers::kWall, {-x, h / 2, (fromZ + toZ) / 2}, size, kLevelWallColour,
          stretch);
  LongBox(walls, name + "Right", layers::kWall, {x, h / 2, (fromZ + toZ) / 2}, size, kLevelWallColour,
          stretch);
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
  Floor(central, 0, 1, t.floorWidth, kFloorColour, t.FloorLength);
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
    // wall there. (A long wall's collider is cut all the same, but into
    // boxes in one plane, which a runner sliding along crosses smoothly.) A
    // floor of no length stretches nothing, so the gap's walls then stand on
    // their own.
    if (t.FloorLength > 0) {
      SideWalls(walls, "Floor", 0, (t.FloorLength + gap) / t.FloorLength, t.floorWidth, h, t.FloorLength);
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
