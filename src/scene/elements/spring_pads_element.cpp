#include "scene/elements/spring_pads_element.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/number_text.h"
#include "scene/elements/level_number_bounds.h"
#include "scene/game_assets.h"
#include "scene/layers.h"
#include "scene/level_description.h"
#include "scene/level_geometry.h"
#include "scene/spring_pad.h"

namespace {

using engine::NumberText;

constexpr engine::NumberBounds kYaw{-180, 180};
// Beyond 90 degrees a launch could point backwards along the track.
constexpr engine::NumberBounds kJumpAngle{0, 90};
constexpr engine::NumberBounds kResetDelay{0, 60};

bool CheckOnTrack(const engine::JsonValue& field, const LevelTrack& track, const engine::Vector3& position) {
  const std::optional<float> half = TrackHalfWidthAt(track, position.z);
  if (!half) {
    const TrackExtents e(track);
    std::string where = "z " + SpanText(e.startingBack, e.endingEnd);
    if (e.endingStart > e.floorEnd) where += ", not over the gap " + SpanText(e.floorEnd, e.endingStart);
    return field[2].Fail("must lie on the track (" + where + "), got " + NumberText(position.z));
  }
  if (std::abs(position.x) > *half)
    return field[0].Fail("must lie within the track's width at z = " + NumberText(position.z) + " (x " +
                         SpanText(-*half, *half) + "), got " + NumberText(position.x));
  // A runner enters the pad's volume from the floor.
  if (position.y < 0 || position.y > kMaxStandHeight)
    return field[1].Fail("must stand on the floor: from 0 (its top) to " + NumberText(kMaxStandHeight) +
                         " above it, got " + NumberText(position.y));
  return true;
}

// Rivals head for the nearest ending spring, so each must stand on the ground
// the runners start on: one beyond the gap would draw a rival to the gap's
// edge for good.
bool CheckEndingSpringReachable(const engine::JsonValue& position, const LevelTrack& track, float z) {
  const GroundSpan start = GroundAround(track, 0);
  if (z >= start.from && z <= start.to) return true;
  return position[2].Fail(
      "an ending spring must stand before the gap, on the ground the runners start on (z " +
      SpanText(start.from, start.to) + "), got " + NumberText(z));
}

// Every throw lands where it must (see CheckThrows).
bool CheckSpringThrows(const engine::JsonValue& value, const LevelDescription& d, const LevelSpring& s) {
  const std::string problem = CheckThrows(d, s);
  return problem.empty() || value.Fail(problem);
}

// Some way leads from the start row to the finish line. The start and the
// floor always join; the ending platform joins them only without a gap, and
// otherwise only an ending spring's throw crosses it (every ending spring
// stands before the gap, and its throws land past the line).
bool CheckFinishReachable(const engine::JsonValue& level, const LevelDescription& d) {
  if (d.track.EndingPlatformOffset <= 0) return true;
  if (std::any_of(d.springs.begin(), d.springs.end(), [](const LevelSpring& s) { return s.IsEndingSpring; }))
    return true;
  const TrackExtents e(d.track);
  return level["track"]["endingPlatformOffset"].Fail(
      "the finish line lies beyond a gap (z " + SpanText(e.floorEnd, e.endingStart) +
      ") that only an ending spring's throw crosses, and the level has none: no runner could finish; give "
      "\"springs\" with ending springs at the floor's end, or close the gap with 0");
}

bool ReadSpring(const engine::JsonValue& value, const LevelTrack& track, bool tutorial, LevelSpring& s) {
  // Rivals never lock onto the tutorial spring, so as an ending spring it
  // would be a destination they can never leave.
  if (tutorial && value.Has("isEndingSpring"))
    return value["isEndingSpring"].Fail("not allowed here: the tutorial spring is never an ending spring");
  const bool known =
      tutorial ? value.Fields({"position"}, {"yaw", "maxJumpAngle", "resetDelay"})
               : value.Fields({"position"}, {"yaw", "maxJumpAngle", "resetDelay", "isEndingSpring"});
  return known && value.ReadVector3("position", level_bounds::kCoordinate, s.position) &&
         value.ReadNumber("yaw", kYaw, s.yaw) &&
         value.ReadNumber("maxJumpAngle", kJumpAngle, s.MaxJumpAngle) &&
         value.ReadNumber("resetDelay", kResetDelay, s.resetDelay) &&
         value.ReadBoolean("isEndingSpring", s.IsEndingSpring) &&
         CheckOnTrack(value["position"], track, s.position) &&
         (!s.IsEndingSpring || CheckEndingSpringReachable(value["position"], track, s.position.z));
}

bool ReadSpringPads(const engine::JsonValue& level, LevelDescription& d) {
  if (level.Has("springs")) {
    const engine::JsonValue springs = level["springs"];
    if (!springs.IsArray()) return springs.Fail("must be an array of springs, got " + springs.Shown());
    for (std::size_t i = 0; i < springs.size(); ++i) {
      LevelSpring spring;
      if (!ReadSpring(springs[i], d.track, false, spring)) return false;
      d.springs.push_back(spring);
    }
    // Rivals head for the nearest ending spring; without one they stand still.
    if (std::none_of(d.springs.begin(), d.springs.end(),
                     [](const LevelSpring& s) { return s.IsEndingSpring; }))
      return springs.Fail(
          "must hold at least one spring with \"isEndingSpring\": true, where the rivals head");
  }
  if (level.Has("tutorialSpring")) {
    LevelSpring spring;
    if (!ReadSpring(level["tutorialSpring"], d.track, true, spring)) return false;
    d.tutorialSpring = spring;
  }
  for (std::size_t i = 0; i < d.springs.size(); ++i)
    if (!CheckSpringThrows(level["springs"][i], d, d.springs[i])) return false;
  if (d.tutorialSpring && !CheckSpringThrows(level["tutorialSpring"], d, *d.tutorialSpring)) return false;
  return CheckFinishReachable(level, d);
}

void PlaceSpring(engine::GameObject& pad, const LevelSpring& spring) {
  // The pad's root stands above the floor, where a locked runner's centre goes.
  pad.transform().SetLocalPosition(spring.position + engine::Vector3(0, kSpringPadStandHeight, 0));
  pad.transform().SetLocalEulerAngles({0, spring.yaw, 0});
}

LevelElementBuild PrepareSpringPads(const LevelDescription& d, GameAssets& a, const RaceTemplates&) {
  return [springs = d.springs, tutorial = d.tutorialSpring, &a](const LevelInstance& level) {
    engine::GameObject& group = level.root.CreateChild("Springs");
    for (std::size_t i = 0; i < springs.size(); ++i) {
      const LevelSpring& s = springs[i];
      engine::GameObject& pad = group.CreateChild("Spring " + std::to_string(i));
      PlaceSpring(pad, s);
      SpringBehaviour& spring = BuildSpringPad(pad, layers::kSpring, s.IsEndingSpring, &a.endingSprings);
      spring.MaxJumpAngle = s.MaxJumpAngle;
      spring.resetDelay = s.resetDelay;
    }
    if (tutorial) {
      engine::GameObject& pad = group.CreateChild("Tutorial Spring");
      PlaceSpring(pad, *tutorial);
      TutorialSpringBehaviour& spring =
          BuildTutorialSpringPad(pad, layers::kTutorialSpring, &a.playerEnteredSpring);
      spring.MaxJumpAngle = tutorial->MaxJumpAngle;
      spring.resetDelay = tutorial->resetDelay;
    }
  };
}

constexpr std::string_view kOptional[] = {"springs", "tutorialSpring"};

}  // namespace

const LevelElementKind kSpringPadsElement{{}, kOptional, ReadSpringPads, PrepareSpringPads};
