/*
 * Carries a component through its lifecycle and passes its timing requests to the engine.
 * SetEnabled and the owning object both end in SyncLifecycle, which compares the calls already
 * made with the state that should hold and makes up the difference. Routines and delayed
 * invocations are kept by the engine's schedulers, while named messages stay in the component's
 * own table, which Invoke consults first. The engine is reached through the owner, so a component
 * must be attached before it uses these services.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const {
  return gameObject().scene();
}
Engine& Component::engine() const {
  return owner_->scene().engine();
}
const Time& Component::time() const {
  return engine().GetTime();
}
Random& Component::random() const {
  return engine().GetRandom();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncLifecycle();
}

bool Component::IsDestroyed() const {
  return destroyPending_ || owner_->IsDestroyed();
}

// awoken_ and enableCalled_ record what has run, so calling this again with nothing changed
// repeats no lifecycle call.
void Component::SyncLifecycle() {
  if (tornDown_ || owner_->building_) return;
  if (!awoken_ && owner_->ActiveInHierarchy()) {
    // Set before Awake runs: if Awake calls SetEnabled, the nested sync must not enter Awake
    // again.
    awoken_ = true;
    scene().RegisterLive(*this);
    Awake();
  }
  // Awake (or a callee) may have changed the state: decide on what holds now.
  const bool objectActive = owner_->ActiveInHierarchy();
  // If Awake calls SetEnabled(false), this is false and OnEnable is not called.
  const bool wantEnabled = enabled_ && awoken_ && objectActive;
  if (wantEnabled && !enableCalled_) {
    enableCalled_ = true;
    if (!started_) scene().QueueStart(*this);
    OnEnable();
  } else if (!wantEnabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
  // Tests the object's activity, not wantEnabled, so a merely disabled component keeps its
  // routines.
  if (awoken_ && !objectActive) engine().Routines().StopAllOf(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (tornDown_ || owner_->building_ || !owner_->ActiveInHierarchy()) {
    Log::Error("a routine cannot start on '" + owner_->Name() + "': the object is inactive");
    return {};
  }
  return engine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  engine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  engine().Routines().StopAllOf(this);
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  InvokeRepeating(name, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
  if (!HasMessage(name)) {
    Log::Error("'" + owner_->Name() + "' has no operation named '" + std::string(name) + "' to invoke");
    return;
  }
  // The due time is absolute game time: a delay of 1.5 asked at 12 falls due at 13.5.
  engine().Invokes().Add(*this, name, time().time + delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view name) {
  engine().Invokes().Cancel(*this, name);
}

void Component::CancelInvoke() {
  engine().Invokes().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
  return engine().Invokes().IsInvoking(*this, name);
}

void Component::RegisterMessage(std::string_view name, MessageHandler handler) {
  // Replacing in place keeps each name unique, so the first match in ReceiveMessage is the only
  // one.
  for (auto& [n, h] : messages_) {
    if (n == name) {
      h = std::move(handler);
      return;
    }
  }
  messages_.emplace_back(std::string(name), std::move(handler));
}

void Component::RegisterMessage(std::string_view name, std::function<void()> handler) {
  // Naming MessageHandler here selects the other overload; the wrapper drops the argument.
  RegisterMessage(name, MessageHandler([h = std::move(handler)](const MessageArg&) { h(); }));
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  for (auto& [n, h] : messages_) {
    if (n == name) {
      // A copy: the handler may register messages and move the table.
      MessageHandler call = h;
      call(arg);
      return true;
    }
  }
  return false;
}

bool Component::HasMessage(std::string_view name) const {
  for (const auto& entry : messages_) {
    if (entry.first == name) return true;
  }
  return false;
}

}  // namespace engine
