#pragma once
// One running game: the scene, its clock, routines, delayed invocations, the
// random source, and the frame loop that drives them.
//
// A host (windowed or headless) or a test calls Step() once per frame with
// the frame's unscaled duration. One frame, in order:
//   1. input hooks (input sampled for the frame)
//   2. Start of components enabled since the last frame
//   3. fixed steps: while a whole fixed step of scaled time is due, every
//      FixedUpdate, then the physics hooks (step and contact moments)
//   4. every Update; routines due; delayed invocations due; tween hooks
//   5. animation hooks
//   6. every LateUpdate
//   7. render hooks
//   8. objects destroyed during the frame are removed
// Other layers (physics, tweens, animation, rendering, input) plug in as
// phase hooks, so the core depends on none of them.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/invoke_scheduler.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/type_id.h"

namespace engine {

// A per-engine service of another layer (the physics world, the tween
// runner...), created on first use by Engine::System<T>() and destroyed after
// the scene, so components may still reach it while they are torn down.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
};

enum class FramePhase { Input, Physics, Tweens, Animation, Render };

struct EngineSettings {
  uint64_t seed = 0;
  float fixedDeltaTime = 0.02f;
};

class Engine {
 public:
  // The hook's argument: unscaled frame time for Input and Render, the fixed
  // step for Physics, scaled frame time for Tweens and Animation.
  using PhaseHook = std::function<void(float seconds)>;

  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& GetScene() { return *scene_; }
  const Time& GetTime() const { return time_; }
  Random& GetRandom() { return random_; }

  // 0 stops game time; negative values are taken as 0.
  void SetTimeScale(float scale);
  float TimeScale() const { return time_.timeScale; }

  void Step(float unscaledDeltaSeconds);
  void StepFrames(int frames, float unscaledDeltaSeconds);

  // Delivers OnApplicationPause to every awake component on an active object
  // when the state changes.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return paused_; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  int AddPhaseHook(FramePhase phase, PhaseHook hook);
  void RemovePhaseHook(int id);

  // The engine's one T, made with T(Engine&) on first use.
  // Systems are reached every step (physics, navigation, tweens): each type's
  // answer is kept by its type slot after its first search. Systems leave only with
  // the engine, so a kept answer never goes stale.
  template <class T>
  T& System() {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    // The kept answer inline, the search and the making out of line: physics
    // queries and agents ask many times a step.
    const std::size_t slot = TypeSlot<T>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) [[likely]]
      return *static_cast<T*>(systemSlots_[slot]);
    return FindOrMakeSystem<T>();
  }
  template <class T>
  T* FindSystem() {
    const std::size_t slot = TypeSlot<T>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T*>(systemSlots_[slot]);
    for (auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (!closingSystems_) KeepSystem(slot, t);
        return t;
      }
    }
    return nullptr;
  }

  // The engine constructed last and still alive: for the few kit helpers
  // that are reached statically (singletons). Main thread only.
  static Engine* Current();

  RoutineScheduler& Routines() { return routines_; }
  InvokeScheduler& Invokes() { return invokes_; }

 private:
  template <class T>
  [[gnu::noinline]] T& FindOrMakeSystem() {
    if (T* t = FindSystem<T>()) return *t;
    auto made = std::make_unique<T>(*this);
    T& t = *made;
    systems_.push_back(std::move(made));
    KeepSystem(TypeSlot<T>(), &t);
    return t;
  }
  void RunHooks(FramePhase phase, float seconds);

  struct Hook {
    int id;
    PhaseHook fn;
    bool removed = false;
  };
  void EraseRemovedHooks();

  Time time_;
  Random random_;
  RoutineScheduler routines_{time_};
  InvokeScheduler invokes_;
  // One list per phase, so a phase walks only its own. Deques: a hook may add
  // hooks (a system made on first use) while it runs, and the running one must
  // stay where it is.
  std::array<std::deque<Hook>, static_cast<size_t>(FramePhase::Render) + 1> hooks_;
  int runningHooks_ = 0;
  bool hooksRemoved_ = false;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  void KeepSystem(std::size_t slot, EngineSystem* system) {
    if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = system;
  }
  // The answers found so far, indexed by TypeSlot: a lookup is one load.
  std::vector<EngineSystem*> systemSlots_;
  // Set while the systems go: one may still look up another from its destructor,
  // and the answer must not be kept past that one's own end.
  bool closingSystems_ = false;
  Engine* previousCurrent_ = nullptr;
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  // Last member: the scene goes first, while everything its components may
  // touch in OnDisable/OnDestroy is still there.
  std::unique_ptr<Scene> scene_;
};

}  // namespace engine
