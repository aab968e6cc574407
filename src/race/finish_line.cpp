/*
 * Records a runner's contact with the line in a shared list, then stops its steering, claims the
 * nearest free slot and starts a glide there. The rest runs from tween completions: a turn follows
 * the glide, and Settle follows the turn. The line must append the runner before the hand-over,
 * because Settle later reads the place from the finishing list.
 */
#include "race/finish_line.h"

#include <algorithm>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collision.h"
#include "platform/tween/tween.h"
#include "runners/player_controller.h"

void FinishLine::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* runner = collision.gameObject;
  // Only a runner's own object counts, not a part of one.
  if (!runner || !runner->GetComponent<RunnerEndingBehaviour>()) return;
  // A runner may touch the line more than once; without this check it would be listed twice and
  // claim a second slot.
  if (finishedRunners->Contains(runner)) return;
  finishedRunners->Add(runner);
  runner->GetComponent<RunnerEndingBehaviour>()->OnReachedEnding();
}

void FinishLine::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("finishedRunners", finishedRunners);
}

void RunnerEndingBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("finishLineSlotsList", finishLineSlotsList);
  check.Required("finishedRunnersList", finishedRunnersList);
  check.Required("allRunnersList", allRunnersList);
  check.Required("animator", animator);
}

void RunnerEndingBehaviour::OnValidate() {
  // Fills only an unset handle, so an animator assigned by hand is kept.
  if (animator.IsUnset()) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void RunnerEndingBehaviour::OnReachedEnding() {
  // Switched off and disabled both: a landing that comes after the finish
  // switches movement back on, and a disabled agent still does not steer.
  if (auto* agent = gameObject().GetComponent<engine::NavMeshAgent>()) {
    agent->canMove = false;
    agent->SetEnabled(false);
  }
  if (auto* player = gameObject().GetComponent<PlayerController>()) player->SetEnabled(false);
  MoveToClosestAvailableSpot();
  onReachedEnding.Invoke();
}

void RunnerEndingBehaviour::MoveToClosestAvailableSpot() {
  struct Candidate {
    FinishLineSlot* slot;
    float distance;
  };
  const engine::Vector3 here = transform().Position();
  std::vector<Candidate> candidates;
  for (int i = 0; i < finishLineSlotsList->Count(); ++i) {
    auto* go = finishLineSlotsList->GetAs<engine::GameObject>(i);
    FinishLineSlot* slot = go ? go->GetComponent<FinishLineSlot>() : nullptr;
    if (slot && !slot->isOccupied) {
      candidates.push_back({slot, engine::Distance(here, slot->transform().Position())});
    }
  }
  // Stable: of two slots at the same distance the earlier in the list wins.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  // With no free slot no tween starts, so Settle never runs for this runner; onReachedEnding still
  // fires in the caller.
  if (candidates.empty()) return;

  FinishLineSlot* slot = candidates.front().slot;
  slot->isOccupied = true;  // before the glide: a runner a moment later cannot pick it
  engine::Tweens& tweens = engine::Tweens::Of(engine());
  // The callbacks hold a handle rather than a bare this, since the runner may be gone by the time
  // a tween completes.
  engine::Handle<RunnerEndingBehaviour> self(this);
  tweens.Move(transform(), slot->transform().Position(), moveToSlotDuration)
      .SetEase(engine::Ease::Linear)
      .SetSnapping(false)
      .OnComplete([self] {
        if (!self) return;
        // Started from the glide's completion, so the two never overlap; with the default duration
        // Settle comes about 0.5 + 0.25 = 0.75 s after the finish.
        engine::Tweens::Of(self->engine())
            .Rotate(self->transform(), engine::Vector3(0, 180, 0), 0.25f)
            .OnComplete([self] {
              if (self) self->Settle();
            });
      });
}

void RunnerEndingBehaviour::Settle() {
  const int placement = finishedRunnersList->IndexOf(&gameObject());
  onFinishedMove.Invoke(placement);
  // Only last place loses: with 4 runners, index 3 gives 3 + 1 == 4 and "lose", while 0 to 2 give
  // "win". GameManager::OnRunnerFinished decides by the same rule.
  animator->SetTrigger(placement + 1 == allRunnersList->Count() ? "lose" : "win");
}
