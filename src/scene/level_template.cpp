/*
 * Prepares every kind of level element once, up front, then wraps the resulting builds in a
 * template whose function sets up a LevelBehaviour and runs them on the root it is given.
 */
#include "scene/level_template.h"

#include <vector>

#include "platform/core/game_object.h"
#include "race/level_behaviour.h"
#include "scene/elements/level_element_kinds.h"

std::unique_ptr<engine::Template> MakeLevelTemplate(const LevelDescription& level, GameAssets& a,
                                                    const RaceTemplates& t) {
  std::vector<LevelElementBuild> builds;
  for (const LevelElementKind* kind : LevelElementKinds())
    builds.push_back(kind->prepare(level, a, t));
  // The function owns the builds and copies of the two settings, but holds the assets and race
  // templates by reference.
  return std::make_unique<engine::Template>(
      level.name, [builds = std::move(builds), runnerCount = level.runnerCount,
                   centred = level.centerPlayerOnStartLane, &a, &t](engine::GameObject& root) {
        auto& setup = root.AddComponent<LevelBehaviour>();
        setup.runnerCount = engine::IntRef::Constant(runnerCount);
        setup.centerPlayerOnStartLane = engine::BoolRef::Constant(centred);
        setup.playerRunnerTemplate = t.playerRunner.get();
        setup.endingSlotTemplate = t.finishSlot.get();
        // Made once the settings above are filled in, so each build receives a behaviour that
        // already has them.
        const LevelInstance instance{root, setup};
        for (const LevelElementBuild& build : builds)
          build(instance);
        setup.runnerGroup = &root.CreateChild("Runners");

        // 4. Race set-up spawns this level's runners and finish slots.
        a.raceSetup.AddListener(&setup, &LevelBehaviour::RoundSetup);
      });
}
