#pragma once
// The root component of every level: rescans navigation when the level is
// built, and on race set-up spawns the runners side by side on the start
// line and as many finish slots, both rows centred by moving their parent.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/shared/shared.h"

class LevelBehaviour : public engine::Component {
 public:
  static constexpr float kLaneSpacing = 0.7f;
  static constexpr float kSlotRowWidth = 6.0f;  // slot spacing = 6 / runner count

  engine::IntRef runnerCount;               // clamped to 2..10 when used
  engine::BoolRef centerPlayerOnStartLane;  // false: the player's lane is drawn at random
  const engine::Template* playerRunnerTemplate = nullptr;
  const engine::Template* enemyRunnerTemplate = nullptr;
  const engine::Template* endingSlotTemplate = nullptr;
  engine::Handle<engine::GameObject> midSpawnPos;     // its y and z place the runners
  engine::Handle<engine::GameObject> endingSpawnPos;  // parent and anchor of the slots
  engine::Handle<engine::GameObject> runnerGroup;     // parent of the runners

  // The three templates and the three objects are required.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Awake() override;
  // Spawns the runners and the finish slots; expected once per level instance.
  void RoundSetup();

 private:
  void SpawnRunners(int currRunnerCount);
  void SpawnEndingSlots(int currRunnerCoun);
};
