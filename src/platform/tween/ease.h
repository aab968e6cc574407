#pragma once
// Easing curves: how a tween's progress through its duration maps onto its way from the start
// value to the end value.
//
// Each curve takes the fraction of the duration elapsed, t in [0, 1], and returns the fraction of
// the way covered. Every curve returns exactly 0 at t = 0 and exactly 1 at t = 1, so a tween starts
// and lands on its exact values. In curves start slowly, Out curves end slowly, InOut curves do
// both and pass 0.5 at t = 0.5. Back and Elastic overshoot: their values leave [0, 1] on the way.
// New tweens use kDefaultEase.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Number of curves, for walking all of them (they are numbered from 0 in the order above).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The fraction of the way covered at fraction t of the duration. t is clamped to [0, 1]; an
// out-of-range Ease value behaves as Linear.
float Evaluate(Ease ease, float t);

// The enumerator's name ("InOutQuad"), for logs and test messages.
const char* ToString(Ease ease);

}  // namespace engine
