#include "scene/elements/track_element.h"

#include <algorithm>
#include <string>

#include "scene/elements/level_number_bounds.h"
#include "scene/elements/static_box.h"
#include "scene/layers.h"
#include "scene/level_description.h"

namespace {

using namespace level_bounds;

constexpr engine::NumberBounds kParticleRate{0, 1000};

constexpr float kFloorThickness = 1.0f;
constexpr float kWallThickness = 0.5f;
constexpr float kEndWallHeight = 0.5f;
constexpr float kEndWallThickness = 0.2f;

// Floors in two tones, so the pieces read apart.
constexpr engine::Color kFloorColour{0.42f, 0.47f, 0.58f, 1};
constexpr engine::Color kEndsColour{0.36f, 0.6f, 0.42f, 1};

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
         j.ReadNumber("emissionAreaRate", kParticleRate, t.EmissionAreaRate);
}

// A floor piece along z from `fromZ`, `length` long, with its top at y = 0.
void Floor(engine::GameObject& parent, const char* name, float fromZ, float length, float width,
           engine::Color colour) {
  StaticBox(parent, name, layers::kGround, {0, -kFloorThickness / 2, fromZ + length / 2},
            {width, kFloorThickness, length}, colour);
}

// Walls along both edges of a piece `width` wide, from `fromZ` to `toZ`.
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

void BuildPlatforms(engine::GameObject& root, const LevelTrack& t) {
  engine::GameObject& platforms = root.CreateChild("Platforms");
  const float endingZ = t.FloorLength + t.EndingPlatformOffset;
  Floor(platforms, "StartingPlatform", -t.startingPlatformLength, t.startingPlatformLength,
        t.startingPlatformWidth, kEndsColour);
  Floor(platforms, "CentralPlatform", 0, t.FloorLength, t.floorWidth, kFloorColour);
  Floor(platforms, "EndingPlatform", endingZ, t.endingPlatformLength, t.endingPlatformWidth, kEndsColour);
  if (t.sideWallHeight <= 0) return;

  // Each piece has its own side walls, flush with its edges: walls at the
  // widest piece's edges would leave a ditch beside a narrower floor, into
  // which a sideways throw drops a runner for good. Where the width changes,
  // a cross wall closes the step, and the walls close both ends, so no runner
  // can leave the track.
  engine::GameObject& walls = platforms.CreateChild("SideWalls");
  const float back = -t.startingPlatformLength;
  const float front = endingZ + t.endingPlatformLength;
  const float h = t.sideWallHeight;
  SideWalls(walls, "Start", back, 0, t.startingPlatformWidth, h);
  SideWalls(walls, "Floor", 0, endingZ, t.floorWidth, h);
  SideWalls(walls, "Ending", endingZ, front, t.endingPlatformWidth, h);
  StepWalls(walls, "StartStep", 0, t.startingPlatformWidth, t.floorWidth, h);
  StepWalls(walls, "EndingStep", endingZ, t.floorWidth, t.endingPlatformWidth, h);
  // A low wall closes the floor's end behind the ending springs: a runner
  // reaches the ending platform only over it, thrown by one of them.
  if (t.EndingPlatformOffset > 0) {
    StaticBox(walls, "EndWall", layers::kWall, {0, kEndWallHeight / 2, t.FloorLength + kEndWallThickness / 2},
              {t.floorWidth, kEndWallHeight, kEndWallThickness});
  }
  StaticBox(walls, "Back", layers::kWall, {0, h / 2, back - kWallThickness / 2},
            {t.startingPlatformWidth + 2 * kWallThickness, h, kWallThickness});
  StaticBox(walls, "Front", layers::kWall, {0, h / 2, front + kWallThickness / 2},
            {t.endingPlatformWidth + 2 * kWallThickness, h, kWallThickness});
}

LevelElementBuild PrepareTrack(const LevelDescription& d, GameAssets&, const RaceTemplates&) {
  return [track = d.track](const LevelInstance& level) { BuildPlatforms(level.root, track); };
}

constexpr std::string_view kRequired[] = {"track"};

}  // namespace

const LevelElementKind kTrackElement{kRequired, {}, ReadTrack, PrepareTrack};
