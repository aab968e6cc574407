#pragma once
// An ordered list of listeners, the machinery under every channel, shared
// variable and callback list.
//
// - Invoke calls listeners in registration order.
// - A listener has an identity (ListenerKey). An object's operation is keyed by
//   (object, operation), so it can be removed by naming the same pair; adding
//   a key that is already present does nothing; removing one that is absent
//   does nothing.
// - Listeners may add or remove listeners while being invoked: one removed
//   before its turn is not called; one added is first called on the next Invoke.
// - An operation of an engine Object (a component, say) is skipped once the
//   object has been destroyed, so a forgotten binding never calls freed memory.
// Invoke itself does not allocate. Main thread only.

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>

#include "platform/core/object.h"

namespace engine {

struct ListenerKey {
  const void* target = nullptr;
  std::array<unsigned char, 16> op{};

  friend bool operator==(const ListenerKey&, const ListenerKey&) = default;

  template <class C, class M>
  static ListenerKey Of(const C* target, M op) {
    static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 16>));
    ListenerKey key;
    key.target = target;
    std::memcpy(key.op.data(), &op, sizeof(M));
    return key;
  }
  // A key no other listener has, for listeners that are plain functions.
  static ListenerKey Unique();
};

template <class... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  template <class C>
  void Add(C* target, void (C::*op)(Args...)) {
    ObjectId alive{};
    if constexpr (std::is_base_of_v<Object, C>) alive = target->Id();
    Insert(
        ListenerKey::Of(target, op), [target, op](Args... args) { (target->*op)(args...); }, alive);
  }
  // An operation that takes no argument, bound to a list that carries one:
  // the argument is dropped (a level request bound to a store that reads the
  // index from its own variable, say).
  template <class C>
  requires(sizeof...(Args) > 0) void Add(C* target, void (C::*op)()) {
    ObjectId alive{};
    if constexpr (std::is_base_of_v<Object, C>) alive = target->Id();
    Insert(
        ListenerKey::Of(target, op), [target, op](Args...) { (target->*op)(); }, alive);
  }
  template <class C, class Op>
  bool Remove(C* target, Op op) {
    return Remove(ListenerKey::Of(target, op));
  }
  template <class C, class Op>
  bool Contains(C* target, Op op) const {
    return Contains(ListenerKey::Of(target, op));
  }

  // A plain function; keep the returned key to remove it.
  ListenerKey Add(Fn fn) {
    const ListenerKey key = ListenerKey::Unique();
    Insert(key, std::move(fn), {});
    return key;
  }
  void Add(const ListenerKey& key, Fn fn) { Insert(key, std::move(fn), {}); }

  bool Remove(const ListenerKey& key) {
    for (Entry& e : entries_) {
      if (IsLive(e) && e.key == key) {
        e.removed = true;
        Compact();
        return true;
      }
    }
    return false;
  }
  bool Contains(const ListenerKey& key) const {
    for (const Entry& e : entries_) {
      if (IsLive(e) && e.key == key) return true;
    }
    return false;
  }
  void Clear() {
    for (Entry& e : entries_)
      e.removed = true;
    Compact();
  }
  int Count() const {
    int n = 0;
    for (const Entry& e : entries_)
      n += IsLive(e) ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    // A deque keeps entries in place while listeners add more.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.removed) continue;
      if (e.alive.index != 0 && !Object::Find(e.alive)) {
        e.removed = true;  // its object is gone for good: drop the binding
        continue;
      }
      e.fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    ListenerKey key;
    Fn fn;
    ObjectId alive;  // checked before each call when set
    bool removed = false;
  };

  // A binding whose object is gone is dead even before an Invoke drops it:
  // its key must not stop a new object that happens to live at the same
  // address from binding the same operation.
  static bool IsLive(const Entry& e) { return !e.removed && (e.alive.index == 0 || Object::Find(e.alive)); }

  void Insert(const ListenerKey& key, Fn fn, ObjectId alive) {
    for (Entry& e : entries_) {
      if (!IsLive(e)) e.removed = true;
    }
    Compact();
    if (Contains(key)) return;
    entries_.push_back(Entry{key, std::move(fn), alive, false});
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::deque<Entry> entries_;
  int depth_ = 0;
};

}  // namespace engine
