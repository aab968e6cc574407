#pragma once
// An animator state behaviour that picks a random variant each time its state is entered, by
// writing one animator parameter, drawn from the engine's seeded random source:
//   - useBlendTree: an integer n from 0 to Max (both included; the draw starts at 0, not at Min)
//     sets the float `parameterName` to n x (1 / (Max - Min)). With Min 0 the values are
//     0, 1/Max, 2/Max ... 1, the thresholds of a blend tree of Max + 1 variants.
//   - otherwise: an integer from Min to Max (both included) sets the integer `parameterName`.
// Attach it to a state with AnimatorControllerBuilder::StateBuilder::Behaviour; every animator
// gets its own copy.
//
// Misuse: with useBlendTree, Max must differ from Min; if it does not, the float is set to 0
// (the only variant) instead of a division by zero. Without it, a Max below Min sets Min. A name
// that is not a parameter of that kind is the animator's warning, and nothing is set.

#include <string>

#include "platform/anim/state_machine_behaviour.h"

class StateMachineRandomizeStateBhv : public engine::StateMachineBehaviour {
 public:
  int Min = 0;
  int Max = 0;
  std::string parameterName;
  bool useBlendTree = false;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                    int layerIndex) override;
};
