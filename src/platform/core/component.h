#pragma once
// Base class of every behaviour attached to a GameObject.
//
// Lifecycle (driven by the engine; see docs/architecture.md for the frame):
//   OnValidate   after a template has set the fields, before any Awake of the tree
//   Awake        once, the first time the object is active in the hierarchy
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, before the first FixedUpdate/Update, in the frame after
//                it was first enabled (or the same frame if enabled before it began)
//   FixedUpdate  every fixed step; Update every frame; LateUpdate after all updates
//   OnTrigger*/OnCollisionEnter  contact moments, delivered after each physics step
//   OnDisable    when disabled, deactivated, or before destruction
//   OnDestroy    at the end of the frame of Destroy(), if Awake ran
//   OnApplicationPause  when the host pauses or resumes the app
// Disabling a component stops its updates but not its routines; deactivating
// or destroying its object stops both. Operations offered for binding in the
// scene are plain public member functions of the derived class.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/message.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Scene;
class Collider;
struct Collision;
struct Time;
class Random;
class ReferenceCheck;
class MemberTable;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // Valid once the component is attached (AddComponent); never null after that.
  GameObject& gameObject() const {
    SPRUNG_ASSERT(owner_ != nullptr, "a component is used before it is attached to an object");
    return *owner_;
  }
  // Inline through a pointer kept at attachment: nearly every behaviour asks every step.
  Transform& transform() const {
    SPRUNG_ASSERT(transform_ != nullptr, "a component is used before it is attached to an object");
    return *transform_;
  }
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;
  Random& random() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake, and on an object active in the hierarchy. Asked of every
  // component in each update phase, so defined inline below GameObject.
  bool IsActiveAndEnabled() const;
  // Destroy() was called; the component goes at the end of the frame.
  bool IsDestroyed() const;

  // Runs `routine` at once up to its first wait; the engine resumes it later.
  // Refused (empty handle, error logged) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls the named message `name` on this component after `delaySeconds` of
  // game time, and then every `repeatSeconds` if that is positive.
  void Invoke(std::string_view name, float delaySeconds);
  void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Named messages: operations reachable by name. Registering a name again
  // replaces its handler. Returns false when the name is unknown.
  void RegisterMessage(std::string_view name, MessageHandler handler);
  void RegisterMessage(std::string_view name, std::function<void()> handler);
  bool ReceiveMessage(std::string_view name, const MessageArg& arg = {});
  bool HasMessage(std::string_view name) const;

  // Which of FixedUpdate, Update and LateUpdate a class overrides, as a mask:
  // the engine calls each phase only on the components that have it. Told at
  // compile time when the component is added; an override it cannot see (a
  // private one) counts as present.
  enum UpdatePhase : uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };
  template <class T>
  static constexpr uint8_t UpdatePhases() {
    return (OverridesPhase<T>(0) ? kFixedUpdatePhase : 0) | (OverridesPhase<T>(1) ? kUpdatePhase : 0) |
           (OverridesPhase<T>(2) ? kLateUpdatePhase : 0);
  }

  virtual void OnValidate() {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // Names each reference the component dereferences without testing, so a scene or template
  // that leaves one unset fails a check (UnsetReferences, reference_check.h) instead of
  // crashing mid-race. Called on instantiated trees, after OnValidate and Awake, never per frame;
  // it reads fields only. Optional references stay undeclared.
  virtual void DeclareReferences(ReferenceCheck& /*check*/) const {}
  // Enters the members the class declares itself (fields and properties by name, getter and
  // setter) for code that copies or lists components it does not know (member_table.h). A class
  // that declares nothing is copied as nothing.
  virtual void DeclareMembers(MemberTable& /*table*/) const {}
  // Debug drawing through Gizmos, called each drawn frame only while the backend's debug overlay
  // is on: OnDrawGizmos for every enabled component on an active object (the all-objects pass),
  // then OnDrawGizmosSelected for those of the selected object only (Gizmos::SetSelected).
  virtual void OnDrawGizmos() {}
  virtual void OnDrawGizmosSelected() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  template <class T>
  static constexpr bool OverridesPhase(int phase) {
    using Base = void (Component::*)();
    if (phase == 0) {
      if constexpr (requires { &T::FixedUpdate; }) return !std::is_same_v<decltype(&T::FixedUpdate), Base>;
    } else if (phase == 1) {
      if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), Base>;
    } else {
      if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), Base>;
    }
    return true;
  }

  // Brings the enable state in line with the object's activity, running
  // Awake, OnEnable and OnDisable as the change requires.
  void SyncLifecycle();

  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, which lives as long as it
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyPending_ = false;
  bool tornDown_ = false;
  size_t liveIndex_[4] = {};  // positions in the scene's live lists, valid once awoken
  uint8_t phases_ = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;
  std::vector<std::pair<std::string, MessageHandler>> messages_;
};

}  // namespace engine
