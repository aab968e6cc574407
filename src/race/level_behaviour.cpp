/*
 * Builds the start line and the finish row from one clamped runner count, so there is a slot for
 * each runner. Both rows are laid out from one side and then centred by shifting the parent by
 * half the row's width.
 */
#include "race/level_behaviour.h"

#include <algorithm>

#include "kit/scene_helper.h"
#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_system.h"

void LevelBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("playerRunnerTemplate", playerRunnerTemplate);
  check.Required("enemyRunnerTemplate", enemyRunnerTemplate);
  check.Required("endingSlotTemplate", endingSlotTemplate);
  check.Required("midSpawnPos", midSpawnPos);
  check.Required("endingSpawnPos", endingSpawnPos);
  check.Required("runnerGroup", runnerGroup);
}

void LevelBehaviour::Awake() {
  engine::NavigationSystem::Active(engine()).Scan();
}

void LevelBehaviour::RoundSetup() {
  const int count = std::clamp(runnerCount.Value(), 2, 10);
  SpawnRunners(count);
  SpawnEndingSlots(count);
}

void LevelBehaviour::SpawnRunners(int n) {
  // Integer division: 5 runners put the player in lane 2, the exact middle, and 4 also in lane 2,
  // just right of it.
  const int playerLane = centerPlayerOnStartLane.Value() ? n / 2 : random().Range(0, n);
  engine::Transform& group = runnerGroup->transform();
  const engine::Vector3 mid = midSpawnPos->transform().Position();
  // Placed before the runners are attached, so that only the final shift moves them.
  group.SetPosition(mid);

  // The lane offset is an absolute world x, summed in single precision.
  float x = 0;
  for (int lane = 0; lane < n; ++lane, x += kLaneSpacing) {
    const engine::Template& source = lane == playerLane ? *playerRunnerTemplate : *enemyRunnerTemplate;
    engine::GameObject& runner =
        scene().Instantiate(source, SceneHelper::Change3(mid, x), engine::QuaternionIdentity());
    runner.transform().SetParent(&group, true);
  }
  // For 5 runners the lanes span x 0 to 2.8, and moving an unrotated group 1.4 left centres them
  // on world x 0.
  group.Translate(engine::Vector3Left * (static_cast<float>(n - 1) * kLaneSpacing * 0.5f));
}

void LevelBehaviour::SpawnEndingSlots(int n) {
  const float spacing = kSlotRowWidth / static_cast<float>(n);
  engine::Transform& anchor = endingSpawnPos->transform();
  for (int i = 0; i < n; ++i) {
    engine::GameObject& slot = scene().Instantiate(*endingSlotTemplate, &anchor);
    slot.transform().Translate(engine::Vector3Right * (static_cast<float>(i) * spacing));
  }
  // For 4 slots the spacing is 1.5, the row 4.5 wide and the shift 2.25. The shift is relative, so
  // a second call would move the anchor again.
  anchor.Translate(engine::Vector3Left * (spacing * static_cast<float>(n - 1) * 0.5f));
}
