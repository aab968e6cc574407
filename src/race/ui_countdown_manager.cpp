#include "race/ui_countdown_manager.h"

#include "platform/core/reference_check.h"
#include "platform/core/transform.h"

namespace {

engine::Tween WithEase(engine::Tween tween, const std::optional<engine::Ease>& ease) {
  // An unset ease leaves the tween on the library's default curve.
  return ease ? tween.SetEase(*ease) : tween;
}

}  // namespace

void UICountdownManager::DeclareReferences(engine::ReferenceCheck& check) const {
  bool allSet = !numberObjects.empty();
  for (const auto& number : numberObjects)
    allSet = allSet && number;
  check.Required("numberObjects", allSet);
}

void UICountdownManager::Hide() {
  KillSequenece(countdownSequence);
  KillSequenece(numberSequence);
  engine::Tweens& tweens = engine::Tweens::Of(engine());
  for (const auto& handle : numberObjects) {
    engine::GameObject* number = handle.Get();
    if (number == nullptr) continue;
    tweens.KillTweensOf(number->transform());
    number->SetActive(false);
  }
}

void UICountdownManager::TriggerCountdown() {
  Hide();
  engine::Tweens& tweens = engine::Tweens::Of(engine());
  // Targeting this component makes the runner drop the countdown silently if
  // the component goes, so the completion never reaches a destroyed object.
  countdownSequence = tweens.CreateSequence().SetTarget(*this);
  for (const auto& handle : numberObjects) {
    engine::GameObject* number = handle.Get();
    if (number == nullptr) continue;
    engine::Transform& t = number->transform();
    t.SetLocalScale(engine::Vector3Zero);
    number->SetActive(true);

    const engine::Tween grow = WithEase(tweens.Scale(t, engine::Vector3One, scaleInTime), scaleUpEase);
    // The shrink's delay is set before it is appended, so it is a pause inside
    // the countdown between the growth and the shrink.
    const engine::Tween shrink =
        WithEase(tweens.Scale(t, engine::Vector3Zero, scaleOutTime), scaleDownEase).SetDelay(numberHideDelay);
    numberSequence = shrink;
    countdownSequence.Append(grow).Append(shrink);
  }
  countdownSequence.OnComplete([this] { RaiseFinishEvent(); });
  // A fresh sequence plays on its own from the next frame; this only makes it explicit.
  countdownSequence.Play();
}

void UICountdownManager::KillSequenece(const engine::TweenHandle& seq) {
  if (seq.IsAlive() && seq.IsPlaying()) seq.Kill(false);
}

void UICountdownManager::RaiseFinishEvent() {
  onCountownFinish.Raise();
}
