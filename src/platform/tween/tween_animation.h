#pragma once
// An authored animation of the object this component is on: a list of tween steps played as
// one sequence on the engine's tween runner (a panel's appear animation, a button's pop).
//
// The steps run one after another, each after its own delay; a step with `join` runs alongside
// the step before it instead (both start together). The whole animation first waits `delay`.
// The sequence is built from the fields at the first play (and again at the first play after
// Kill); edits to the fields after that take effect only after Kill. Like any tween, each step
// reads its start values when it is reached, the first time; Restart returns to those values.
//
// Playing:
//   - With `playOnEnable` (the default) every enable of the component restarts the animation
//     from the beginning, delay included. Without it nothing plays until Play or Restart.
//   - Disabling the component, or deactivating its object, pauses the animation where it is.
//     While not active and enabled, Play and Restart do nothing.
//   - With `loop`, the animation starts over as soon as it ends, without the delay (that comes
//     before the first round only, and again after Restart); a round starts from the frame the last
//     one ended in, without the rest of that frame, so a round may last up to a frame longer. Without
//     `loop` it stops at its end, kept so Restart can replay it.
//   - A newly built animation starts advancing in the frame after it was built; a restarted one
//     advances in the tween phase of the frame it was restarted in, as every tween does.
// Main thread only.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

class TweenAnimation : public Component {
 public:
  enum class StepKind {
    Move,         // world position to `to`
    MoveLocal,    // local position to `to`
    Rotate,       // world rotation to the Euler angles `to` (degrees)
    RotateLocal,  // local rotation to the Euler angles `to` (degrees)
    Scale,        // local scale to `to`
    Fade,         // alpha of the first Fadeable component on this object to `value`
    Float,        // `setter` receives values from `from` to `value`
  };

  // One tween. A step that cannot be made (a Fade without a Fadeable on the object, a Float
  // without a setter) logs an error when the animation is built and waits out its delay and
  // duration instead, so the later steps keep their timing.
  struct Step {
    StepKind kind = StepKind::Move;
    Vector3 to{0, 0, 0};
    float value = 0;
    float from = 0;
    std::function<void(float)> setter = nullptr;  // Float only; called while the animation lives
    float duration = 1;                           // seconds; negatives count as 0
    Ease ease = kDefaultEase;
    float delay = 0;    // seconds before this step, after the one before it ends
    bool join = false;  // start with the step before instead of after it
  };

  std::vector<Step> steps;
  float delay = 0;  // seconds before the first step
  bool loop = false;
  bool unscaled = false;  // run on unscaled time, so it plays while the time scale is 0
  bool playOnEnable = true;

  ~TweenAnimation() override;

  // Back to the beginning (the start values each step read when first reached) and plays again,
  // delay included, unpaused. Builds the animation first if it has none. Calling it twice in a
  // row is the same as once.
  void Restart();
  // Resumes a paused animation; starts one that was never built or was killed. A finished one
  // (not looping) stays finished: Restart replays it.
  void Play();
  // Holds the animation where it is until Play or Restart.
  void Pause();
  // Drops the animation, values staying where they are. The next Play or Restart builds it anew
  // from the fields, and its steps read their start values anew.
  void Kill();

  // Built, not paused, not finished (waiting out a delay counts as playing).
  bool IsPlaying() const;
  // Reached its end (not looping) and not restarted since.
  bool IsComplete() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Build();
  Tween MakeStep(Tweens& tweens, const Step& step);

  Sequence sequence_;
};

}  // namespace engine
