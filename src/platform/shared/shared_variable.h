#pragma once
// Shared variable assets: one value that many components read and write.
//
// Writing a value equal to the current one notifies nobody. A listener added
// after the variable was first written is told the current value at once, so a
// component that binds late still ends up with what an earlier one published;
// a variable never written tells nothing on registration. Scene-object
// variables hold a weak handle: a destroyed object reads as nullptr.

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/shared/listener_list.h"

namespace engine {

template <class T>
struct SharedStorage {
  using Stored = T;
  static T Load(const Stored& s) { return s; }
  static Stored Save(const T& v) { return v; }
};
template <>
struct SharedStorage<Object*> {
  using Stored = Handle<Object>;
  static Object* Load(const Stored& s) { return s.Get(); }
  static Stored Save(Object* v) { return Stored(v); }
};

template <class T>
class SharedVariable {
  using Storage = SharedStorage<T>;

 public:
  explicit SharedVariable(std::string_view name = {}, T initial = T{})
      : name_(name), value_(Storage::Save(initial)) {}
  SharedVariable(const SharedVariable&) = delete;
  SharedVariable& operator=(const SharedVariable&) = delete;

  const std::string& Name() const { return name_; }
  T Value() const { return Storage::Load(value_); }
  bool WasWritten() const { return written_; }

  void SetValue(const T& value) {
    const auto stored = Storage::Save(value);
    written_ = true;
    if (stored == value_) return;
    value_ = stored;
    listeners_.Invoke(Value());
  }

  template <class C>
  void AddListener(C* target, void (C::*op)(T)) {
    if (listeners_.Contains(target, op)) return;
    listeners_.Add(target, op);
    if (written_) (target->*op)(Value());
  }
  template <class C>
  bool RemoveListener(C* target, void (C::*op)(T)) {
    return listeners_.Remove(target, op);
  }
  ListenerKey AddListener(typename ListenerList<T>::Fn fn) {
    if (written_) fn(Value());
    return listeners_.Add(std::move(fn));
  }
  bool RemoveListener(const ListenerKey& key) { return listeners_.Remove(key); }
  int ListenerCount() const { return listeners_.Count(); }

 private:
  std::string name_;
  typename Storage::Stored value_;
  bool written_ = false;
  ListenerList<T> listeners_;
};

using SharedInt = SharedVariable<int>;
using SharedBool = SharedVariable<bool>;
using SharedFloat = SharedVariable<float>;
using SharedString = SharedVariable<std::string>;
using SharedObject = SharedVariable<Object*>;

}  // namespace engine
