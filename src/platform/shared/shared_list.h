#pragma once
// Shared list assets of integers or scene objects.
//
// The optional notification channels are raised after the change: `onAdded`
// and `onRemoved` with the item, `onCleared` after Clear. Items keep their
// insertion order; duplicates are allowed; Remove takes out the first equal
// item. Scene objects are held weakly: a destroyed one stays in its place and
// reads as nullptr.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/channel.h"
#include "platform/shared/shared_variable.h"

namespace engine {

template <class T>
class SharedList {
  using Storage = SharedStorage<T>;

 public:
  explicit SharedList(std::string_view name = {}) : name_(name) {}
  SharedList(const SharedList&) = delete;
  SharedList& operator=(const SharedList&) = delete;

  const std::string& Name() const { return name_; }

  void Add(const T& item) {
    items_.push_back(Storage::Save(item));
    if (onAdded) onAdded->Raise(item);
  }
  // Returns false (and raises nothing) when the item is not in the list.
  bool Remove(const T& item) {
    auto it = std::find(items_.begin(), items_.end(), Storage::Save(item));
    if (it == items_.end()) return false;
    items_.erase(it);
    if (onRemoved) onRemoved->Raise(item);
    return true;
  }
  void Clear() {
    items_.clear();
    if (onCleared) onCleared->Raise();
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  // Position of the first equal item, or -1.
  int IndexOf(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), Storage::Save(item));
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  int Count() const { return static_cast<int>(items_.size()); }
  T Get(int index) const { return Storage::Load(items_.at(static_cast<size_t>(index))); }
  T operator[](int index) const { return Get(index); }
  // The item as a U (scene-object lists), or nullptr.
  template <class U>
  U* GetAs(int index) const {
    return engine::ObjectAs<U>(Get(index));
  }

  EventChannel<T>* onAdded = nullptr;
  EventChannel<T>* onRemoved = nullptr;
  SignalChannel* onCleared = nullptr;

 private:
  std::string name_;
  std::vector<typename Storage::Stored> items_;
};

using IntList = SharedList<int>;
using ObjectList = SharedList<Object*>;

}  // namespace engine
