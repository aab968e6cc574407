#pragma once
// A number for each type, for tables that answer "which of these is a T"
// without a cast through the type hierarchy on every question.
//
// TypeId<T>() is the same value wherever it is asked in the program and
// differs between types; it means nothing across runs. It names T exactly:
// a table keyed by it still needs one cast per type to learn what derives from
// what, and keeps the answer.

#include <atomic>
#include <cstddef>

namespace engine {

using TypeIdValue = const void*;

template <class T>
TypeIdValue TypeId() {
  // One object per instantiation: its address is the id.
  static constexpr char tag = 0;
  return &tag;
}

// A small number per type, 0, 1, 2, ... in the order types are first asked about, for tables
// indexed by it instead of searched. Like TypeId it means nothing across runs.
inline std::size_t NextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NextTypeSlot();
  return slot;
}

}  // namespace engine
