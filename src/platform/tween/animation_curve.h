#pragma once
/// A value against time, authored as keys: each key has a time (seconds), a value and the
/// slopes the curve leaves and enters it with. Between two keys the curve is the cubic Hermite
/// segment through them with those slopes; before the first key it holds the first value, after
/// the last the last value. Keys are kept sorted by time; two keys at one time make a step.
///
/// An empty curve evaluates to 0 and has length 0.

#include <vector>

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inSlope = 0;   // value per second arriving at the key
  float outSlope = 0;  // value per second leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Flat at both ends, an S between: the usual ease-in-out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  /// The time of the last key (0 without keys).
  float LastKeyTime() const { return keys_.empty() ? 0 : keys_.back().time; }
  const std::vector<CurveKey>& Keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
