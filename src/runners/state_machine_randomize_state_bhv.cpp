#include "runners/state_machine_randomize_state_bhv.h"

#include <climits>
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/core/random.h"

namespace {

// A uniform integer in [lo, hi], both included, without overflowing at the ends of the int range
// (the engine's draw excludes its upper end). Gives lo when hi < lo, as the engine's draw does.
int RangeInclusive(engine::Random& random, int lo, int hi) {
  if (hi < INT_MAX) return random.Range(lo, hi + 1);
  if (lo > INT_MIN) return random.Range(lo - 1, hi) + 1;
  return static_cast<int>(random.NextUInt());  // the whole int range: every bit pattern once
}

}  // namespace

void StateMachineRandomizeStateBhv::OnStateEnter(engine::Animator& animator,
                                                 const engine::AnimatorStateInfo& /*state*/,
                                                 int /*layerIndex*/) {
  engine::Random& random = animator.random();
  if (useBlendTree) {
    const int n = RangeInclusive(random, 0, Max);
    // The difference in 64 bits: Max - Min may not fit in an int.
    const int64_t span = static_cast<int64_t>(Max) - static_cast<int64_t>(Min);
    const float step = span != 0 ? 1.0f / static_cast<float>(span) : 0.0f;
    animator.SetFloat(parameterName, static_cast<float>(n) * step);
  } else {
    animator.SetInteger(parameterName, RangeInclusive(random, Min, Max));
  }
}
