/*
 * Reads the finish line from a level file, refuses one whose centre is off the ending platform or
 * that is narrower than it, and builds it into each instance of the level. Reading fills
 * d.finishLine, which preparing copies into the build it returns. The placement check compares
 * against d.track, so the track has to be read first.
 */
#include "scene/elements/finish_line_element.h"

#include <algorithm>

#include "kit/box_collider_gizmo.h"
#include "platform/data/number_text.h"
#include "platform/render/mesh_renderer.h"
#include "race/finish_line.h"
#include "scene/elements/level_number_bounds.h"
#include "scene/elements/static_box.h"
#include "scene/game_assets.h"
#include "scene/layers.h"
#include "scene/level_description.h"
#include "scene/level_geometry.h"

namespace {

using engine::NumberText;

bool CheckPlacement(const engine::JsonValue& field, const LevelDescription& d) {
  const TrackExtents e(d.track);
  const LevelFinishLine& line = d.finishLine;
  if (line.z < e.endingStart || line.z > e.endingEnd)
    return field["z"].Fail("must lie on the ending platform (z " + SpanText(e.endingStart, e.endingEnd) +
                           "), got " + NumberText(line.z));
  // Line and platform are both centred on x = 0, so comparing widths is enough to cover both
  // sides; an equal width passes.
  if (line.size.x < d.track.endingPlatformWidth)
    return field["size"][0].Fail(
        "must be at least track.endingPlatformWidth (" + NumberText(d.track.endingPlatformWidth) +
        ") so that no runner can pass beside the line, got " + NumberText(line.size.x));
  return true;
}

// The placement check comes last because it reads the d.finishLine that the two reads before it
// fill.
bool ReadFinishLine(const engine::JsonValue& level, LevelDescription& d) {
  const engine::JsonValue line = level["finishLine"];
  return line.Fields({"z", "size"}, {}) && line.ReadNumber("z", level_bounds::kCoordinate, d.finishLine.z) &&
         line.ReadVector3("size", level_bounds::kSize, d.finishLine.size) && CheckPlacement(line, d);
}

// Two rows of squares across the line, black and white in turn, just above
// the ground.
void ShowFinishBand(engine::GameObject& line, engine::Vector3 size) {
  const int squares = std::max(2, static_cast<int>(size.x / 0.6f));
  const float side = size.x / static_cast<float>(squares);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < squares; ++i) {
      engine::GameObject& square = line.CreateChild("Square");
      // Positions are relative to the box's centre, size.y / 2 above the ground. Raising a square
      // by 0.01, half its thickness, rests it on the ground instead of sinking it in. The rows lie
      // half a side before and behind the centre.
      square.transform().SetLocalPosition(
          {-size.x / 2 + side * (static_cast<float>(i) + 0.5f), -size.y / 2 + 0.01f, (row - 0.5f) * side});
      square.transform().SetLocalScale({side, 0.02f, side});
      const bool dark = (i + row) % 2 == 0;
      square.AddComponent<engine::MeshRenderer>(
          engine::PrimitiveMesh::Box, dark ? engine::Color{0.1f, 0.1f, 0.1f, 1} : engine::Color{1, 1, 1, 1});
    }
  }
}

LevelElementBuild PrepareFinishLine(const LevelDescription& d, GameAssets& a, const RaceTemplates&) {
  // The line is copied so the build does not depend on the description staying alive; the assets
  // are held by reference because they outlive the template.
  return [line = d.finishLine, &a](const LevelInstance& level) {
    // The line's box is invisible; the band on the ground shows it.
    engine::GameObject& finish =
        StaticBox(level.root, "Finish Line", layers::kFinish, {0, line.size.y / 2, line.z}, line.size,
                  engine::Color{0, 0, 0, 0});
    ShowFinishBand(finish, line.size);
    // The volume a runner finishes in, shown to an author who selects the line.
    auto& volume = finish.AddComponent<BoxColliderGizmo>();
    volume.color = {0.3f, 1, 0.4f, 0.3f};
    volume.OnSelectedOnly = true;
    finish.AddComponent<FinishLine>().finishedRunners = &a.finishedRunners;
  };
}

constexpr std::string_view kRequired[] = {"finishLine"};

}  // namespace

const LevelElementKind kFinishLineElement{kRequired, {}, ReadFinishLine, PrepareFinishLine};
