#include "scene/level_template.h"

#include <algorithm>

#include "kit/shared_object_setter.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "race/finish_line.h"
#include "race/level_behaviour.h"
#include "scene/layers.h"
#include "scene/runner_body.h"
#include "scene/spring_pad.h"

namespace {

const LevelRivals kDefaultRivals{{4.2f, 5.0f}, 3, 0.85f, 1.2f, 0.5f, 0.25f};
constexpr float kFloorThickness = 1.0f;
constexpr float kWallThickness = 0.5f;
constexpr float kEndWallHeight = 0.5f;
constexpr float kEndWallThickness = 0.2f;

// What the pieces look like: floors in two tones so the pieces read apart,
// walls pale and see-through, so runners behind them stay in sight.
constexpr engine::Color kFloorColour{0.42f, 0.47f, 0.58f, 1};
constexpr engine::Color kEndsColour{0.36f, 0.6f, 0.42f, 1};
constexpr engine::Color kWallColour{0.85f, 0.9f, 1.0f, 0.35f};

// The unit box mesh scaled to `size` on a child, so the collider's object
// keeps a unit scale.
void Show(engine::GameObject& box, engine::Vector3 size, engine::Color colour) {
  engine::GameObject& mesh = box.CreateChild("Mesh");
  mesh.transform().SetLocalScale(size);
  mesh.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
}

// A static box whose centre is at `centre`; shown in `colour` unless its
// alpha is 0.
engine::GameObject& Box(engine::GameObject& parent, const char* name, int layer, engine::Vector3 centre,
                        engine::Vector3 size, engine::Color colour = kWallColour) {
  engine::GameObject& box = parent.CreateChild(name);
  box.SetLayer(layer);
  box.transform().SetLocalPosition(centre);
  box.AddComponent<engine::BoxCollider>().size = size;
  if (colour.a > 0) Show(box, size, colour);
  return box;
}

// A floor piece along z from `fromZ`, `length` long, with its top at y = 0.
void Floor(engine::GameObject& parent, const char* name, float fromZ, float length, float width,
           engine::Color colour) {
  Box(parent, name, layers::kGround, {0, -kFloorThickness / 2, fromZ + length / 2},
      {width, kFloorThickness, length}, colour);
}

// Walls along both edges of a piece `width` wide, from `fromZ` to `toZ`.
void SideWalls(engine::GameObject& walls, const std::string& name, float fromZ, float toZ, float width,
               float h) {
  const float x = width / 2 + kWallThickness / 2;
  const engine::Vector3 size(kWallThickness, h, toZ - fromZ);
  Box(walls, (name + "Left").c_str(), layers::kWall, {-x, h / 2, (fromZ + toZ) / 2}, size);
  Box(walls, (name + "Right").c_str(), layers::kWall, {x, h / 2, (fromZ + toZ) / 2}, size);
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
  Box(walls, (name + "Left").c_str(), layers::kWall, {-(inner + outer) / 2, h / 2, centreZ}, size);
  Box(walls, (name + "Right").c_str(), layers::kWall, {(inner + outer) / 2, h / 2, centreZ}, size);
}

// Two rows of squares across the line, black and white in turn, just above
// the ground.
void ShowFinishBand(engine::GameObject& line, engine::Vector3 size) {
  const int squares = std::max(2, static_cast<int>(size.x / 0.6f));
  const float side = size.x / static_cast<float>(squares);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < squares; ++i) {
      engine::GameObject& square = line.CreateChild("Square");
      square.transform().SetLocalPosition(
          {-size.x / 2 + side * (static_cast<float>(i) + 0.5f), -size.y / 2 + 0.01f, (row - 0.5f) * side});
      square.transform().SetLocalScale({side, 0.02f, side});
      const bool dark = (i + row) % 2 == 0;
      square.AddComponent<engine::MeshRenderer>(
          engine::PrimitiveMesh::Box, dark ? engine::Color{0.1f, 0.1f, 0.1f, 1} : engine::Color{1, 1, 1, 1});
    }
  }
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
    Box(walls, "EndWall", layers::kWall, {0, kEndWallHeight / 2, t.FloorLength + kEndWallThickness / 2},
        {t.floorWidth, kEndWallHeight, kEndWallThickness});
  }
  Box(walls, "Back", layers::kWall, {0, h / 2, back - kWallThickness / 2},
      {t.startingPlatformWidth + 2 * kWallThickness, h, kWallThickness});
  Box(walls, "Front", layers::kWall, {0, h / 2, front + kWallThickness / 2},
      {t.endingPlatformWidth + 2 * kWallThickness, h, kWallThickness});
}

void PlaceSpring(engine::GameObject& pad, const LevelSpring& spring) {
  // The pad's root stands above the floor, where a locked runner's centre goes.
  pad.transform().SetLocalPosition(spring.position + engine::Vector3(0, kSpringPadStandHeight, 0));
  pad.transform().SetLocalEulerAngles({0, spring.yaw, 0});
}

void BuildSprings(engine::GameObject& root, const LevelDescription& level, GameAssets& a) {
  engine::GameObject& springs = root.CreateChild("Springs");
  for (size_t i = 0; i < level.springs.size(); ++i) {
    const LevelSpring& s = level.springs[i];
    engine::GameObject& pad = springs.CreateChild("Spring " + std::to_string(i));
    PlaceSpring(pad, s);
    SpringBehaviour& spring = BuildSpringPad(pad, layers::kSpring, s.IsEndingSpring, &a.endingSprings);
    spring.MaxJumpAngle = s.MaxJumpAngle;
    spring.resetDelay = s.resetDelay;
  }
  if (level.tutorialSpring) {
    engine::GameObject& pad = springs.CreateChild("Tutorial Spring");
    PlaceSpring(pad, *level.tutorialSpring);
    TutorialSpringBehaviour& spring = BuildTutorialSpringPad(pad, layers::kSpring, &a.playerEnteredSpring);
    spring.MaxJumpAngle = level.tutorialSpring->MaxJumpAngle;
    spring.resetDelay = level.tutorialSpring->resetDelay;
  }
}

}  // namespace

std::unique_ptr<engine::Template> MakeLevelTemplate(const LevelDescription& level, GameAssets& a,
                                                    const RaceTemplates& t) {
  // The level's own rivals: its pacing and spring-choice settings, or the
  // defaults of a rival when the file names none.
  std::shared_ptr<engine::Template> rival = t.MakeRival(level.rivals.value_or(kDefaultRivals));
  return std::make_unique<engine::Template>(level.name, [level, rival, &a, &t](engine::GameObject& root) {
    BuildPlatforms(root, level.track);
    BuildSprings(root, level, a);

    // The line's box is invisible; a chequered band on the ground shows it.
    engine::GameObject& finish =
        Box(root, "Finish Line", layers::kFinish, {0, level.finishLine.size.y / 2, level.finishLine.z},
            level.finishLine.size, engine::Color{0, 0, 0, 0});
    ShowFinishBand(finish, level.finishLine.size);
    finish.AddComponent<FinishLine>().finishedRunners = &a.finishedRunners;

    auto& setup = root.AddComponent<LevelBehaviour>();
    setup.runnerCount = engine::IntRef::Constant(level.runnerCount);
    setup.centerPlayerOnStartLane = engine::BoolRef::Constant(level.centerPlayerOnStartLane);
    setup.playerRunnerTemplate = t.playerRunner.get();
    setup.enemyRunnerTemplate = rival.get();
    setup.endingSlotTemplate = t.finishSlot.get();
    engine::GameObject& mid = root.CreateChild("Mid Spawn");
    mid.transform().SetLocalPosition(level.midSpawnPos + engine::Vector3(0, kRunnerHalfHeight, 0));
    setup.midSpawnPos = &mid;
    engine::GameObject& ending = root.CreateChild("Ending Spawn");
    ending.transform().SetLocalPosition(level.endingSpawnPos + engine::Vector3(0, kRunnerHalfHeight, 0));
    setup.endingSpawnPos = &ending;
    ending.AddComponent<SharedObjectSetter>(&a.finishRow);
    setup.runnerGroup = &root.CreateChild("Runners");

    // 4. Race set-up spawns this level's runners and finish slots.
    a.raceSetup.AddListener(&setup, &LevelBehaviour::RoundSetup);
  });
}
