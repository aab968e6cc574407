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
  return true;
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
         CheckOnTrack(value["position"], track, s.position);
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
  return true;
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
