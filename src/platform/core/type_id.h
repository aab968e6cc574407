#pragma once
// A number for each type, for tables that answer "which of these is a T"
// without a cast through the type hierarchy on every question.
//
// TypeId<T>() is the same value wherever it is asked in the program and
// differs between types; it means nothing across runs. It names T exactly:
// a table keyed by it still needs one cast per type to learn what derives from
// what, and keeps the answer.

namespace engine {

using TypeIdValue = const void*;

template <class T>
TypeIdValue TypeId() {
  // One object per instantiation: its address is the id.
  static constexpr char tag = 0;
  return &tag;
}

}  // namespace engine
