#pragma once
// The countdown before the start: its number objects pop in and out one after
// another, and when the last one has shrunk away the finish channel is raised,
// which starts the race (bind it to the race director's StartRace).
//
// Each number takes scaleInTime + numberHideDelay + scaleOutTime seconds of
// game time: 0.85 s with the defaults, so three numbers raise the finish
// channel 2.55 s after TriggerCountdown (counted from the frame after the
// call, when tweens start advancing). The countdown stands still while the
// time scale is 0. After it, the numbers stay active at scale 0 until the next
// Hide or TriggerCountdown.
//
// Misuse and its handling:
//   - an empty or destroyed entry of numberObjects is skipped: it is neither
//     shown nor hidden and takes no time in the countdown;
//   - no numbers at all: the countdown is empty and raises the finish channel
//     in its first frame;
//   - an unset onCountownFinish: the countdown plays and ends silently, so the
//     race does not start from here;
//   - destroying this component stops its countdown without raising anything.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

class UICountdownManager : public engine::Component {
 public:
  // Shown in this order, element 0 first; their look is the scene's.
  std::vector<engine::Handle<engine::GameObject>> numberObjects;
  float scaleInTime = 0.25f;     // seconds to grow from scale 0 to 1
  float scaleOutTime = 0.1f;     // seconds to shrink from scale 1 to 0
  float numberHideDelay = 0.5f;  // seconds at full size before shrinking
  // Unset: the tween library's default ease (engine::kDefaultEase, OutQuad).
  std::optional<engine::Ease> scaleUpEase;
  std::optional<engine::Ease> scaleDownEase;
  engine::SignalRef onCountownFinish;  // raised once the countdown has run out

  // Runtime. The whole countdown; it belongs to this component, so it dies
  // with it.
  engine::Sequence countdownSequence;
  // Runtime. The tweening library lays sequences end to end but cannot nest
  // one in another, so every number's growth and delayed shrink sit directly
  // on countdownSequence; this names the last step (the shrink) of the number
  // built most recently, and dies with countdownSequence.
  engine::Tween numberSequence;

  // Abandons any countdown in progress without raising the finish channel,
  // then builds and plays a new one. Fits the race director's
  // showCountdownEvent.
  void TriggerCountdown();
  // Stops a playing countdown (a paused one is left alone) and every tween on
  // the numbers, without completing them, and deactivates all numbers.
  void Hide();

  // A scene must give numberObjects at least one number and no empty entry: the countdown
  // tolerates both, but would start the race at once or skip a number.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  // Kills `seq` without completing it, so its completion callbacks do not run,
  // but only while it is alive and playing: a paused or finished one is left
  // alone.
  static void KillSequenece(const engine::TweenHandle& seq);
  void RaiseFinishEvent();
};
