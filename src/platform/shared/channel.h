#pragma once
// Event channel assets: raising one calls its listeners in registration order.

#include <string>
#include <string_view>

#include "platform/math/math.h"
#include "platform/shared/listener_list.h"

namespace engine {

template <class... Args>
class EventChannel {
 public:
  explicit EventChannel(std::string_view name = {}) : name_(name) {}
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  const std::string& Name() const { return name_; }
  void Raise(Args... args) { listeners_.Invoke(args...); }

  // `op` takes the channel's arguments, or none (they are then dropped).
  template <class C, class Op>
  void AddListener(C* target, Op op) {
    listeners_.Add(target, op);
  }
  template <class C, class Op>
  bool RemoveListener(C* target, Op op) {
    return listeners_.Remove(target, op);
  }
  ListenerKey AddListener(typename ListenerList<Args...>::Fn fn) { return listeners_.Add(std::move(fn)); }
  bool RemoveListener(const ListenerKey& key) { return listeners_.Remove(key); }
  int ListenerCount() const { return listeners_.Count(); }

 private:
  std::string name_;
  ListenerList<Args...> listeners_;
};

using SignalChannel = EventChannel<>;
using IntChannel = EventChannel<int>;
using FloatChannel = EventChannel<float>;
// Carries a scene object; the pointer is valid for the duration of the call.
using ObjectChannel = EventChannel<Object*>;
using Vector2Channel = EventChannel<Vector2>;

// A possibly unset reference to a signal channel.
class SignalRef {
 public:
  SignalRef() = default;
  SignalRef(SignalChannel* channel) : channel_(channel) {}  // NOLINT: reads like the pointer it wraps
  bool IsSet() const { return channel_ != nullptr; }
  SignalChannel* Channel() const { return channel_; }
  // Raises the channel when set; does nothing otherwise.
  void Raise() const {
    if (channel_) channel_->Raise();
  }

 private:
  SignalChannel* channel_ = nullptr;
};

// Set for ReferenceCheck (core/reference_check.h) when it names a channel.
inline bool IsReferenceSet(const SignalRef& reference) {
  return reference.IsSet();
}

// Callback lists are bound on a component's fields rather than as assets.
using CallbackList = ListenerList<>;
using IntCallbackList = ListenerList<int>;
using ObjectCallbackList = ListenerList<Object*>;

}  // namespace engine
