/*
 * Turns a level's optional rival settings into the one rival template its instances share. Reading
 * leaves d.rivals empty when the file has no such object, and preparing then uses the defaults
 * here. The template is made once, and the returned build only hands each instance a pointer to
 * it.
 */
#include "scene/elements/rivals_element.h"

#include <memory>

#include "race/level_behaviour.h"
#include "scene/elements/level_number_bounds.h"
#include "scene/level_description.h"
#include "scene/race_templates.h"

namespace {

// The last argument shuts out 0 itself, so a base speed must be above 0, while a multiplier or
// probability may be 0.
constexpr engine::NumberBounds kSpeed{0, 100, true};
constexpr engine::NumberBounds kMultiplier{0, 10};
constexpr engine::NumberBounds kProbability{0, 1};

// A rival's own settings, for a level that names none.
const LevelRivals kDefaultRivals{{4.2f, 5.0f}, 3, 0.85f, 1.2f, 0.5f, 0.25f};

// Values go into a local first and reach d.rivals only once all have passed, so a refused object
// never leaves half-read settings there.
bool ReadRivals(const engine::JsonValue& level, LevelDescription& d) {
  if (!level.Has("rivals")) return true;
  const engine::JsonValue j = level["rivals"];
  LevelRivals r;
  if (!j.Fields({"randomSpeedRange", "playerRange", "speedSlowMultiplier", "speedFastMultiplier"},
                {"useNearbySpringProc", "waitForSpringIfOccupiedProc"}) ||
      !j.ReadRange("randomSpeedRange", kSpeed, r.randomSpeedRange) ||
      !j.ReadNumber("playerRange", level_bounds::kLength, r.playerRange) ||
      !j.ReadNumber("speedSlowMultiplier", kMultiplier, r.speedSlowMultiplier) ||
      !j.ReadNumber("speedFastMultiplier", kMultiplier, r.speedFastMultiplier) ||
      !j.ReadNumber("useNearbySpringProc", kProbability, r.useNearbySpringProc) ||
      !j.ReadNumber("waitForSpringIfOccupiedProc", kProbability, r.waitForSpringIfOccupiedProc))
    return false;
  d.rivals = r;
  return true;
}

LevelElementBuild PrepareRivals(const LevelDescription& d, GameAssets&, const RaceTemplates& t) {
  // One rival template per level, shared by its instances: its runners keep
  // pointing at it while they race.
  std::shared_ptr<engine::Template> rival = t.MakeRival(d.rivals.value_or(kDefaultRivals));
  // The instance receives a plain pointer, so the shared_ptr captured here is what keeps the
  // template alive; the build must be kept for as long as runners use it.
  return [rival](const LevelInstance& level) { level.setup.enemyRunnerTemplate = rival.get(); };
}

constexpr std::string_view kOptional[] = {"rivals"};

}  // namespace

const LevelElementKind kRivalsElement{{}, kOptional, ReadRivals, PrepareRivals};
