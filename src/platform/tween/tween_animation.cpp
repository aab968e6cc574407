/*
 * Turns the authored steps into one Sequence and forwards the playback calls to it. Play and
 * Restart build it lazily through Build and MakeStep when sequence_ is not alive, and otherwise
 * act on the one already there. A finished sequence stays alive, so field edits wait for Kill,
 * except delay, which Restart reads again.
 */
#include "platform/tween/tween_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

TweenAnimation::~TweenAnimation() {
  // The sequence's callbacks point at this component.
  sequence_.Kill();
}

void TweenAnimation::OnEnable() {
  if (playOnEnable) Restart();
}

void TweenAnimation::OnDisable() {
  // Only pauses: without playOnEnable, enabling again leaves the animation held here until Play or
  // Restart.
  sequence_.Pause();
}

void TweenAnimation::Restart() {
  if (!IsActiveAndEnabled()) return;
  if (!sequence_.IsAlive()) {
    // A new sequence runs by itself, so building it is also starting it.
    Build();
    return;
  }
  // A loop took the delay off; a restart waits it again.
  sequence_.SetDelay(delay).Restart();
}

void TweenAnimation::Play() {
  if (!IsActiveAndEnabled()) return;
  if (!sequence_.IsAlive()) {
    Build();
    return;
  }
  sequence_.Play();
}

void TweenAnimation::Pause() {
  sequence_.Pause();
}

void TweenAnimation::Kill() {
  sequence_.Kill();
  // With an empty handle the next Play or Restart goes through Build.
  sequence_ = Sequence();
}

bool TweenAnimation::IsPlaying() const {
  return sequence_.IsPlaying();
}

bool TweenAnimation::IsComplete() const {
  return sequence_.IsComplete();
}

void TweenAnimation::Build() {
  Tweens& tweens = Tweens::Of(engine());
  // Kept after its end for Restart; the component is its target, so the sequence dies silently
  // with it.
  sequence_ =
      tweens.CreateSequence().SetDelay(delay).SetUnscaled(unscaled).SetAutoKill(false).SetTarget(*this);
  for (const Step& step : steps) {
    // Ease and delay also go on the placeholder of a failed step: delay 0.5 and duration 1 still
    // take up 1.5 seconds.
    const Tween tween = MakeStep(tweens, step).SetEase(step.ease).SetDelay(step.delay);
    if (step.join) {
      sequence_.Join(tween);
    } else {
      sequence_.Append(tween);
    }
  }
  // Read only at build time. With delay 2 and steps lasting 1 second, the first round ends at 3
  // seconds and the second at about 4.
  if (loop) {
    sequence_.OnComplete([this] { sequence_.SetDelay(0).Restart(); });
  }
}

Tween TweenAnimation::MakeStep(Tweens& tweens, const Step& step) {
  Transform& t = transform();
  switch (step.kind) {
    case StepKind::Move:
      return tweens.Move(t, step.to, step.duration);
    case StepKind::MoveLocal:
      return tweens.MoveLocal(t, step.to, step.duration);
    case StepKind::Rotate:
      return tweens.Rotate(t, step.to, step.duration);
    case StepKind::RotateLocal:
      return tweens.RotateLocal(t, step.to, step.duration);
    case StepKind::Scale:
      return tweens.Scale(t, step.to, step.duration);
    case StepKind::Fade:
      if (auto* fadeable = gameObject().GetComponent<Fadeable>())
        return tweens.Fade(*fadeable, step.value, step.duration);
      Log::Error("TweenAnimation on \"" + gameObject().Name() +
                 "\": a fade step needs a Fadeable component on the object");
      break;
    case StepKind::Float:
      if (step.setter) return tweens.FromTo(step.from, step.value, step.setter, step.duration);
      Log::Error("TweenAnimation on \"" + gameObject().Name() + "\": a float step needs a setter");
      break;
  }
  // Holds the step's place on the timeline.
  return tweens.DelayedCall(step.duration, nullptr);
}

}  // namespace engine
