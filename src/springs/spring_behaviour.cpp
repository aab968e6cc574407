#include "springs/spring_behaviour.h"

#include <span>

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "runners/player_controller.h"
#include "springs/runner_spring_handler.h"

namespace {
constexpr engine::AnimatorParameterId kShoot{"Shoot"};
constexpr engine::AnimatorParameterId kReset{"Reset"};
constexpr const char* kResetSpringMessage = "ResetSpring";
}  // namespace

SpringAnimationCallback::SpringAnimationCallback() {
  // The animation clips reach these two by name, as events sent to the animator's object.
  RegisterMessage("OnSpringApex", [this] { OnSpringApex(); });
  RegisterMessage("OnSpringReset", [this] { OnSpringReset(); });
}

void SpringAnimationCallback::OnSpringApex() {
  if (onApexCallback.Count() > 0) onApexCallback.Invoke();
}

void SpringAnimationCallback::OnSpringReset() {
  if (onResetCallback.Count() > 0) onResetCallback.Invoke();
}

SpringBehaviour::SpringBehaviour() {
  RegisterMessage(kResetSpringMessage, [this] { ResetSpring(); });
}

bool SpringBehaviour::IsAvailable() const {
  return !lockedRunner;
}

RunnerSpringHandler* SpringBehaviour::LockedRunner() const {
  return lockedRunner.Get();
}

void SpringBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("springAnimator", springAnimator);
  check.Required("padTransform", padTransform);
  check.Required("springAnimationCallback", springAnimationCallback);
}

void SpringBehaviour::OnValidate() {
  if (!springAnimator) springAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void SpringBehaviour::OnEnable() {
  springAnimationCallback->onApexCallback.Add(this, &SpringBehaviour::OnSpringApex);
  springAnimationCallback->onResetCallback.Add(this, &SpringBehaviour::OnSpringReset);
}

void SpringBehaviour::OnDisable() {
  // The callback component may already be gone when the whole spring is torn down.
  if (SpringAnimationCallback* callback = springAnimationCallback.Get()) {
    callback->onApexCallback.Remove(this, &SpringBehaviour::OnSpringApex);
    callback->onResetCallback.Remove(this, &SpringBehaviour::OnSpringReset);
  }
}

void SpringBehaviour::TriggerSpring(engine::Collider& other) {
  if (!IsAvailable()) return;
  auto* handler = other.gameObject().GetComponent<RunnerSpringHandler>();
  // A runner standing where two pads' volumes overlap would otherwise be
  // taken by the second as well, and the first would stay held for good.
  if (!handler || handler->IsHeldBySpring()) return;
  if (AnotherRunnerNearerTheCentre(*handler)) return;
  handler->LockToSpring(*this);
  // Stored whatever the handler did: a handler that declined the lock still holds the spring.
  lockedRunner = handler;
  onRunnerEnter.Invoke();
  onRunnerEnterObject.Invoke(&other.gameObject());
  if (endingSpringList && endingSpringList->Contains(&gameObject())) endingSpringList->Remove(&gameObject());
}

// The lock snaps its runner onto the root. Another runner standing within two capsule radii of
// it would then overlap the snapped one, and the solver would fling it off the track: the
// nearer of the two is the one to take, and its own stay comes in the same step.
bool SpringBehaviour::AnotherRunnerNearerTheCentre(const RunnerSpringHandler& candidate) {
  const engine::Vector3 centre = transform().Position();
  const auto flat = [&](const engine::Transform& t) {
    const engine::Vector3 d = t.Position() - centre;
    return d.x * d.x + d.z * d.z;
  };
  const float candidateDistance = flat(candidate.transform());
  const int found = engine::OverlapSphereNonAlloc(engine(), centre, kRunnerRadius, std::span(nearCentre_),
                                                  engine::LayerMask::All(), /*hitTriggers=*/false);
  for (int i = 0; i < found; ++i) {
    auto* other = nearCentre_[static_cast<size_t>(i)]->gameObject().GetComponent<RunnerSpringHandler>();
    if (!other || other == &candidate || other->IsHeldBySpring() || !TakesRunner(other->gameObject()))
      continue;
    if (flat(other->transform()) < candidateDistance) return true;
  }
  return false;
}

void SpringBehaviour::ReleaseSpring() {
  springAnimator->SetTrigger(kShoot);
  onSpringRelease.Invoke();
}

void SpringBehaviour::OnSpringApex() {
  if (RunnerSpringHandler* runner = lockedRunner.Get()) runner->TriggerJump();
  Invoke(kResetSpringMessage, resetDelay);
}

void SpringBehaviour::ResetSpring() {
  springAnimator->SetTrigger(kReset);
}

void SpringBehaviour::OnSpringReset() {
  lockedRunner.Reset();
  if (endingSpringList && !endingSpringList->Contains(&gameObject())) endingSpringList->Add(&gameObject());
}

bool TutorialSpringBehaviour::TakesRunner(const engine::GameObject& runner) const {
  return runner.GetComponent<PlayerController>() != nullptr;
}

void TutorialSpringBehaviour::TriggerSpring(engine::Collider& other) {
  if (!other.gameObject().GetComponent<PlayerController>()) return;
  SpringBehaviour::TriggerSpring(other);
  if (playerEnteredSpringEvent) playerEnteredSpringEvent->Raise();
  if (engine::GameObject* arrow = TutorialArrow.Get()) arrow->SetActive(false);
}

void TutorialSpring::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().GetComponent<PlayerController>()) return;
  if (playerEnteredSpringEvent) playerEnteredSpringEvent->Raise();
  if (engine::GameObject* arrow = TutorialArrow.Get()) arrow->SetActive(false);
  SetEnabled(false);
}
