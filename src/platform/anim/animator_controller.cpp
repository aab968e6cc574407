/*
 * Turns a description of an animator controller, given by names, into a compiled one linked by
 * indices. The builder calls only record what they are given, with a few values clamped; checking
 * names and resolving them is left to Build(). Build() works in a fixed order, since each step
 * looks things up in the results of earlier ones: parameters and their hash table, layers, states
 * with their motions, default states, transitions, then a summary per state of what its
 * transitions read. Problems are collected along the way instead of stopping at the first, and one
 * is enough to make the result null.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/log.h"

namespace engine {
namespace {

// A blend deeper than this is taken to contain itself.
constexpr int kMaxBlendDepth = 32;

// Used in problem texts only. The switch has no default case, so a compiler that checks enum
// switches can point out a new type that lacks a name here.
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Build() rejects a condition when this returns false. A new mode needs a case here, or it falls
// through to the last line and no parameter type is accepted for it.
bool ModeAccepts(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::Trigger:
      return type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::True:
    case AnimatorConditionMode::False:
      return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

// Collects the problems of one Build() call.
class Problems {
 public:
  Problems(std::string_view controller, std::vector<std::string>* out) : controller_(controller), out_(out) {}
  // Logs the text with the controller's name in front, but hands the caller the bare text. The
  // list may be null and is appended to, not cleared, so whether this build failed is kept in any_
  // and not read from the list's size.
  void Add(const std::string& text) {
    Log::Error("AnimatorController '" + std::string(controller_) + "': " + text);
    if (out_) out_->push_back(text);
    any_ = true;
  }
  bool Any() const { return any_; }

 private:
  // A view, not a copy: the name passed in must outlive this object. Build() passes the builder's
  // own name_.
  std::string_view controller_;
  std::vector<std::string>* out_;
  bool any_ = false;
};

}  // namespace

// Compares names one by one; the overload that takes a hash goes through parameterSlots_ instead.
// Build() keeps names unique, so the first match is the only one. Build() also calls this itself
// to resolve conditions, once the parameters are complete.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
  // Checked before the cast to size_t, which would turn a negative layer into a huge index.
  if (layer < 0 || layer >= LayerCount()) return -1;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  for (size_t i = 0; i < l.states.size(); ++i) {
    if (l.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// --- builder pieces -----------------------------------------------------------------------------

using StateBuilder = AnimatorControllerBuilder::StateBuilder;
using TransitionBuilder = AnimatorControllerBuilder::TransitionBuilder;

// Stored as given, without a clamp: zero and negative multipliers reach the compiled state
// unchanged.
StateBuilder& StateBuilder::Speed(float multiplier) {
  speed_ = multiplier;
  return *this;
}
StateBuilder& StateBuilder::SpeedParameter(std::string name) {
  speedParameter_ = std::move(name);
  return *this;
}
StateBuilder& StateBuilder::Loop(bool loop) {
  loop_ = loop;
  return *this;
}
// Adds to the factories already given, in call order. An empty std::function is accepted here and
// reported by Build().
StateBuilder& StateBuilder::Behaviour(StateBehaviourFactory factory) {
  behaviours_.push_back(std::move(factory));
  return *this;
}

// Each When call appends a condition and replaces none, and a transition needs all of them.
// WhenGreater("speed", 1) followed by WhenLess("speed", 3) therefore holds only strictly between 1
// and 3. The parameter's existence and type are checked in Build().
TransitionBuilder& TransitionBuilder::WhenTrigger(std::string trigger) {
  conditions_.push_back({AnimatorConditionMode::Trigger, std::move(trigger), 0});
  return *this;
}
TransitionBuilder& TransitionBuilder::WhenTrue(std::string boolean) {
  conditions_.push_back({AnimatorConditionMode::True, std::move(boolean), 0});
  return *this;
}
TransitionBuilder& TransitionBuilder::WhenFalse(std::string boolean) {
  conditions_.push_back({AnimatorConditionMode::False, std::move(boolean), 0});
  return *this;
}
TransitionBuilder& TransitionBuilder::WhenGreater(std::string parameter, double threshold) {
  conditions_.push_back({AnimatorConditionMode::Greater, std::move(parameter), threshold});
  return *this;
}
TransitionBuilder& TransitionBuilder::WhenLess(std::string parameter, double threshold) {
  conditions_.push_back({AnimatorConditionMode::Less, std::move(parameter), threshold});
  return *this;
}
TransitionBuilder& TransitionBuilder::WhenEquals(std::string integer, int value) {
  // Thresholds share one double field for all modes; a double holds every 32-bit int exactly, so
  // the conversion loses nothing.
  conditions_.push_back({AnimatorConditionMode::Equals, std::move(integer), static_cast<double>(value)});
  return *this;
}
TransitionBuilder& TransitionBuilder::WhenNotEqual(std::string integer, int value) {
  conditions_.push_back({AnimatorConditionMode::NotEqual, std::move(integer), static_cast<double>(value)});
  return *this;
}
TransitionBuilder& TransitionBuilder::ExitTime(float normalizedTime) {
  // Kept apart from the time because 0 is a valid exit time. The flag also lets a transition
  // without conditions pass Build().
  hasExitTime_ = true;
  // Negative times become 0, so ExitTime(-0.5) acts as ExitTime(0). Values above 1 are kept.
  exitTime_ = std::max(0.0f, normalizedTime);
  return *this;
}
TransitionBuilder& TransitionBuilder::Duration(float seconds) {
  duration_ = std::max(0.0f, seconds);
  return *this;
}
TransitionBuilder& TransitionBuilder::Offset(float normalizedTime) {
  offset_ = std::max(0.0f, normalizedTime);
  return *this;
}
TransitionBuilder& TransitionBuilder::CanTransitionToSelf(bool allowed) {
  canTransitionToSelf_ = allowed;
  return *this;
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : name_(std::move(name)) {
  // Makes layer 0 exist before any other call, which is what the default layer argument of the
  // other calls refers to.
  layers_.push_back(LayerDesc{"Base Layer", 1.0f, {}});
}

// Takes a default for every value type; the typed Add calls fill in their own and pass zero or
// false for the rest. The hash stays 0 until Build() computes it, and empty or repeated names are
// also found there.
AnimatorControllerBuilder& AnimatorControllerBuilder::AddParameter(std::string name,
                                                                   AnimatorParameterType type, float f, int i,
                                                                   bool b) {
  AnimatorController::Parameter p;
  p.name = std::move(name);
  p.type = type;
  p.defaultFloat = f;
  p.defaultInt = i;
  p.defaultBool = b;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddFloat(std::string name, float defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue, 0, false);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddInt(std::string name, int defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Int, 0, defaultValue, false);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddBool(std::string name, bool defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Bool, 0, 0, defaultValue);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0, 0, false);
}

int AnimatorControllerBuilder::AddLayer(std::string name, float weight) {
  layers_.push_back(LayerDesc{std::move(name), Clamp01(weight), {}});
  // The base layer holds index 0, so the first layer added gets 1, the next 2.
  return static_cast<int>(layers_.size()) - 1;
}

StateBuilder& AnimatorControllerBuilder::AddState(std::string name, std::shared_ptr<const Motion> motion,
                                                  int layer) {
  // states_ is a deque because growing it at the end leaves references to its elements valid. With
  // a vector, a later AddState could invalidate a StateBuilder the caller still holds.
  // transitions_ is a deque for the same reason.
  StateBuilder& s = states_.emplace_back();
  s.name_ = std::move(name);
  s.layer_ = layer;
  s.motion_ = std::move(motion);
  return s;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::SetDefaultState(std::string name, int layer) {
  // The layer has to exist at the time of this call, while the state's name may be added later. A
  // bad index is remembered so that Build() can report it, as this call has no way to return an
  // error.
  if (layer >= 0 && static_cast<size_t>(layer) < layers_.size()) {
    layers_[static_cast<size_t>(layer)].defaultState = std::move(name);
  } else {
    badDefaultLayers_.push_back(layer);
  }
  return *this;
}

TransitionBuilder& AnimatorControllerBuilder::AddTransition(std::string from, std::string to, int layer) {
  TransitionBuilder& t = transitions_.emplace_back();
  t.layer_ = layer;
  t.from_ = std::move(from);
  t.to_ = std::move(to);
  return t;
}

TransitionBuilder& AnimatorControllerBuilder::AddAnyStateTransition(std::string to, int layer) {
  TransitionBuilder& t = transitions_.emplace_back();
  t.layer_ = layer;
  // This flag, not the empty from_, marks the any-state case. An ordinary transition with an empty
  // source name is reported by Build() as leading from an unknown state.
  t.fromAny_ = true;
  t.to_ = std::move(to);
  return t;
}

// --- compilation --------------------------------------------------------------------------------

namespace {

// Flattens the motions of the states into the controller's node list. One instance serves a whole
// Build(), so states share nodes and target slots. It writes through references into the
// controller and reads its parameters, which must be complete before the first Compile().
class MotionCompiler {
 public:
  MotionCompiler(std::vector<AnimatorController::MotionNode>& nodes, std::vector<std::string>& paths,
                 std::vector<std::shared_ptr<const Motion>>& keep,
                 const std::vector<AnimatorController::Parameter>& parameters, Problems& problems)
      : nodes_(nodes), paths_(paths), keep_(keep), parameters_(parameters), problems_(problems) {}

  // Index of the float parameter `name`, or -1 after reporting why it cannot be used.
  int FindFloat(const std::string& name, std::string_view state, const std::string& user) {
    for (size_t i = 0; i < parameters_.size(); ++i) {
      if (parameters_[i].name != name) continue;
      if (parameters_[i].type != AnimatorParameterType::Float) {
        problems_.Add("state '" + std::string(state) + "': " + user + " needs a float parameter, '" + name +
                      "' is " + TypeName(parameters_[i].type));
        return -1;
      }
      return static_cast<int>(i);
    }
    problems_.Add("state '" + std::string(state) + "': " + user + " uses unknown parameter '" + name + "'");
    return -1;
  }

  int Compile(const std::shared_ptr<const Motion>& motion, std::string_view state) {
    // A state without a motion is allowed, so this gives -1 without reporting a problem.
    if (!motion) return -1;
    return CompileNode(motion, state, 0);
  }

 private:
  // Finds or appends, so each path has one slot however many clips animate it. If the first clip
  // animates "hips" and "spine", they get slots 0 and 1; a second clip that animates only "spine"
  // gets slot 1 again.
  int Slot(const std::string& path) {
    for (size_t i = 0; i < paths_.size(); ++i) {
      if (paths_[i] == path) return static_cast<int>(i);
    }
    paths_.push_back(path);
    return static_cast<int>(paths_.size()) - 1;
  }

  // Compiles children before their parent and returns the parent's index. A blend of two new clips
  // in an empty list gives nodes 0 and 1 for the clips and 2 for the blend, whose children are {0,
  // 1}. Returns -1 when the motion contains itself or is nested too deep.
  int CompileNode(const std::shared_ptr<const Motion>& motion, std::string_view state, int depth) {
    // A motion used by several states or blends is compiled once, and its problems are reported
    // under the first state that reached it. A blend enters done_ only when finished, so one that
    // contains itself is not found here and gets to the next check.
    if (auto it = done_.find(motion.get()); it != done_.end()) return it->second;
    // The stack holds the blends being compiled right now, so meeting one again means a cycle;
    // using a motion twice side by side does not. The depth limit also bounds the recursion for
    // long chains of distinct blends: the top motion has depth 0, so depth 32 still compiles and
    // 33 is reported.
    if (depth > kMaxBlendDepth || std::find(stack_.begin(), stack_.end(), motion.get()) != stack_.end()) {
      problems_.Add("state '" + std::string(state) + "': blend '" + motion->Name() + "' contains itself");
      return -1;
    }
    AnimatorController::MotionNode node;
    if (motion->kind() == Motion::Kind::Clip) {
      node.clip = static_cast<const AnimationClip*>(motion.get());
      node.hasEvents = !node.clip->Events().empty();
      // Starts from the absence of a procedural function; a single channel with two or more keys
      // is then enough to clear it.
      node.timeless = !node.clip->ProceduralFunction();
      for (const AnimationClip::Track& track : node.clip->Tracks()) {
        if (track.position.size() > 1 || track.euler.size() > 1 || track.rotation.size() > 1 ||
            track.scale.size() > 1)
          node.timeless = false;
      }
      for (const AnimationClip::Track& track : node.clip->Tracks())
        node.trackSlots.push_back(Slot(track.path));
      for (const std::string& path : node.clip->ProceduralTargets())
        node.proceduralSlots.push_back(Slot(path));
    } else {
      node.blend = static_cast<const BlendTree1D*>(motion.get());
      node.parameter = FindFloat(node.blend->Parameter(), state, "blend '" + motion->Name() + "'");
      if (node.blend->Children().empty()) {
        problems_.Add("state '" + std::string(state) + "': blend '" + motion->Name() + "' has no motions");
      }
      stack_.push_back(motion.get());
      node.timeless = true;
      for (const BlendTree1D::Child& child : node.blend->Children()) {
        if (!child.motion) {
          problems_.Add("state '" + std::string(state) + "': blend '" + motion->Name() +
                        "' has an empty motion");
          // Keeps the node's children in step with the blend's own list, so child i here is still
          // child i there.
          node.children.push_back(-1);
          continue;
        }
        const int compiled = CompileNode(child.motion, state, depth + 1);
        node.children.push_back(compiled);
        // Events spread upwards if one child has them, while timeless survives only if each child
        // is timeless. A child that failed has index -1 and must not be used to index nodes_.
        if (compiled >= 0 && nodes_[static_cast<size_t>(compiled)].hasEvents) node.hasEvents = true;
        if (compiled < 0 || !nodes_[static_cast<size_t>(compiled)].timeless) node.timeless = false;
      }
      stack_.pop_back();
    }
    // The node is built as a local and added last, because compiling the children grows nodes_ and
    // could move an element already in it. keep_ grows in the same step, so entry i there owns the
    // motion that node i points to.
    nodes_.push_back(std::move(node));
    keep_.push_back(motion);
    const int index = static_cast<int>(nodes_.size()) - 1;
    done_.emplace(motion.get(), index);
    return index;
  }

  std::vector<AnimatorController::MotionNode>& nodes_;
  std::vector<std::string>& paths_;
  std::vector<std::shared_ptr<const Motion>>& keep_;
  const std::vector<AnimatorController::Parameter>& parameters_;
  Problems& problems_;
  std::unordered_map<const Motion*, int> done_;
  // The path of blends from the state's motion down to the one being compiled.
  std::vector<const Motion*> stack_;
};

}  // namespace

std::unique_ptr<const AnimatorController> AnimatorControllerBuilder::Build(
    std::vector<std::string>* errors) const {
  Problems problems(name_, errors);
  // The constructor is private and open to this builder as a friend; std::make_unique could not
  // call it.
  std::unique_ptr<AnimatorController> c(new AnimatorController());
  c->name_ = name_;

  for (const AnimatorController::Parameter& p : parameters_) {
    if (p.name.empty()) {
      problems.Add("a parameter has no name");
      continue;
    }
    const uint32_t hash = AnimatorHash(p.name);
    bool clash = false;
    // Compares with the parameters accepted so far. Equal hashes are refused even for different
    // names, because lookup by hash could not tell the two apart.
    for (const AnimatorController::Parameter& q : c->parameters_) {
      if (q.name == p.name) {
        problems.Add("parameter '" + p.name + "' is declared twice");
        clash = true;
      } else if (q.hash == hash) {
        problems.Add("parameters '" + q.name + "' and '" + p.name + "' have the same hash");
        clash = true;
      }
    }
    // Leaves out the repeated parameter, so later references to its name resolve to the first one
    // and cause no further messages.
    if (clash) continue;
    AnimatorController::Parameter compiled = p;
    compiled.hash = hash;
    c->parameters_.push_back(std::move(compiled));
  }
  // At most half full, so a miss ends at an empty slot within a probe or two.
  size_t slots = 1;
  // Three parameters need at least 6 slots and get 8; with none, the table keeps a single empty
  // slot. A power of two lets a mask replace the modulo.
  while (slots < 2 * c->parameters_.size())
    slots *= 2;
  c->parameterSlots_.assign(slots, -1);
  for (size_t i = 0; i < c->parameters_.size(); ++i) {
    size_t at = c->parameters_[i].hash & (slots - 1);
    // Steps to the next free slot, wrapping at the end. FindParameter(hash) walks the same way, so
    // the two must change together. With 8 slots, hash 13 starts at 5 and tries 6 if that is
    // taken.
    while (c->parameterSlots_[at] >= 0)
      at = (at + 1) & (slots - 1);
    c->parameterSlots_[at] = static_cast<int>(i);
  }

  MotionCompiler motions(c->nodes_, c->targetPaths_, c->motions_, c->parameters_, problems);

  // Copies every layer without skipping any, so index i means the same layer in the builder and in
  // the controller. No layer is added after this, which keeps the references taken below valid.
  for (const LayerDesc& desc : layers_) {
    AnimatorController::Layer layer;
    layer.name = desc.name;
    layer.weight = desc.weight;
    c->layers_.push_back(std::move(layer));
  }

  for (const StateBuilder& s : states_) {
    if (s.layer_ < 0 || static_cast<size_t>(s.layer_) >= c->layers_.size()) {
      problems.Add("state '" + s.name_ + "' is on layer " + std::to_string(s.layer_) +
                   ", which does not exist");
      continue;
    }
    AnimatorController::Layer& layer = c->layers_[static_cast<size_t>(s.layer_)];
    if (s.name_.empty()) {
      problems.Add("a state of layer '" + layer.name + "' has no name");
      continue;
    }
    // Names are unique within a layer only; two layers may each have an "Idle".
    if (std::any_of(layer.states.begin(), layer.states.end(),
                    [&](const AnimatorController::State& st) { return st.name == s.name_; })) {
      problems.Add("state '" + s.name_ + "' is declared twice in layer '" + layer.name + "'");
      continue;
    }
    AnimatorController::State state;
    state.name = s.name_;
    state.hash = AnimatorHash(s.name_);
    // A problem inside the motion does not drop the state: it is still added, so transitions that
    // name it do not cause misleading messages.
    state.motion = motions.Compile(s.motion_, s.name_);
    state.speed = s.speed_;
    state.loop = s.loop_;
    if (!s.speedParameter_.empty()) {
      state.speedParameter = motions.FindFloat(s.speedParameter_, s.name_, "speed");
    }
    // The factories of all states share one list, and a state's are added without a gap. If the
    // first state has two and the next has one, their ranges are begin 0, count 2 and begin 2,
    // count 1.
    state.behaviourBegin = c->behaviours_.size();
    for (const StateBehaviourFactory& f : s.behaviours_) {
      if (!f) {
        problems.Add("state '" + s.name_ + "' has an empty behaviour factory");
        continue;
      }
      c->behaviours_.push_back(f);
    }
    state.behaviourCount = c->behaviours_.size() - state.behaviourBegin;
    layer.states.push_back(std::move(state));
  }

  for (const int layer : badDefaultLayers_) {
    problems.Add("default state set for layer " + std::to_string(layer) + ", which does not exist");
  }
  for (size_t li = 0; li < c->layers_.size(); ++li) {
    AnimatorController::Layer& layer = c->layers_[li];
    if (layer.states.empty()) {
      problems.Add("layer '" + layer.name + "' has no states");
      continue;
    }
    const std::string& wanted = layers_[li].defaultState;
    // Without a wanted name defaultState keeps its initial 0, the first state added to the layer.
    if (!wanted.empty()) {
      layer.defaultState = c->FindState(static_cast<int>(li), wanted);
      if (layer.defaultState < 0) {
        problems.Add("default state '" + wanted + "' of layer '" + layer.name + "' does not exist");
        layer.defaultState = 0;
      }
    }
  }

  for (const TransitionBuilder& t : transitions_) {
    const std::string label = "transition " +
                              (t.fromAny_ ? std::string("from any state") : "'" + t.from_ + "'") + " to '" +
                              t.to_ + "'";
    if (t.layer_ < 0 || static_cast<size_t>(t.layer_) >= c->layers_.size()) {
      problems.Add(label + " is on layer " + std::to_string(t.layer_) + ", which does not exist");
      continue;
    }
    AnimatorController::Layer& layer = c->layers_[static_cast<size_t>(t.layer_)];
    AnimatorController::Transition tr;
    // An any-state transition legitimately has -1 here, so the check below tests fromAny_ before
    // it treats -1 as an unknown state.
    tr.from = t.fromAny_ ? -1 : c->FindState(t.layer_, t.from_);
    tr.to = c->FindState(t.layer_, t.to_);
    // Collects the verdict so that all problems of a transition are reported in one build.
    bool ok = true;
    if (!t.fromAny_ && tr.from < 0) {
      problems.Add(label + ": state '" + t.from_ + "' does not exist in layer '" + layer.name + "'");
      ok = false;
    }
    if (tr.to < 0) {
      problems.Add(label + ": state '" + t.to_ + "' does not exist in layer '" + layer.name + "'");
      ok = false;
    }
    if (t.conditions_.empty() && !t.hasExitTime_) {
      // It would be taken on every frame.
      problems.Add(label + " has neither a condition nor an exit time");
      ok = false;
    }
    for (const TransitionBuilder::NamedCondition& nc : t.conditions_) {
      const int p = c->FindParameter(nc.parameter);
      if (p < 0) {
        problems.Add(label + ": unknown parameter '" + nc.parameter + "'");
        ok = false;
        continue;
      }
      const AnimatorParameterType type = c->parameters_[static_cast<size_t>(p)].type;
      if (!ModeAccepts(nc.mode, type)) {
        problems.Add(label + ": parameter '" + nc.parameter + "' is " + TypeName(type) +
                     ", which this condition cannot test");
        ok = false;
        continue;
      }
      tr.conditions.push_back({nc.mode, p, nc.threshold});
    }
    // Must come before the transition is stored: the code below uses its source as an index.
    if (!ok) continue;
    tr.hasExitTime = t.hasExitTime_;
    tr.exitTime = t.exitTime_;
    tr.duration = t.duration_;
    tr.offset = t.offset_;
    tr.canTransitionToSelf = t.canTransitionToSelf_;
    layer.transitions.push_back(std::move(tr));
    const int index = static_cast<int>(layer.transitions.size()) - 1;
    if (t.fromAny_) {
      layer.anyStateTransitions.push_back(index);
    } else {
      // Reads the source from the stored transition, as tr has been moved from. The state keeps an
      // index and not a pointer, since the layer's transitions may still move as more are added.
      // Indices are appended in the order the transitions were added, which gives their priority.
      layer.states[static_cast<size_t>(layer.transitions.back().from)].transitions.push_back(index);
    }
  }

  // Runs after all transitions are in place, as it sums them up. Any-state transitions can leave
  // every state of the layer, so they are gathered once and each state starts from that result
  // before adding its own. If they read parameter 2 and the state's own read parameter 0, the mask
  // is 4 | 1 = 5.
  for (AnimatorController::Layer& layer : c->layers_) {
    uint64_t anyReads = 0;
    bool anyTimed = false;
    const auto note = [&layer](int index, uint64_t& reads, bool& timed) {
      const AnimatorController::Transition& t = layer.transitions[static_cast<size_t>(index)];
      for (const AnimatorController::Condition& cond : t.conditions)
        reads |= AnimatorController::ParameterBit(cond.parameter);
      timed = timed || t.hasExitTime;
    };
    for (const int index : layer.anyStateTransitions)
      note(index, anyReads, anyTimed);
    for (AnimatorController::State& state : layer.states) {
      state.transitionReads = anyReads;
      state.transitionsTimed = anyTimed;
      for (const int index : state.transitions)
        note(index, state.transitionReads, state.transitionsTimed);
    }
  }

  // Checked only at the end, so the caller gets the problems of all steps together. The incomplete
  // controller is destroyed here and never handed out.
  if (problems.Any()) return nullptr;
  return c;
}

}  // namespace engine
