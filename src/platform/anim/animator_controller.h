#pragma once
// AnimatorController: the state-machine asset an Animator runs. It holds the parameters (with
// their defaults), the layers (layer 0 is the base), and per layer the states, the default state
// and the transitions. It is built once with AnimatorControllerBuilder and is read-only from then
// on, so any number of animators may share one; it must outlive them. Build() takes what it needs
// of the motions as they are then (their tracks, whether they have events, whether their pose
// changes with time): a motion changed after its controller was built is misused.
//
// A state plays a motion (see motion.h; none is allowed: the state then writes nothing and lasts
// 1 second) at its speed, optionally multiplied by a float parameter, looping or holding its last
// pose, and carries StateMachineBehaviour factories and outgoing transitions.
//
// A transition leads from a state, or from any state, to a state. It is taken when all its
// conditions hold and, if it has an exit time, once the source state's normalized time has
// reached the exit time. Triggers named by its conditions are consumed (reset) when it is taken.
// With a duration it cross-fades (see Animator); without, the switch is instant.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/anim/motion.h"
#include "platform/anim/state_machine_behaviour.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// How a condition tests its parameter. Trigger needs a trigger parameter (holds while it is
// set); True/False a bool; Greater/Less a float or int (strictly greater or less than the
// threshold); Equals/NotEqual an int.
enum class AnimatorConditionMode { Trigger, True, False, Greater, Less, Equals, NotEqual };

using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

// The compiled, read-only controller. Indices are stable: parameter i, layer l, state s within l.
class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    uint32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };
  struct Condition {
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    int parameter = -1;
    double threshold = 0;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;                // normalized time of the source state
    float duration = 0;                // seconds of cross-fade; 0 switches at once
    float offset = 0;                  // normalized time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
  };
  // A motion as the controller plays it: the clip or blend plus the controller's target slot of
  // each of its tracks and procedural targets, or its blend parameter and child nodes.
  struct MotionNode {
    const AnimationClip* clip = nullptr;
    const BlendTree1D* blend = nullptr;
    std::vector<int> trackSlots;
    std::vector<int> proceduralSlots;
    int parameter = -1;
    std::vector<int> children;  // node indices, in the blend's child order
    // The clip, or any motion the blend can play, has animation events; animators look for
    // events only in motions that have some.
    bool hasEvents = false;
    // Its pose is the same at every time: no procedural function and no channel with more than
    // one key (a blend: all its motions are). Animators sample it again only when a float
    // parameter changes.
    bool timeless = false;
  };
  struct State {
    std::string name;
    uint32_t hash = 0;
    int motion = -1;  // node index; -1 plays nothing
    float speed = 1;
    int speedParameter = -1;
    bool loop = false;
    std::vector<int> transitions;  // indices into the layer's transitions, in priority order
    size_t behaviourBegin = 0;     // range of Behaviours() made for this state
    size_t behaviourCount = 0;
    // What decides whether a transition leaves this state (its own and the layer's any-state
    // transitions): ParameterBit of every parameter their conditions read, and whether one of
    // them waits for an exit time. Without an exit time the outcome depends on those
    // parameters alone, so an animator need not look again until one of them changes.
    uint64_t transitionReads = 0;
    bool transitionsTimed = false;
  };
  struct Layer {
    std::string name;
    float weight = 1;  // default weight; the base layer always plays at full weight
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyStateTransitions;  // checked before the current state's own
  };

  const std::string& Name() const { return name_; }

  const std::vector<Parameter>& Parameters() const { return parameters_; }
  // Index of a parameter, or -1.
  int FindParameter(std::string_view name) const;
  int FindParameter(uint32_t hash) const {
    // Build() refuses two parameters with one hash, so the first match is the only one; the
    // table is never full, so a miss ends at an empty slot.
    const size_t mask = parameterSlots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const int p = parameterSlots_[at];
      if (p < 0 || parameters_[static_cast<size_t>(p)].hash == hash) return p;
    }
  }
  // The bit that stands for parameter `index` in a mask of parameters. Parameters from 63 on
  // share the last bit, so a mask may name more of them than were meant, never fewer.
  static constexpr uint64_t ParameterBit(int index) { return uint64_t{1} << (index < 63 ? index : 63); }

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const Layer& GetLayer(int layer) const { return layers_[static_cast<size_t>(layer)]; }
  // Index of a state within the layer, or -1 (also for a layer out of range).
  int FindState(int layer, std::string_view name) const;

  // Every path any motion animates, in first-use order; the slots of a Pose.
  const std::vector<std::string>& TargetPaths() const { return targetPaths_; }
  const std::vector<MotionNode>& MotionNodes() const { return nodes_; }
  // The factories of all states, one entry per behaviour instance an animator makes.
  const std::vector<StateBehaviourFactory>& Behaviours() const { return behaviours_; }

 private:
  friend class AnimatorControllerBuilder;
  AnimatorController() = default;

  std::string name_;
  std::vector<Parameter> parameters_;
  // Open-addressed by hash (a power-of-two size, -1 for empty): setters by id are called every
  // frame, and a probe or two beats walking every name.
  std::vector<int> parameterSlots_;
  std::vector<Layer> layers_;
  std::vector<std::string> targetPaths_;
  std::vector<MotionNode> nodes_;
  std::vector<StateBehaviourFactory> behaviours_;
  std::vector<std::shared_ptr<const Motion>> motions_;  // keeps every node's motion alive
};

// Describes a controller by names and compiles it with Build(). Layer 0 ("Base Layer") exists
// from the start. The first state added to a layer is its default unless SetDefaultState says
// otherwise. References by name (states in transitions, parameters in conditions, speeds and
// blends) are resolved by Build(), so the order of the calls does not matter.
class AnimatorControllerBuilder {
 public:
  class StateBuilder {
   public:
    // Defaults: speed 1, no speed parameter, not looping.
    StateBuilder& Speed(float multiplier);
    // The state's speed is multiplied by this float parameter's value.
    StateBuilder& SpeedParameter(std::string name);
    StateBuilder& Loop(bool loop = true);
    // Each animator calls the factory once to make its own instance.
    StateBuilder& Behaviour(StateBehaviourFactory factory);
    // Each animator gets a copy of `prototype`.
    template <class T>
    StateBuilder& Behaviour(T prototype) {
      static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
      return Behaviour(StateBehaviourFactory([prototype] { return std::make_unique<T>(prototype); }));
    }

   private:
    friend class AnimatorControllerBuilder;
    std::string name_;
    int layer_ = 0;
    std::shared_ptr<const Motion> motion_;
    float speed_ = 1;
    std::string speedParameter_;
    bool loop_ = false;
    std::vector<StateBehaviourFactory> behaviours_;
  };

  class TransitionBuilder {
   public:
    TransitionBuilder& WhenTrigger(std::string trigger);
    TransitionBuilder& WhenTrue(std::string boolean);
    TransitionBuilder& WhenFalse(std::string boolean);
    TransitionBuilder& WhenGreater(std::string parameter, double threshold);
    TransitionBuilder& WhenLess(std::string parameter, double threshold);
    TransitionBuilder& WhenEquals(std::string integer, int value);
    TransitionBuilder& WhenNotEqual(std::string integer, int value);
    // Waits until the source state's normalized time reaches `normalizedTime` (see Animator for
    // looping states).
    TransitionBuilder& ExitTime(float normalizedTime);
    // Cross-fade length in seconds of animator time (0, the default, switches at once).
    TransitionBuilder& Duration(float seconds);
    // Normalized time the destination state starts at (default 0).
    TransitionBuilder& Offset(float normalizedTime);
    // Lets an any-state transition re-enter the state that is already playing (default off).
    TransitionBuilder& CanTransitionToSelf(bool allowed = true);

   private:
    friend class AnimatorControllerBuilder;
    struct NamedCondition {
      AnimatorConditionMode mode;
      std::string parameter;
      double threshold;
    };
    int layer_ = 0;
    std::string from_;  // empty with fromAny_
    bool fromAny_ = false;
    std::string to_;
    std::vector<NamedCondition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 0;
    float duration_ = 0;
    float offset_ = 0;
    bool canTransitionToSelf_ = false;
  };

  explicit AnimatorControllerBuilder(std::string name = "Controller");

  AnimatorControllerBuilder& AddFloat(std::string name, float defaultValue = 0);
  AnimatorControllerBuilder& AddInt(std::string name, int defaultValue = 0);
  AnimatorControllerBuilder& AddBool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& AddTrigger(std::string name);

  // Returns the new layer's index. `weight` is its default weight, 0 to 1.
  int AddLayer(std::string name, float weight = 1);

  // The returned builder stays valid for the builder's lifetime.
  StateBuilder& AddState(std::string name, std::shared_ptr<const Motion> motion, int layer = 0);
  AnimatorControllerBuilder& SetDefaultState(std::string name, int layer = 0);

  // Transitions are tried in the order they were added (any-state ones first).
  TransitionBuilder& AddTransition(std::string from, std::string to, int layer = 0);
  TransitionBuilder& AddAnyStateTransition(std::string to, int layer = 0);

  // Compiles the controller. Every problem (a duplicate name, an unknown state or parameter, a
  // parameter of the wrong type for its use, a layer without states, a transition with neither a
  // condition nor an exit time, an empty or self-containing blend) is logged as an error and
  // appended to `errors` if given; then the result is null.
  std::unique_ptr<const AnimatorController> Build(std::vector<std::string>* errors = nullptr) const;

 private:
  AnimatorControllerBuilder& AddParameter(std::string name, AnimatorParameterType type, float f, int i,
                                          bool b);
  struct LayerDesc {
    std::string name;
    float weight;
    std::string defaultState;
  };

  std::string name_;
  std::vector<AnimatorController::Parameter> parameters_;
  std::vector<LayerDesc> layers_;
  std::vector<int> badDefaultLayers_;  // SetDefaultState calls for layers that do not exist
  std::deque<StateBuilder> states_;
  std::deque<TransitionBuilder> transitions_;
};

}  // namespace engine
