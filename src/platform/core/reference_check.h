#pragma once
// Required references, checked where a scene or a template is made rather than when the race
// dereferences them.
//
// A component that needs a reference set (a channel it raises, a handle it calls through) names
// it in Component::DeclareReferences:
//
//   void FinishLine::DeclareReferences(engine::ReferenceCheck& check) const {
//     check.Required("finishedRunners", finishedRunners);
//   }
//
// Optional references, which the code tests before use, are not declared. UnsetReferences walks
// an instantiated tree and lists every declared reference that is unset; a test over the shipped
// templates fails on any line of it.
//
// Required() takes a raw pointer (set: not null), a Handle (set: it reads as a live object, so
// one whose target has been destroyed counts as unset), a plain bool for a requirement that is
// not one field (a component the code looks up on its own object), or any type for which
// `IsReferenceSet(const R&)` is found by argument-dependent lookup. The shared references
// (IntRef... ObjectRef, SignalRef) provide it next to their own definitions, so core stays below
// the shared layer.

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class GameObject;

template <class R>
concept CheckableReference = requires(const R& reference) {
  { IsReferenceSet(reference) } -> std::convertible_to<bool>;
};

class ReferenceCheck {
 public:
  // `field` names the member as it is written in the component, so a failure reads
  // "<object path>: <component type>.<field>".
  void Required(std::string_view field, bool isSet) {
    if (!isSet) unset_.emplace_back(field);
  }
  template <class T>
  void Required(std::string_view field, const T* pointer) {
    Required(field, pointer != nullptr);
  }
  template <class T>
  void Required(std::string_view field, const Handle<T>& handle) {
    Required(field, handle.Get() != nullptr);
  }
  template <CheckableReference R>
  void Required(std::string_view field, const R& reference) {
    Required(field, static_cast<bool>(IsReferenceSet(reference)));
  }

  // The fields declared unset so far, in declaration order.
  const std::vector<std::string>& Unset() const { return unset_; }

 private:
  std::vector<std::string> unset_;
};

// Every required reference left unset in the tree under `root`, inactive objects and disabled
// components included, one line each in hierarchy order (an object before its children, its
// components in the order they were added):
//     "<object path>: <component type>.<field>"
// The path joins object names from the scene root with '/'; the type is the component's C++
// class, namespaces included ("Main/Level Manager: Velmora::LevelManagerDebugger.levelSet").
// Components marked for destruction are skipped. Empty when every reference is set.
std::vector<std::string> UnsetReferences(const GameObject& root);

}  // namespace engine
