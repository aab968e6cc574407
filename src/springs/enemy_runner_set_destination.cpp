#include "springs/enemy_runner_set_destination.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/gizmos.h"

namespace {
// A spring has to be this far ahead along world z to be worth a detour: one level with or behind
// the rival would turn it back. A chosen spring this far behind the rival is given up.
constexpr float kAheadMargin = 1;
}  // namespace

float EnemyRunnerSetDestination::GetSpringDistance(const engine::GameObject& spring) const {
  return engine::Distance(spring.transform().Position(), transform().Position());
}

bool EnemyRunnerSetDestination::IsSpringAvailable(const engine::GameObject& spring) {
  return spring.GetComponent<SpringBehaviour>()->IsAvailable();
}

engine::Transform& EnemyRunnerSetDestination::GetClosestEndingSpring() const {
  std::vector<engine::GameObject*> springs;
  if (endingSpringList) {
    springs.reserve(static_cast<size_t>(endingSpringList->Count()));
    for (int i = 0; i < endingSpringList->Count(); ++i) {
      // A destroyed spring reads as nullptr in the list; it cannot be headed for.
      if (auto* go = endingSpringList->GetAs<engine::GameObject>(i)) springs.push_back(go);
    }
  }
  // Staying put is the only sensible target without ending springs.
  if (springs.empty()) return transform();
  struct Keyed {
    float distance;
    bool available;
    engine::GameObject* spring;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(springs.size());
  for (engine::GameObject* go : springs)
    keyed.push_back({GetSpringDistance(*go), IsSpringAvailable(*go), go});
  // At equal distance a held spring (false) comes before a free one; remaining ties keep list
  // order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return !a.available && b.available;
  });
  return keyed.front().spring->transform();
}

void EnemyRunnerSetDestination::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("destinationSetter", destinationSetter);
}

void EnemyRunnerSetDestination::Awake() {
  if (!destinationSetter) destinationSetter = gameObject().GetComponent<RivalDestinationSetter>();
  springCheckHits.fill(nullptr);
  destinationSetter->SetTarget(&GetClosestEndingSpring().gameObject());
}

void EnemyRunnerSetDestination::Update() {
  // A rival that found every ending spring held stands where it is; once one
  // is free again it heads there. Without this it would wait for a step that
  // changes its destination, which near the end of the track never comes, and
  // it would never finish.
  if (!currSpringTarget && endingSpringList && endingSpringList->Count() > 0 &&
      destinationSetter->Target() == &gameObject()) {
    SetEndingTargetAsDestination();
  }
  // A rival that ends up past its chosen spring (pushed on by the field while
  // it waited for the spring, or carried beyond it at speed) gives it up.
  // Walking back it would meet the runners behind head-on, and two agents
  // pushing into each other stand still for good.
  if (SpringBehaviour* chosen = currSpringTarget.Get();
      chosen && chosen->transform().Position().z < transform().Position().z - kAheadMargin) {
    SetEndingTargetAsDestination();
  }
  const float now = static_cast<float>(time().time);
  if (!(now - lastSpringCheckTime > springCheckInterval)) return;
  // A chosen spring stays the destination until OnTargetSpringActivated lets go of it.
  if (currSpringTarget) return;
  const int found =
      engine::OverlapSphereNonAlloc(engine(), transform().Position(), springProximityCheckRadius,
                                    std::span<engine::Collider*>(springCheckHits), springMask);
  if (found > 0) {
    engine::GameObject& springObject = springCheckHits[0]->gameObject();
    if (springObject.transform().Position().z > transform().Position().z + kAheadMargin &&
        random().Chance(useNearbySpringProc)) {
      currSpringTarget = springObject.GetComponent<SpringBehaviour>();
      if (!currSpringTarget->IsAvailable() || currSpringTarget->IsEndingSpring) {
        // The check time is left alone so the next frame looks again.
        SetEndingTargetAsDestination();
        return;
      }
      currSpringTarget->onRunnerEnterObject.Add(this, &EnemyRunnerSetDestination::OnTargetSpringActivated);
      destinationSetter->SetTarget(&springObject);
    }
  }
  lastSpringCheckTime = now;
}

void EnemyRunnerSetDestination::OnDrawGizmos() {
  const engine::GameObject* target = destinationSetter ? destinationSetter->Target() : nullptr;
  if (!target) return;
  engine::Gizmos& gizmos = engine::Gizmos::Of(engine());
  gizmos.color = {1, 0, 0, 1};
  gizmos.DrawWireSphere(target->transform().Position(), 0.2f);
}

void EnemyRunnerSetDestination::OnTargetSpringActivated(engine::Object* runner) {
  if (runner == &gameObject()) {
    SetEndingTargetAsDestination();
    return;
  }
  if (random().Chance(waitForSpringIfOccupiedProc)) return;  // wait there for the spring
  SetEndingTargetAsDestination();
}

void EnemyRunnerSetDestination::SetEndingTargetAsDestination() {
  if (SpringBehaviour* chosen = currSpringTarget.Get())
    chosen->onRunnerEnterObject.Remove(this, &EnemyRunnerSetDestination::OnTargetSpringActivated);
  currSpringTarget.Reset();
  destinationSetter->SetTarget(&GetClosestEndingSpring().gameObject());
}
