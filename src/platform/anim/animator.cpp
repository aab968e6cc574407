/*
 * Runs layered animation state machines and writes their blended pose to transforms. Once a frame
 * AnimatorSystem advances its registered animators; each first takes due transitions on all
 * layers, then moves state times and collects clip events, then sends those events, and finally
 * samples and writes the pose. Callbacks and event receivers may play states, disable the animator
 * or, for events, replace the controller, so generation counters tell the running code when its
 * work has been superseded. Parameter writes feed two shortcuts: a change mask per layer for
 * transitions and a float epoch for blends and the kept pose.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

// Plays nested inside state callbacks deeper than this are refused: two states whose entry
// plays the other would otherwise recurse without end.
constexpr int kMaxCallbackNesting = 8;

// Gives the type with its article, for warnings such as "parameter 'Speed' is a float, not a
// bool".
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "a float";
    case AnimatorParameterType::Int:
      return "an int";
    case AnimatorParameterType::Bool:
      return "a bool";
    case AnimatorParameterType::Trigger:
      return "a trigger";
  }
  return "?";
}

// Where in its cycle a state is sampled: the fraction for a looping state, clamped at the end
// otherwise.
float SampleTime(bool loop, double time) {
  // A looping state at 2.25 is sampled at 0.25, a non-looping one at 1.7 is held at 1. The
  // fraction is taken in double before narrowing, so many completed cycles do not eat into its
  // precision.
  if (loop) return static_cast<float>(time - std::floor(time));
  return static_cast<float>(std::min(time, 1.0));
}

// Higher layers replace the channels they write, mixed in by the layer's weight.
void OverridePose(Pose& base, const Pose& layer, float weight, const Pose& rest) {
  for (size_t i = 0; i < base.Size(); ++i) {
    const TargetPose& over = layer[i];
    // Targets this layer does not write keep what the lower layers gave them.
    if (!over.channels) continue;
    TargetPose& under = base[i];
    const TargetPose& r = rest[i];
    // When no lower layer wrote the channel, the mix starts from the rest pose: rest 2, layer
    // value 6 and weight 0.25 give 3.
    if (over.channels & kPosePosition) {
      under.position =
          Lerp((under.channels & kPosePosition) ? under.position : r.position, over.position, weight);
    }
    if (over.channels & kPoseRotation) {
      under.rotation =
          Slerp((under.channels & kPoseRotation) ? under.rotation : r.rotation, over.rotation, weight);
    }
    if (over.channels & kPoseScale) {
      under.scale = Lerp((under.channels & kPoseScale) ? under.scale : r.scale, over.scale, weight);
    }
    under.channels |= over.channels;
  }
}

// Walks a slash-separated path one name at a time from root. Empty names are skipped, so an empty
// path means root itself and "a//b" is the same as "a/b". A name that is not found gives null.
Transform* ResolvePath(Transform& root, std::string_view path) {
  Transform* at = &root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty()) {
      at = at->Find(name);
      if (!at) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at;
}

}  // namespace

Animator::~Animator() = default;

// --- setup ----------------------------------------------------------------------------------------

void Animator::SetController(const AnimatorController* controller) {
  if (callbackDepth_ > 0) {
    // Replacing the controller destroys the behaviour that is running.
    Log::Error("Animator on '" + gameObject().Name() +
               "': controller change refused inside a state callback");
    return;
  }
  // There is no test for the same controller being set again: that too resets parameters, layers
  // and behaviours.
  controller_ = controller;
  ResetRuntime();
}

// Drops everything indexed by the old controller's parameters, layers, nodes and target paths,
// then sizes it for the new one. The raised generation tells an event dispatch in progress that
// its controller is gone.
void Animator::ResetRuntime() {
  ++controllerGeneration_;
  parameters_.clear();
  layers_.clear();
  behaviours_.clear();
  memo_.clear();
  keptPose_.valid = false;
  targets_.clear();
  targetsBound_ = false;
  if (!controller_) return;
  memo_.resize(controller_->MotionNodes().size());
  // Values are stored in the controller's own order, so an index from FindParameter is valid in
  // both lists.
  for (const AnimatorController::Parameter& p : controller_->Parameters()) {
    parameters_.push_back(ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool});
  }
  layers_.resize(static_cast<size_t>(controller_->LayerCount()));
  for (int l = 0; l < controller_->LayerCount(); ++l) {
    // The base layer is fixed at full weight, whatever the controller says; SetLayerWeight keeps
    // to the same rule.
    layers_[static_cast<size_t>(l)].weight = l == 0 ? 1.0f : controller_->GetLayer(l).weight;
  }
  // Instances are made in the order of the controller's factories, because states refer to theirs
  // as a range, behaviourBegin plus an offset.
  behaviours_.reserve(controller_->Behaviours().size());
  for (const StateBehaviourFactory& make : controller_->Behaviours())
    behaviours_.push_back(make());
}

void Animator::OnEnable() {
  engine().System<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
  if (AnimatorSystem* system = engine().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

// A new value raises the float epoch, which outdates every blend memo and the kept pose. Returning
// early on an unchanged value lets code set a parameter each frame without losing them.
void Animator::WriteFloat(int p, float value) {
  float& f = parameters_[static_cast<size_t>(p)].f;
  // Compared bit for bit: 0 and -0 compare equal yet can give a blend a differently signed weight.
  if (std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(value)) return;
  f = value;
  ++floatEpoch_;
  MarkChanged(p);
}

// Blends read float parameters, so an int marks transitions for another look but leaves the float
// epoch alone.
void Animator::WriteInt(int p, int value) {
  int& i = parameters_[static_cast<size_t>(p)].i;
  if (i == value) return;
  i = value;
  MarkChanged(p);
}

// Bools and triggers share this field; what sets a trigger apart is that TakeTransition clears it.
void Animator::WriteFlag(int p, bool value) {
  bool& b = parameters_[static_cast<size_t>(p)].b;
  if (b == value) return;
  b = value;
  MarkChanged(p);
}

// Each layer has its own mask and clears it in its own EvaluateTransitions, so one layer looking
// at a change does not hide it from the others.
void Animator::MarkChanged(int p) {
  const uint64_t bit = AnimatorController::ParameterBit(p);
  for (LayerRun& run : layers_)
    run.changed |= bit;
}

// Logs a problem once per key and returns whether it did so now. Callers put the name or index at
// fault in the key, so two unknown parameters are both reported but a call repeated every frame
// does not flood the log.
bool Animator::Warn(std::string_view key, std::string_view text) const {
  for (const std::string& w : warned_) {
    if (w == key) return false;
  }
  warned_.emplace_back(key);
  Log::Warning("Animator on '" + gameObject().Name() + "': " + std::string(text));
  return true;
}

// --- parameters -------------------------------------------------------------------------------

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
  // Gives -1 for a missing controller, an unknown name or a wrong type. Setters then do nothing
  // and getters return zero or false.
  if (!controller_) {
    Warn("#controller", "has no controller");
    return -1;
  }
  const int p = controller_->FindParameter(name);
  if (p < 0) {
    Warn(std::string("parameter:") + std::string(name), "unknown parameter '" + std::string(name) + "'");
    return -1;
  }
  const AnimatorParameterType actual = controller_->Parameters()[static_cast<size_t>(p)].type;
  if (actual != type) {
    Warn(std::string("type:") + std::string(name),
         "parameter '" + std::string(name) + "' is " + TypeName(actual) + ", not " + TypeName(type));
    return -1;
  }
  return p;
}

inline int Animator::ParameterIndex(AnimatorParameterId id, AnimatorParameterType type) const {
  // The per-frame setters by id land here: the usual answer first, the warnings apart.
  if (controller_) {
    const int p = controller_->FindParameter(id.hash);
    if (p >= 0 && controller_->Parameters()[static_cast<size_t>(p)].type == type) return p;
  }
  return MisusedParameter(id, type);
}

// Repeats the lookup that just failed to find out which check it failed. The type warning uses the
// same key as the lookup by name, so misuse by name and by id is reported once between them.
int Animator::MisusedParameter(AnimatorParameterId id, AnimatorParameterType type) const {
  if (!controller_) {
    Warn("#controller", "has no controller");
    return -1;
  }
  const int p = controller_->FindParameter(id.hash);
  if (p < 0) {
    Warn("id:" + std::to_string(id.hash), "unknown parameter id " + std::to_string(id.hash));
    return -1;
  }
  const AnimatorController::Parameter& param = controller_->Parameters()[static_cast<size_t>(p)];
  if (param.type != type) {
    Warn("type:" + param.name,
         "parameter '" + param.name + "' is " + TypeName(param.type) + ", not " + TypeName(type));
    return -1;
  }
  return p;
}

// All setters follow this pattern: resolve and type-check the parameter, then go through a Write
// method. Storing into parameters_ directly would skip the change marks, and a settled layer would
// not notice the new value.
void Animator::SetFloat(std::string_view name, float value) {
  const int p = ParameterIndex(name, AnimatorParameterType::Float);
  if (p >= 0) WriteFloat(p, value);
}
void Animator::SetFloat(AnimatorParameterId id, float value) {
  const int p = ParameterIndex(id, AnimatorParameterType::Float);
  if (p >= 0) WriteFloat(p, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  const int p = ParameterIndex(name, AnimatorParameterType::Int);
  if (p >= 0) WriteInt(p, value);
}
void Animator::SetInteger(AnimatorParameterId id, int value) {
  const int p = ParameterIndex(id, AnimatorParameterType::Int);
  if (p >= 0) WriteInt(p, value);
}
void Animator::SetBool(std::string_view name, bool value) {
  const int p = ParameterIndex(name, AnimatorParameterType::Bool);
  if (p >= 0) WriteFlag(p, value);
}
void Animator::SetBool(AnimatorParameterId id, bool value) {
  const int p = ParameterIndex(id, AnimatorParameterType::Bool);
  if (p >= 0) WriteFlag(p, value);
}
float Animator::GetFloat(std::string_view name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Float);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].f : 0.0f;
}
float Animator::GetFloat(AnimatorParameterId id) const {
  const int p = ParameterIndex(id, AnimatorParameterType::Float);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Int);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].i : 0;
}
int Animator::GetInteger(AnimatorParameterId id) const {
  const int p = ParameterIndex(id, AnimatorParameterType::Int);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Bool);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].b : false;
}
bool Animator::GetBool(AnimatorParameterId id) const {
  const int p = ParameterIndex(id, AnimatorParameterType::Bool);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].b : false;
}
// Looking at a trigger does not consume it.
bool Animator::IsTriggerSet(std::string_view name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Trigger);
  return p >= 0 ? parameters_[static_cast<size_t>(p)].b : false;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger is called, so
// setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
  const int p = ParameterIndex(name, AnimatorParameterType::Trigger);
  if (p >= 0) WriteFlag(p, true);
}
void Animator::SetTrigger(AnimatorParameterId id) {
  const int p = ParameterIndex(id, AnimatorParameterType::Trigger);
  if (p >= 0) WriteFlag(p, true);
}
void Animator::ResetTrigger(std::string_view name) {
  const int p = ParameterIndex(name, AnimatorParameterType::Trigger);
  if (p >= 0) WriteFlag(p, false);
}
void Animator::ResetTrigger(AnimatorParameterId id) {
  const int p = ParameterIndex(id, AnimatorParameterType::Trigger);
  if (p >= 0) WriteFlag(p, false);
}

// --- layers and state queries -----------------------------------------------------------------

int Animator::LayerCount() const {
  return static_cast<int>(layers_.size());
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) {
    Warn("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
    return 0;
  }
  return layers_[static_cast<size_t>(layer)].weight;
}

// The weight matters to the pose alone: a layer at weight 0 still changes states, runs callbacks
// and sends events.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= LayerCount()) {
    Warn("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
    return;
  }
  // The base layer has nothing beneath it to mix with, so its weight stays 1.
  if (layer == 0) return;
  layers_[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

// A negative or non-finite product stops the state instead of running it backwards: speed 2 with a
// parameter of 0.5 gives 1, with -1 it gives 0. CollectEvents relies on time not going back.
float Animator::StateSpeed(const AnimatorController::State& state) const {
  float speed = state.speed;
  if (state.speedParameter >= 0) speed *= parameters_[static_cast<size_t>(state.speedParameter)].f;
  return std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
}

// Length in seconds. A state without a motion counts as one second long, so its normalized time
// still advances and exit times still work.
float Animator::NodeLength(int node) const {
  if (node < 0) return 1.0f;
  const AnimatorController::MotionNode& n = controller_->MotionNodes()[static_cast<size_t>(node)];
  if (n.clip) return n.clip->Length();
  return BlendMemo(node).length;
}

// The one clip that speaks for a node, as a node index, or -1 when there is none. CollectEvents
// takes events from this clip alone, so a blend of two walks does not give two sets of footsteps.
int Animator::HeaviestClip(int node) const {
  if (node < 0) return -1;
  if (controller_->MotionNodes()[static_cast<size_t>(node)].clip) return node;
  return BlendMemo(node).heaviest;
}

// Mix, length and heaviest clip of a blend node, worked out once per float epoch. Nested blends
// recurse through NodeLength and HeaviestClip into their own memo slots; memo_ is not resized on
// the way, so the reference held here stays valid.
const Animator::NodeMemo& Animator::BlendMemo(int node) const {
  NodeMemo& memo = memo_[static_cast<size_t>(node)];
  if (memo.epoch == floatEpoch_) return memo;
  const AnimatorController::MotionNode& n = controller_->MotionNodes()[static_cast<size_t>(node)];
  const BlendTree1D::Mix mix = n.blend->MixAt(parameters_[static_cast<size_t>(n.parameter)].f);
  memo.mix = mix;
  // The blend has no child to play, so it behaves like a state without a motion.
  if (mix.lower < 0) {
    memo.length = 1.0f;
    memo.heaviest = -1;
  } else {
    const float lower = NodeLength(n.children[static_cast<size_t>(mix.lower)]);
    if (mix.upperWeight <= 0) {
      memo.length = lower;
    } else {
      const float upper = NodeLength(n.children[static_cast<size_t>(mix.upper)]);
      // Lengths blend with the weight: children of 1.0 s and 0.6 s at an upper weight of 0.25 play
      // as 0.9 s.
      memo.length = lower + (upper - lower) * mix.upperWeight;
    }
    memo.heaviest =
        HeaviestClip(n.children[static_cast<size_t>(mix.upperWeight > 0.5f ? mix.upper : mix.lower)]);
  }
  memo.epoch = floatEpoch_;
  return memo;
}

// Speed and multiplier are reported as set, without the limits StateSpeed applies. The time is not
// wrapped either, so 2.25 means two full cycles and a quarter.
inline AnimatorStateInfo Animator::StateInfo(int layer, int state, double time) const {
  const AnimatorController::State& st = controller_->GetLayer(layer).states[static_cast<size_t>(state)];
  AnimatorStateInfo info;
  info.name = st.name;
  info.nameHash = st.hash;
  info.stateIndex = state;
  info.normalizedTime = static_cast<float>(time);
  info.length = NodeLength(st.motion);
  info.loop = st.loop;
  info.speed = st.speed;
  info.speedMultiplier =
      st.speedParameter >= 0 ? parameters_[static_cast<size_t>(st.speedParameter)].f : 1.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!controller_) {
    Warn("#controller", "has no controller");
    return {};
  }
  if (layer < 0 || layer >= LayerCount()) {
    Warn("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
    return {};
  }
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Before the first Advance no state has been entered; the default state at time 0 is reported,
  // since that is what the layer will enter.
  if (run.state < 0) return StateInfo(layer, controller_->GetLayer(layer).defaultState, 0);
  return StateInfo(layer, run.state, run.time);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return false;
  return layers_[static_cast<size_t>(layer)].fading >= 0;
}

// --- playing states ---------------------------------------------------------------------------

int Animator::LayerOf(std::string_view stateName, int layer) const {
  // A layer index of 0 or more must hold the state itself. A negative one searches from layer 0
  // upwards, so when two layers share a state name the lower one wins.
  if (layer >= 0) {
    if (layer >= controller_->LayerCount()) {
      Warn("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
      return -1;
    }
    if (controller_->FindState(layer, stateName) < 0) {
      Warn("state:" + std::to_string(layer) + ":" + std::string(stateName),
           "no state '" + std::string(stateName) + "' in layer " + std::to_string(layer));
      return -1;
    }
    return layer;
  }
  for (int l = 0; l < controller_->LayerCount(); ++l) {
    if (controller_->FindState(l, stateName) >= 0) return l;
  }
  Warn("state:" + std::string(stateName), "unknown state '" + std::string(stateName) + "'");
  return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Jump(stateName, layer, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer, float normalizedTime) {
  Jump(stateName, layer, normalizedTime, std::max(0.0f, seconds));
}

// Shared by Play and CrossFade. A refused or unknown state leaves the animator as it was. There is
// no test for the state already playing, so asking for it again restarts it.
void Animator::Jump(std::string_view stateName, int layer, float normalizedTime, float fadeSeconds) {
  if (!controller_) {
    Warn("#controller", "has no controller");
    return;
  }
  if (callbackDepth_ >= kMaxCallbackNesting) {
    Log::Error("Animator on '" + gameObject().Name() + "': Play of '" + std::string(stateName) +
               "' refused, state callbacks nest too deep");
    return;
  }
  const int l = LayerOf(stateName, layer);
  if (l < 0) return;
  playing_ = true;
  EnterState(l, controller_->FindState(l, stateName), std::max(0.0f, normalizedTime), fadeSeconds);
}

// The one place where a layer changes state. Each callback it makes may play another state, which
// re-enters this method and raises run.generation, so after exit callbacks the number taken at the
// top is compared and an outdated call stops.
void Animator::EnterState(int layer, int state, double normalizedTime, float fadeSeconds) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const uint32_t generation = ++run.generation;
  run.settled = false;
  // A cross-fade still running is cut short: the state it faded out of stops here.
  if (run.fading >= 0) {
    const int old = run.fading;
    // Cleared before the callback, so that a state played from inside it does not report the same
    // exit a second time.
    run.fading = -1;
    NotifyExit(layer, old, run.fadingTime);
    if (run.generation != generation) return;
  }
  const int previous = run.state;
  const double previousTime = run.time;
  const bool previousFresh = run.fresh;
  // The layer holds the new state before any callback about the change runs, so a callback that
  // asks for the current state sees the new one.
  run.state = state;
  run.time = normalizedTime;
  run.previousTime = normalizedTime;
  // Marks a state that has not advanced yet, so that an event exactly at its start time is sent in
  // its first step.
  run.fresh = true;
  if (previous >= 0 && fadeSeconds > 0) {
    // During a fade the old state lives on in the fading slot and keeps its clock. Its exit is
    // reported when the fade ends or is cut short, not here.
    run.fading = previous;
    run.fadingTime = previousTime;
    run.fadingFresh = previousFresh;
    run.fadeElapsed = 0;
    run.fadeDuration = fadeSeconds;
  } else if (previous >= 0) {
    NotifyExit(layer, previous, previousTime);
    // An exit callback that played another state has superseded this entry.
    if (run.generation != generation) return;
  }
  NotifyEnter(layer, state, generation);
}

void Animator::NotifyEnter(int layer, int state, uint32_t generation) {
  const AnimatorController::State& st = controller_->GetLayer(layer).states[static_cast<size_t>(state)];
  if (st.behaviourCount == 0) return;
  const AnimatorStateInfo info = StateInfo(layer, state, layers_[static_cast<size_t>(layer)].time);
  for (size_t i = 0; i < st.behaviourCount; ++i) {
    // A behaviour that played another state ends this state's entry.
    if (layers_[static_cast<size_t>(layer)].generation != generation) return;
    // The two counters differ in use: callbackDepth_ is how many callbacks are on the stack now,
    // limiting nesting and refusing controller changes, while callbacks_ keeps rising and tells
    // Advance that outside code has run.
    ++callbackDepth_;
    ++callbacks_;
    behaviours_[st.behaviourBegin + i]->OnStateEnter(*this, info, layer);
    --callbackDepth_;
  }
}

// The time is passed in because run.time may already belong to the state that took over.
void Animator::NotifyExit(int layer, int state, double time) {
  const AnimatorController::State& st = controller_->GetLayer(layer).states[static_cast<size_t>(state)];
  if (st.behaviourCount == 0) return;
  const AnimatorStateInfo info = StateInfo(layer, state, time);
  // Every behaviour of a state that was left hears of it, even if one of them plays a state.
  for (size_t i = 0; i < st.behaviourCount; ++i) {
    ++callbackDepth_;
    ++callbacks_;
    behaviours_[st.behaviourBegin + i]->OnStateExit(*this, info, layer);
    --callbackDepth_;
  }
}

bool Animator::ConditionHolds(const AnimatorController::Condition& c) const {
  const ParameterValue& v = parameters_[static_cast<size_t>(c.parameter)];
  const bool isInt =
      controller_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
  // Both kinds are compared as double, which holds an int exactly, so large ints do not collapse
  // together as they would in float.
  const double number = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
  switch (c.mode) {
    case AnimatorConditionMode::Trigger:
    case AnimatorConditionMode::True:
      return v.b;
    case AnimatorConditionMode::False:
      return !v.b;
    case AnimatorConditionMode::Greater:
      return number > c.threshold;
    case AnimatorConditionMode::Less:
      return number < c.threshold;
    case AnimatorConditionMode::Equals:
      return number == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return number != c.threshold;
  }
  return false;
}

// Exit time is tested first, then all conditions must hold; a transition with no conditions is due
// on its exit time alone.
bool Animator::TransitionDue(int layer, const AnimatorController::Transition& t) const {
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (t.hasExitTime) {
    const AnimatorController::State& source =
        controller_->GetLayer(layer).states[static_cast<size_t>(run.state)];
    const double exit = t.exitTime;
    if (run.time < exit) return false;
    // With an exit time below 1, a looping state gets the chance in every cycle. For exit 0.75,
    // time 0.8 is due and 1.5 is not. A step from 0.7 to 1.1 is due although its fraction is 0.1,
    // because floor(0.35) = 0 exceeds floor(-0.05) = -1. An exit time of 1 or more counts total
    // cycles and stays due once reached.
    if (source.loop && exit < 1.0) {
      const double fraction = run.time - std::floor(run.time);
      const bool jumpedOver = std::floor(run.time - exit) > std::floor(run.previousTime - exit);
      if (fraction < exit && !jumpedOver) return false;
    }
  }
  for (const AnimatorController::Condition& c : t.conditions) {
    if (!ConditionHolds(c)) return false;
  }
  return true;
}

void Animator::TakeTransition(int layer, const AnimatorController::Transition& t) {
  // Only this transition's triggers are consumed, and before the state is entered, so a trigger
  // set again by a callback survives. Layers are evaluated in order, so a higher layer no longer
  // sees a trigger a lower one has used.
  for (const AnimatorController::Condition& c : t.conditions) {
    if (c.mode == AnimatorConditionMode::Trigger) WriteFlag(c.parameter, false);
  }
  EnterState(layer, t.to, t.offset, t.duration);
}

bool Animator::Settled(int layer) const {
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Nothing was due at the last look and nothing they read has changed: nothing is due now.
  return run.settled &&
         !(run.changed & controller_->GetLayer(layer).states[static_cast<size_t>(run.state)].transitionReads);
}

// Takes at most one transition. Those from any state are tried before the state's own, and within
// each list the first that is due wins.
void Animator::EvaluateTransitions(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorController::Layer& def = controller_->GetLayer(layer);
  const int current = run.state;
  const AnimatorController::State& state = def.states[static_cast<size_t>(current)];
  // Cleared before looking, so that parameters written by the callbacks of a taken transition
  // count as changes for the next look.
  run.changed = 0;
  for (const int index : def.anyStateTransitions) {
    const AnimatorController::Transition& t = def.transitions[static_cast<size_t>(index)];
    if (t.to == current && !t.canTransitionToSelf) continue;
    if (TransitionDue(layer, t)) {
      TakeTransition(layer, t);
      return;
    }
  }
  for (const int index : state.transitions) {
    const AnimatorController::Transition& t = def.transitions[static_cast<size_t>(index)];
    if (TransitionDue(layer, t)) {
      TakeTransition(layer, t);
      return;
    }
  }
  // Reached only when nothing was due. A state with timed transitions never settles, because time
  // alone can make one due without a parameter changing.
  run.settled = !state.transitionsTimed;
}

// --- advancing --------------------------------------------------------------------------------

bool Animator::HasEvents(const AnimatorController::State& state) const {
  return state.motion >= 0 && controller_->MotionNodes()[static_cast<size_t>(state.motion)].hasEvents;
}

// Queues the events passed in the step from t0 to t1. The start is left out unless includeStart is
// set, since the step before already covered it; the end is included.
void Animator::CollectEvents(int layer, int state, double t0, double t1, bool includeStart) {
  const AnimatorController::State& st = controller_->GetLayer(layer).states[static_cast<size_t>(state)];
  const int node = HeaviestClip(st.motion);
  if (node < 0) return;
  const std::vector<AnimationEvent>& events =
      controller_->MotionNodes()[static_cast<size_t>(node)].clip->Events();
  if (events.empty()) return;
  const double span = t1 - t0;
  // A looping state looks at most one cycle ahead, so no event repeats within a frame.
  const double end = st.loop ? t0 + std::min(span, 1.0) : std::min(t1, 1.0);
  const double base = std::floor(t0);
  for (const AnimationEvent& e : events) {
    double at = st.loop ? base + e.normalizedTime : e.normalizedTime;
    // An event already passed in this cycle is tried in the next. For a step from 0.9 to 1.2, an
    // event at 0.1 becomes 1.1 and is queued, while one at 0.5 becomes 1.5 and falls beyond the
    // end.
    if (st.loop && (at < t0 || (at == t0 && !includeStart))) at += 1.0;
    if (at < t0 || (at == t0 && !includeStart) || at > end) continue;
    // How far into the frame the event falls, 0 to 1. This puts events of states with different
    // speeds and lengths on one scale: 1.1 in the step above is about 0.67.
    const double fraction = span > 0 ? (at - t0) / span : 0.0;
    // Insertion keeps the list in frame order, ties in collection order.
    pending_.push_back(PendingEvent{&e, layer, layers_[static_cast<size_t>(layer)].generation, fraction});
    for (size_t i = pending_.size() - 1; i > 0 && pending_[i - 1].at > pending_[i].at; --i) {
      std::swap(pending_[i - 1], pending_[i]);
    }
  }
}

// Moves the layer's clocks by one frame, first the state being faded out, then the current one.
// Events are queued here and sent later, after all layers have moved.
void Animator::AdvanceLayer(int layer, double seconds) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorController::Layer& def = controller_->GetLayer(layer);

  if (run.fading >= 0) {
    const AnimatorController::State& old = def.states[static_cast<size_t>(run.fading)];
    const double t0 = run.fadingTime;
    const double t1 = t0 + seconds * StateSpeed(old) / NodeLength(old.motion);
    if (HasEvents(old)) CollectEvents(layer, run.fading, t0, t1, run.fadingFresh);
    run.fadingTime = t1;
    run.fadingFresh = false;
  }

  const AnimatorController::State& st = def.states[static_cast<size_t>(run.state)];
  const double t0 = run.time;
  // Seconds become cycles: 0.02 s at speed 2 in a 0.8 s motion advances the time by 0.05.
  const double t1 = t0 + seconds * StateSpeed(st) / NodeLength(st.motion);
  if (HasEvents(st)) CollectEvents(layer, run.state, t0, t1, run.fresh);
  run.previousTime = t0;
  run.time = t1;
  run.fresh = false;

  const uint32_t generation = run.generation;
  if (run.fading >= 0) {
    // The fade runs in seconds of the animator's own time, so a state's speed does not shorten or
    // stretch it.
    run.fadeElapsed += static_cast<float>(seconds);
    if (run.fadeElapsed >= run.fadeDuration) {
      const int old = run.fading;
      run.fading = -1;
      NotifyExit(layer, old, run.fadingTime);
    }
  }
  const AnimatorController::State& now = def.states[static_cast<size_t>(run.state)];
  // If the exit callback played another state, the new state gets no update in this frame; it has
  // not advanced yet.
  if (now.behaviourCount == 0 || run.generation != generation) return;
  const AnimatorStateInfo info = StateInfo(layer, run.state, run.time);
  for (size_t i = 0; i < now.behaviourCount; ++i) {
    if (run.generation != generation) return;
    ++callbackDepth_;
    ++callbacks_;
    behaviours_[now.behaviourBegin + i]->OnStateUpdate(*this, info, layer);
    --callbackDepth_;
  }
}

// The generation catches a controller replaced by another, which a null test alone would miss.
bool Animator::StillRunning(uint32_t controllerGeneration) const {
  return controller_ && controllerGeneration_ == controllerGeneration && playing_ && IsActiveAndEnabled();
}

void Animator::DispatchEvents(uint32_t controllerGeneration) {
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (!StillRunning(controllerGeneration)) break;
    const PendingEvent p = pending_[i];
    // The layer has entered another state since the event was collected, so the event is dropped.
    // An event that makes its receiver play a state thus cancels the later events of that layer,
    // not those of other layers.
    if (layers_[static_cast<size_t>(p.layer)].generation != p.generation) continue;
    ++callbacks_;
    // There is no warning when the object is inactive by now, since then the lack of a receiver
    // says nothing about the setup.
    if (!gameObject().SendMessage(p.event->message, p.event->argument) && gameObject().ActiveInHierarchy()) {
      Warn("event:" + p.event->message, "no component receives animation event '" + p.event->message + "'");
    }
  }
  pending_.clear();
}

// Transitions are judged on the times the last frame left, so a state entered here is advanced by
// the full frame in the second loop. With a speed of 0 the clocks stand still, but transitions are
// still taken and the pose is still written.
void Animator::Advance(float scaledSeconds, bool shown) {
  if (!controller_ || !playing_ || !IsActiveAndEnabled()) return;
  const float frame = updateMode_ == AnimatorUpdateMode::Unscaled ? time().unscaledDeltaTime : scaledSeconds;
  const float speed = std::isfinite(speed_) ? std::max(0.0f, speed_) : 0.0f;
  const double seconds = static_cast<double>(std::max(0.0f, frame)) * static_cast<double>(speed);
  const uint32_t generation = controllerGeneration_;
  pending_.clear();
  // Only a callback can stop this animator, so the checks look again only once one has run.
  const uint32_t calls = callbacks_;
  const auto stopped = [&] { return callbacks_ != calls && !StillRunning(generation); };

  const int layers = controller_->LayerCount();
  for (int l = 0; l < layers; ++l) {
    if (layers_[static_cast<size_t>(l)].state < 0) {
      EnterState(l, controller_->GetLayer(l).defaultState, 0.0, 0.0f);
      if (stopped()) return;
    }
    // While a fade runs the layer takes no transitions; only Play or CrossFade can interrupt it.
    if (layers_[static_cast<size_t>(l)].fading < 0 && !Settled(l)) EvaluateTransitions(l);
    if (stopped()) return;
  }
  for (int l = 0; l < layers; ++l) {
    AdvanceLayer(l, seconds);
    if (stopped()) {
      pending_.clear();
      return;
    }
  }
  if (!pending_.empty()) {
    DispatchEvents(generation);
    // An event receiver, unlike a state callback, may replace or remove the controller, and
    // WritePose would then work without the one it needs.
    if (stopped()) return;
  }
  // Bones that carry only the picture wait while it is unseen. A pose is the
  // whole sample of the states as they stand, so the first frame shown again
  // is exactly what writing every frame would have given.
  if (cullingMode_ == AnimatorCullingMode::AlwaysAnimate || shown) WritePose();
}

// --- pose ---------------------------------------------------------------------------------------

Pose& Animator::AcquirePose() {
  // The pool works as a stack: callers note posesInUse_, borrow, and set it back. Poses sit behind
  // unique_ptr so that growing the pool does not move those already handed out, which the samplers
  // hold by reference while borrowing more.
  if (posesInUse_ == posePool_.size()) posePool_.push_back(std::make_unique<Pose>());
  Pose& pose = *posePool_[posesInUse_++];
  pose.Resize(controller_->TargetPaths().size());
  pose.Clear();
  return pose;
}

void Animator::SampleNode(int node, float t, Pose& out) {
  if (node < 0) return;
  const AnimatorController::MotionNode& n = controller_->MotionNodes()[static_cast<size_t>(node)];
  if (n.clip) {
    // The procedural function writes after the keyed tracks into the same pose, so where both
    // write a channel the function's value stays.
    n.clip->SampleTracks(t, n.trackSlots, out, &eulerMemo_);
    if (const AnimationClip::ProceduralFn& fn = n.clip->ProceduralFunction()) {
      PoseWriter writer(out, n.proceduralSlots, n.clip->ProceduralTargets(), &eulerMemo_);
      fn(writer, t);
    }
    return;
  }
  const BlendTree1D::Mix mix = BlendMemo(node).mix;
  if (mix.lower < 0) return;
  // The lower child is sampled straight into the caller's pose, so a borrowed one is needed only
  // when the upper child has weight. Both use the same normalized time, which keeps clips of
  // different lengths in step.
  SampleNode(n.children[static_cast<size_t>(mix.lower)], t, out);
  if (mix.upperWeight <= 0) return;
  const size_t mark = posesInUse_;
  Pose& upper = AcquirePose();
  SampleNode(n.children[static_cast<size_t>(mix.upper)], t, upper);
  BlendPoses(out, upper, mix.upperWeight, rest_, out);
  posesInUse_ = mark;
}

void Animator::SampleLayer(int layer, Pose& out) {
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorController::Layer& def = controller_->GetLayer(layer);
  const AnimatorController::State& st = def.states[static_cast<size_t>(run.state)];
  SampleNode(st.motion, SampleTime(st.loop, run.time), out);
  if (run.fading < 0) return;
  const AnimatorController::State& old = def.states[static_cast<size_t>(run.fading)];
  const size_t mark = posesInUse_;
  Pose& from = AcquirePose();
  SampleNode(old.motion, SampleTime(old.loop, run.fadingTime), from);
  // The share of the new state: 0.05 s into a 0.2 s fade gives 0.25, a quarter new and three
  // quarters old.
  const float w = run.fadeDuration > 0 ? run.fadeElapsed / run.fadeDuration : 1.0f;
  BlendPoses(from, out, w, rest_, out);
  posesInUse_ = mark;
}

// Finds the transforms the controller's paths name and records how they stand now as the rest
// pose. This has to come before the first write, or the rest pose would already be animated. A
// path that leads nowhere keeps an empty handle, so the indices still match the controller's
// paths.
void Animator::BindTargets() {
  const std::vector<std::string>& paths = controller_->TargetPaths();
  targets_.assign(paths.size(), Handle<GameObject>());
  written_.assign(paths.size(), 0);
  rest_.Resize(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    TargetPose rest;
    if (Transform* t = ResolvePath(transform(), paths[i])) {
      targets_[i] = &t->gameObject();
      rest.position = t->LocalPosition();
      rest.rotation = t->LocalRotation();
      rest.scale = t->LocalScale();
      rest.channels = kPosePosition | kPoseRotation | kPoseScale;
    } else {
      Warn("path:" + paths[i], "nothing to animate at path '" + paths[i] + "'");
    }
    rest_[i] = rest;
  }
  targetsBound_ = true;
  // Blends mix against the rest pose just taken.
  keptPose_.valid = false;
}

// Whether the layer's pose is independent of time: no fade is running, and the state has no motion
// or one marked timeless.
bool Animator::Timeless(int layer) const {
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.fading >= 0) return false;
  const int motion = controller_->GetLayer(layer).states[static_cast<size_t>(run.state)].motion;
  return motion < 0 || controller_->MotionNodes()[static_cast<size_t>(motion)].timeless;
}

void Animator::WritePose() {
  if (!targetsBound_) BindTargets();
  if (targets_.empty()) return;
  posesInUse_ = 0;
  // A single layer holding a pose that no time changes gives what it gave last time, as long as
  // it is the same state and no float parameter has moved its blends: the first pose is kept.
  const bool timeless = LayerCount() == 1 && Timeless(0);
  // The kept pose is still in slot 0 of the pool, since the first pose acquired in a write is that
  // one. Setting the count to 1 marks it as in use instead of sampling it again.
  if (timeless && keptPose_.valid && keptPose_.state == layers_[0].state && keptPose_.epoch == floatEpoch_) {
    posesInUse_ = 1;
  } else {
    Pose& pose = AcquirePose();
    SampleLayer(0, pose);
    for (int l = 1; l < LayerCount(); ++l) {
      const float weight = layers_[static_cast<size_t>(l)].weight;
      if (weight <= 0) continue;
      const size_t mark = posesInUse_;
      Pose& over = AcquirePose();
      SampleLayer(l, over);
      OverridePose(pose, over, weight, rest_);
      posesInUse_ = mark;
    }
    // Recorded after every sampling, but valid only when the pose was timeless; otherwise the next
    // frame samples anew.
    keptPose_ = KeptPose{timeless, layers_[0].state, floatEpoch_};
  }
  const Pose& pose = *posePool_[0];
  for (size_t i = 0; i < targets_.size(); ++i) {
    const TargetPose& p = pose[i];
    // Channels written last frame that no motion writes now go back to rest once, so that
    // leaving a state (or fading a layer out) does not leave its pose behind.
    const uint8_t released = written_[i] & ~p.channels;
    // If the last frame wrote position and rotation and this one writes rotation alone, position
    // is released and goes back to rest. Storing the new channels here makes that happen once,
    // after which other code can move the channel freely.
    written_[i] = p.channels;
    if (!(p.channels | released)) continue;
    GameObject* target = targets_[i].Get();
    // The object may have been destroyed since it was bound; its handle then gives null.
    if (!target) continue;
    Transform& t = target->transform();
    const TargetPose& r = rest_[i];
    if (p.channels & kPosePosition)
      t.SetLocalPosition(p.position);
    else if (released & kPosePosition)
      t.SetLocalPosition(r.position);
    if (p.channels & kPoseRotation)
      t.SetLocalRotation(p.rotation);
    else if (released & kPoseRotation)
      t.SetLocalRotation(r.rotation);
    if (p.channels & kPoseScale)
      t.SetLocalScale(p.scale);
    else if (released & kPoseScale)
      t.SetLocalScale(r.scale);
  }
  posesInUse_ = 0;
}

// --- system -------------------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
  // The hook captures this, so the destructor has to remove it before the system goes away.
  hook_ = engine_.AddPhaseHook(FramePhase::Animation, [this](float seconds) { Advance(seconds); });
}

AnimatorSystem::~AnimatorSystem() {
  engine_.RemovePhaseHook(hook_);
}

size_t AnimatorSystem::Count() const {
  return static_cast<size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

// Adding twice has no effect, so no animator advances twice in a frame. Animators advance in the
// order in which they were added.
void AnimatorSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) != animators_.end()) return;
  animators_.push_back(&animator);
}

// Can be called from inside Advance, when a callback or event disables an animator, be it the one
// running or another.
void AnimatorSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (advancing_) {
    // The walk in Advance() holds indices: leave a hole and close it afterwards.
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimatorSystem::Advance(float scaledSeconds) {
  advancing_ = true;
  // Animators enabled during the walk wait for the next frame.
  const size_t count = animators_.size();
  const bool shown = Screen::Of(engine_).Shown();
  for (size_t i = 0; i < count; ++i) {
    if (Animator* a = animators_[i]) a->Advance(scaledSeconds, shown);
  }
  advancing_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

}  // namespace engine
