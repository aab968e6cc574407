#pragma once
// Animator: the component that runs an AnimatorController on its object. It keeps the
// controller's parameter values and, per layer, the playing state and its time; every frame it
// takes due transitions, advances time, sends animation events to its object and writes the
// motions' pose into the local transforms of the object and its children (targets named by path
// from this object, resolved when the pose is first written; Rebind() resolves them again).
//
// One frame of an animator (in FramePhase::Animation, after every Update, routine, delayed call
// and tween of the frame, before LateUpdate), for an enabled animator on an active object that
// has a controller and is not stopped:
//   1. Per layer: on the very first frame the default state is entered. Then, unless a
//      cross-fade is running, the first transition whose conditions hold is taken (any-state
//      transitions first, then the current state's, each in the order they were added): its
//      triggers are reset and the destination is entered (OnStateEnter of its behaviours). At
//      most one transition per layer per frame: a trigger set during this frame's Update changes
//      the state in this frame's animation phase; one set by the OnStateEnter of a state entered
//      by a transition is looked at in the next frame (the default state's first entry comes
//      before the transitions are looked at, so its OnStateEnter's triggers count at once).
//   2. Per layer: time advances by the frame time (scaled, or unscaled in Unscaled mode) times
//      the animator's speed times the state's speed (and its speed parameter). Negative speeds
//      count as 0. A cross-fade ends once its duration has passed; the state left then gets its
//      OnStateExit. Then OnStateUpdate of the current state's behaviours.
//   3. The events passed in step 2 are sent, in the order they occur within the frame, as
//      SendMessage(message, argument) on this animator's object.
//   4. The pose of every layer's current state is sampled (mixed with the fading-out state
//      during a cross-fade, and higher layers over lower ones by layer weight) and written.
//      A channel this animator wrote in the previous frame that no motion writes now (the state
//      that animated it was left, or its layer's weight went to 0) is set back once to its rest
//      value, the local value it had when the targets were bound. Channels no motion writes are
//      never touched, so a transform moved by other code stays where that code put it.
// A disabled or stopped animator, or one on an inactive object, does none of this: its time
// stands still, no event fires, its transforms are left alone; it resumes where it was.
//
// Exit times. A transition with an exit time is due when the source state's normalized time
// (as reached at the end of the previous frame) is at least the exit time. For a looping state
// and an exit time below 1 it is due in every cycle from the exit point to the cycle's end (and
// in the frame right after a frame that jumped over the exit point), so a transition whose
// condition comes true too late in one cycle waits for the next.
//
// Animation events. An event of a clip is at a normalized time e in [0, 1].
//   - A frame that advances a state from t0 to t1 fires the events in (t0, t1]: an event exactly
//     at the time a frame reaches fires in that frame, and not again in the next one.
//   - On the first advance after the state was entered (by the default entry, a transition or
//     Play) the interval is closed at its start, [t0, t1]: an event at the entry time (such as
//     one at 0) fires in the state's first frame.
//   - Several events passed in one frame each fire once, in time order; events at the same time
//     in the order they were added.
//   - A looping state fires its events again every cycle, including events passed by wrapping
//     from the end back to the start within a frame (those before the end first). An event at 0
//     (or at 1) fires at every wrap. A frame longer than a whole cycle fires each event at most
//     once, in the order it is first passed: events never repeat within one frame.
//   - A state that does not loop stops at its end: an event at 1 fires once, when the end is
//     reached, and nothing fires afterwards while the state holds.
//   - Leaving a state by an instant transition or Play ends its events at once: in the frame of
//     an instant transition, the state left has not advanced and fires nothing. During a
//     cross-fade the state being left keeps advancing and firing until the fade ends.
//   - A handler that changes a layer's state (Play, CrossFade) drops the events of that layer
//     still waiting in this frame; one that disables or stops the animator, deactivates its
//     object or assigns another controller drops all the rest and this frame's pose write.
//   - An event that no component of the object receives is logged once per message name.
//   Events of blends: see BlendTree1D. Events fire on every layer, whatever its weight.
//
// Misuse: an unknown parameter, state or layer name (or a parameter of another type than the call
// expects) logs one warning per name and animator, and the call does nothing (getters return 0 or
// false). Per-frame work allocates nothing after the first frames, except while events fire.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/motion.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace engine {

class GameObject;

enum class AnimatorUpdateMode {
  Scaled,    // follows the global time scale: stands still while it is 0 (the default)
  Unscaled,  // follows unscaled frame time: plays on while the game is frozen
};

/// What an animator does while nothing shows the screen (Screen::Shown false, a headless run).
enum class AnimatorCullingMode {
  AlwaysAnimate,         // writes its poses every frame: its bones move things that matter (the default)
  CullUpdateTransforms,  // keeps states, times and events but writes no poses until shown again:
                         // for bones that only make the picture
};

// A parameter name's hash, taken once so per-frame setters skip the name comparison.
struct AnimatorParameterId {
  constexpr explicit AnimatorParameterId(std::string_view name) : hash(AnimatorHash(name)) {}
  uint32_t hash;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(const AnimatorController* controller) { SetController(controller); }
  ~Animator() override;

  // The controller to run; it must outlive this animator. Assigning one resets every parameter
  // to its default, every layer to "no state yet" (its default state is entered on the next
  // advance) and makes this animator's behaviour instances. nullptr leaves the animator idle.
  // Refused with an error while one of this animator's behaviours is running.
  void SetController(const AnimatorController* controller);
  const AnimatorController* Controller() const { return controller_; }

  // Multiplies every layer's time; 1 by default; negative values count as 0.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  AnimatorCullingMode CullingMode() const { return cullingMode_; }
  void SetCullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }

  // Parameters by name or by id. A trigger stays set until a transition that tests it is taken
  // or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(AnimatorParameterId id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(AnimatorParameterId id);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(AnimatorParameterId id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(AnimatorParameterId id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(AnimatorParameterId id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(AnimatorParameterId id) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(AnimatorParameterId id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(AnimatorParameterId id) const;

  // Jumps to a state at once: the state left gets OnStateExit, the new one OnStateEnter before
  // Play returns, any cross-fade of the layer is dropped, and a stopped animator plays again.
  // The next advance moves on from `normalizedTime` (negative counts as 0), firing an event at
  // exactly that time. layer -1 means the first layer that has a state of that name. Plays
  // nested more than 8 deep inside state callbacks (states whose entry plays each other) are
  // refused with an error.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  // Like Play, but fades from the current state over `seconds` of animator time.
  void CrossFade(std::string_view stateName, float seconds, int layer = -1, float normalizedTime = 0);
  // Halts playback (no time, events or pose) until the next Play or CrossFade. Parameters can
  // still be set.
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }

  // The state most recently entered on the layer (during a cross-fade, the one faded to). Before
  // the first advance, the layer's default state at time 0. Invalid info for an unknown layer or
  // without a controller.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  int LayerCount() const;
  float GetLayerWeight(int layer) const;
  // 0 to 1; layer 0 always plays at full weight.
  void SetLayerWeight(int layer, float weight);

  // Finds the targets by path again and takes their current local values as the rest pose
  // (what a blend mixes against for channels only one side animates).
  void Rebind() { targetsBound_ = false; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;

  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRun {
    int state = -1;           // -1 until the first state is entered
    double time = 0;          // normalized, counting loops
    double previousTime = 0;  // time at the start of the last advance, for exit points jumped over
    bool fresh = false;       // entered since the last advance: events at the entry time are due
    int fading = -1;          // state faded out of, -1 when no cross-fade runs
    double fadingTime = 0;
    bool fadingFresh = false;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
    uint32_t generation = 0;  // changes on every state change, to drop stale events
    // Parameters (AnimatorController::ParameterBit) whose value changed since this layer last
    // looked at its transitions.
    uint64_t changed = 0;
    // The last look found no transition due, in this state, and none of its transitions waits
    // for an exit time: until a parameter they read changes, none can be due.
    bool settled = false;
  };
  // What a motion node's blend gives at the float parameters' values of one epoch.
  struct NodeMemo {
    uint64_t epoch = 0;  // floatEpoch_ it was found at; 0 never
    BlendTree1D::Mix mix{-1, -1, 0.0f};
    float length = 1;
    int heaviest = -1;
  };
  struct PendingEvent {
    const AnimationEvent* event;
    int layer;
    uint32_t generation;
    double at;  // fraction of the frame at which it occurs
  };

  // Called by the animator system once per frame with the scaled frame time and whether
  // anything shows the screen (see AnimatorCullingMode).
  void Advance(float scaledSeconds, bool shown);

  void ResetRuntime();
  // Parameter writes go through these, so that what reads parameters hears of real changes.
  void WriteFloat(int p, float value);
  void WriteInt(int p, int value);
  void WriteFlag(int p, bool value);
  void MarkChanged(int p);
  int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
  int ParameterIndex(AnimatorParameterId id, AnimatorParameterType type) const;
  int MisusedParameter(AnimatorParameterId id, AnimatorParameterType type) const;
  bool Warn(std::string_view key, std::string_view text) const;
  int LayerOf(std::string_view stateName, int layer) const;
  void Jump(std::string_view stateName, int layer, float normalizedTime, float fadeSeconds);

  void EnterState(int layer, int state, double normalizedTime, float fadeSeconds);
  void NotifyEnter(int layer, int state, uint32_t generation);
  void NotifyExit(int layer, int state, double time);
  bool Settled(int layer) const;
  void EvaluateTransitions(int layer);
  bool ConditionHolds(const AnimatorController::Condition& c) const;
  bool TransitionDue(int layer, const AnimatorController::Transition& t) const;
  void TakeTransition(int layer, const AnimatorController::Transition& t);
  bool StillRunning(uint32_t controllerGeneration) const;
  void AdvanceLayer(int layer, double seconds);
  bool HasEvents(const AnimatorController::State& state) const;
  void CollectEvents(int layer, int state, double t0, double t1, bool includeStart);
  void DispatchEvents(uint32_t controllerGeneration);

  AnimatorStateInfo StateInfo(int layer, int state, double time) const;
  float StateSpeed(const AnimatorController::State& state) const;
  float NodeLength(int node) const;
  int HeaviestClip(int node) const;
  const NodeMemo& BlendMemo(int node) const;
  void SampleNode(int node, float t, Pose& out);
  void SampleLayer(int layer, Pose& out);
  bool Timeless(int layer) const;
  void WritePose();
  void BindTargets();
  Pose& AcquirePose();

  const AnimatorController* controller_ = nullptr;
  uint32_t controllerGeneration_ = 0;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Scaled;
  AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
  bool playing_ = true;
  int callbackDepth_ = 0;
  uint32_t callbacks_ = 0;  // counts the calls out to behaviours and event receivers

  std::vector<ParameterValue> parameters_;
  // Goes up whenever a float parameter takes another value: what a blend gives is found once
  // per epoch (several times a frame ask for a state's length and heaviest clip).
  uint64_t floatEpoch_ = 1;
  mutable std::vector<NodeMemo> memo_;  // per motion node of the controller
  std::vector<LayerRun> layers_;
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;

  bool targetsBound_ = false;
  std::vector<Handle<GameObject>> targets_;
  std::vector<uint8_t> written_;  // channels written to each target in the last pose
  Pose rest_;
  std::vector<std::unique_ptr<Pose>> posePool_;
  // What the pose in posePool_[0] was sampled from, when no time can change it.
  struct KeptPose {
    bool valid = false;
    int state = -1;
    uint64_t epoch = 0;
  } keptPose_;
  // The angles this animator's motions turn, frame after frame.
  EulerMemo eulerMemo_;
  size_t posesInUse_ = 0;

  std::vector<PendingEvent> pending_;
  mutable std::vector<std::string> warned_;
};

// The engine's animator service: advances every enabled animator on an active object in the
// animation phase, in the order they were enabled. Made on first use by Engine::System.
class AnimatorSystem final : public EngineSystem {
 public:
  explicit AnimatorSystem(Engine& engine);
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  // Animators advanced each frame.
  size_t Count() const;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Advance(float scaledSeconds);

  Engine& engine_;
  int hook_ = 0;
  std::vector<Animator*> animators_;
  bool advancing_ = false;
  bool holes_ = false;
};

}  // namespace engine
