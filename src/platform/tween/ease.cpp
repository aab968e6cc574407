/*
 * Turns the elapsed fraction of a tween into eased progress, one formula per curve. Evaluate
 * settles the ends first and then switches on the curve, so the formulas only see t strictly
 * between 0 and 1. The power and bounce families share the helpers in the unnamed namespace; the
 * others are written out in their case. Nothing keeps state, so calls may come in any order.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back curves: about 10% past the ends.
constexpr float kBack = 1.70158f;
// The InOut Back curve overshoots by the same 10% on each half, which takes a larger constant.
constexpr float kBackInOut = kBack * 1.525f;

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i)
    r *= t;
  return r;
}

// The In, Out and InOut curves of t^n.
float InPower(float t, int n) {
  return Power(t, n);
}
// The In curve mirrored in both time and value, 1 - In(1 - t): for n = 2, t = 0.25 gives 1 -
// 0.5625 = 0.4375.
float OutPower(float t, int n) {
  return 1.0f - Power(1.0f - t, n);
}
float InOutPower(float t, int n) {
  return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

float OutBounce(float t) {
  // Four parabolic arcs of falling height; the first reaches 1 at t = 1 / 2.75.
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return k * t * t;
  if (t < 2.0f / d) {
    // Each later arc is measured from its own middle, where it is lowest. This one dips to 0.75
    // and is back at 1 at both its ends, so the arcs join without a jump.
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are pinned rather than computed: several curves (Expo, Elastic, Bounce) only come
  // near 0 or 1 there in float arithmetic, and a tween must land on its exact end value.
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;

  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Just above t = 0 this is still about 2^-10, so the curve leaves the pinned 0 with a step
      // of roughly 0.001.
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
      // t below 1 keeps the root's argument positive; t = 0.6 gives 1 - 0.8 = 0.2.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: {
      // Folds the second half back onto the first: t = 0.25 and t = 0.75 both give u = 0.5, and
      // the return mirrors the result for the second.
      const float u = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
      const float half = 0.5f * (1.0f - std::sqrt(1.0f - u * u));
      return t < 0.5f ? half : 1.0f - half;
    }
    case Ease::InBack:
      // The bracket is negative until t reaches about 0.63, which is what pulls the value below 0:
      // t = 0.5 gives about -0.088.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      // u runs from -1 to 0, making this the mirror of InBack: t = 0.5 gives about 1.088.
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      const float u = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
      const float half = 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      return t < 0.5f ? half : 1.0f - half;
    }
    case Ease::InElastic: {
      // Three decaying swings with a period of 0.3 of the duration.
      constexpr float w = 2.0f * kPi / 3.0f;
      // The phase brings the sine to -1 at t = 1, so the leading minus makes the curve arrive at
      // 1.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * w);
    }
    case Ease::OutElastic: {
      constexpr float w = 2.0f * kPi / 3.0f;
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * w) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float w = 2.0f * kPi / 4.5f;
      // At t = 0.5 the sine is -1, so both branches below give 0.5 and the halves meet.
      const float s = std::sin((20.0f * t - 11.125f) * w);
      return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s
                      : 0.5f * std::exp2(10.0f - 20.0f * t) * s + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Mirrored bounce in the first half, plain bounce in the second, each at half height: t =
      // 0.25 gives about 0.117, t = 0.75 about 0.883.
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                      : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Every enumerator returns above, so only a value cast from outside the enum gets here.
  return t;
}

// Returns string literals, so the caller never frees the result. A new curve needs a case here as
// well as in Evaluate, or it reads as "Unknown".
const char* ToString(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Unknown";
}

}  // namespace engine
