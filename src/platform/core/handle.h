#pragma once
// Weak reference to an engine Object of type T.
//
// A Handle never keeps its object alive and never dangles: Get() returns
// nullptr once the object has been destroyed (for scene objects and
// components, at the end of the frame in which Destroy was called). Taking a
// Handle<Base> from a Handle<Derived> is free; the opposite direction is As<>().

#include <type_traits>

#include "platform/core/object.h"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}                                       // NOLINT: reads like a pointer
  Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : id_(other.Id()) {}  // NOLINT

  T* Get() const {
    if constexpr (std::is_same_v<T, Object>) {
      return Object::Find(id_);
    } else {
      // The slot of a live id only ever holds the object the id was taken
      // from, so a static cast is exact; a Handle is only built from a T*.
      return static_cast<T*>(Object::Find(id_));
    }
  }
  template <class U>
  U* As() const {
    return ObjectAs<U>(Object::Find(id_));
  }

  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsMissing() const { return Get() == nullptr; }
  // True when the handle was never set, as opposed to set and now gone.
  bool IsUnset() const { return id_.index == 0; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

}  // namespace engine
