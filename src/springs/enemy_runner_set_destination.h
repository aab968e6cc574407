#pragma once
// EnemyRunnerSetDestination: where a rival heads. By default the nearest free ending spring;
// at most about once per springCheckInterval it looks for one spring within
// springProximityCheckRadius and, with probability useNearbySpringProc, detours to it when it
// lies more than 1 unit ahead along world z, is free and is not an ending spring. When the
// rival itself locks onto that spring it turns back to the nearest ending spring; when another
// runner takes it first, it keeps it with probability waitForSpringIfOccupiedProc (and waits
// there for the spring to be free), and otherwise turns back. A rival that finds itself more than
// 1 unit past its chosen spring along world z gives it up and turns back to the nearest ending
// spring: going back against the field, it would stand head-on against the runners behind.
// A rival left standing because every ending spring was held heads for the nearest one as soon
// as the list holds one again.
//
// It only sets the destination setter's target; speed and stop/go belong to
// EnemyRunnerController and the launch to EnemySpringHandler. Probabilities are tested with one
// uniform draw from [0, 1] of the engine's random source, passing when the draw is <= the
// probability (0: practically never, 1: always). Distances in world units, times in seconds of
// game time.
//
// A rival template must set endingSpringList (the free ending springs, kept up by the springs
// themselves; fill it before rivals are created, or a rival keeps its own position as target)
// and springMask, which must select spring colliders only: the object of every collider found
// is expected to carry a SpringBehaviour. destinationSetter is taken from this object when the
// component is created if it is not set.

#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/collider.h"
#include "platform/shared/shared.h"
#include "runners/rival_navigation.h"
#include "springs/spring_behaviour.h"

class EnemyRunnerSetDestination : public engine::Component {
 public:
  // The free ending springs (objects carrying SpringBehaviour); missing or empty: the rival's
  // target is its own position.
  engine::ObjectList* endingSpringList = nullptr;
  engine::ObjectList* allSpringsList = nullptr;              // held for the scene; read by nothing
  engine::Handle<RivalDestinationSetter> destinationSetter;  // required; see above
  engine::LayerMask springMask = engine::LayerMask::None();  // layers of spring colliders
  float springProximityCheckRadius = 2;                      // radius of the nearby-spring query, world units
  float springCheckInterval = 1;                             // least game time between two checks, seconds
  float useNearbySpringProc = 0.5f;                          // probability of detouring to a suitable spring
  float waitForSpringIfOccupiedProc = 0.25f;                 // probability of keeping a spring another took

 private:
  // Reused buffer of the proximity query: only the one collider the query reports counts, not
  // necessarily the nearest.
  std::array<engine::Collider*, 1> springCheckHits{};
  engine::Handle<SpringBehaviour> currSpringTarget;  // the nearby spring chosen, if any
  float lastSpringCheckTime = 0;                     // game time of the last completed check, seconds

 public:
  // Straight-line distance from this rival to the spring object, world units.
  float GetSpringDistance(const engine::GameObject& spring) const;
  // Whether no runner holds the spring on that object.
  static bool IsSpringAvailable(const engine::GameObject& spring);

  // The nearby spring now chosen as destination; nullptr while heading for an ending spring.
  SpringBehaviour* CurrentSpringTarget() const { return currSpringTarget.Get(); }
  float LastSpringCheckTime() const { return lastSpringCheckTime; }

  // Takes the destination setter if unset and aims at the nearest ending spring.
  void Awake() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  // Giving up a chosen spring left behind; the proximity check.
  void Update() override;
  // With the debug overlay on: a red sphere of radius 0.2 where the rival is heading.
  void OnDrawGizmos() override;

 private:
  void OnTargetSpringActivated(engine::Object* runner);
  void SetEndingTargetAsDestination();
  engine::Transform& GetClosestEndingSpring() const;
};
