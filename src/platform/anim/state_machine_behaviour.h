#pragma once
// AnimatorStateInfo, the snapshot of a playing state, and StateMachineBehaviour, the base of the
// objects a controller attaches to its states to be told when the state is entered, updated and
// left.

#include <cstdint>
#include <string_view>

namespace engine {

class Animator;

// 32-bit FNV-1a of a name: the hash in AnimatorStateInfo::nameHash and in AnimatorParameterId.
constexpr uint32_t AnimatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

// A state of one layer at one moment. `name` points into the controller, which outlives every
// animator using it.
struct AnimatorStateInfo {
  std::string_view name;  // empty when there is no state
  uint32_t nameHash = 0;
  int stateIndex = -1;  // index within its layer; -1 when there is no state
  // 0 at the start, 1 at the end of the first cycle. The integer part counts completed loops; a
  // state that does not loop keeps counting past 1 while it holds its last pose.
  float normalizedTime = 0;
  float length = 0;  // seconds of one cycle at speed 1 (for a blend, at the current blend value)
  bool loop = false;
  float speed = 1;            // the state's own speed multiplier
  float speedMultiplier = 1;  // value of the state's speed parameter, 1 without one

  bool IsValid() const { return stateIndex >= 0; }
  bool IsName(std::string_view n) const { return name == n; }
};

// Attached to a state through the controller; every animator gets its own instance of each (made
// from the controller's factory when the controller is assigned), so a behaviour may keep state.
//
// OnStateEnter runs when the state is entered: at once for Play(), during the animation phase for
// a transition or the layer's default state. OnStateUpdate runs once per advanced frame while the
// state is the layer's current state. OnStateExit runs when the state stops playing: at once for
// an instant transition or Play(), at the end of a cross-fade otherwise. The callbacks may call
// SetTrigger, the parameter setters and Play() on the animator; they must not assign it another
// controller (refused with an error), which would destroy the behaviour while it runs.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  }
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

}  // namespace engine
