#pragma once
// A finite-state machine over one context object (usually the component that owns it).
//
//   StateMachine<Tutorial> fsm(tutorial);   // no state yet: Update does nothing
//   fsm.ChangeState<ArrowState>();          // ArrowState::Enter
//   fsm.Update(dt);                         // Reason, then Act(dt) if Reason did not change state
//
// Rules:
//   - One instance per state type, made (default-constructed) the first time the type is named
//     and kept until the machine goes; see state.h.
//   - A change runs the current state's Exit, then the new state's Enter. Changing to the type
//     the machine is already in is a re-entry: Exit and Enter run again.
//   - A change requested from inside Enter or Exit waits until the change in progress is done
//     (the Enter that was under way returns first), then runs before the outer ChangeState
//     returns. Every change requested is made, in the order requested. Changes chained this way
//     stop after kMaxChainedChanges (an error is logged): two Enters that change to each other
//     would otherwise never return.
//   - A change from inside Reason, Act or anywhere else runs at once.
//   - Destroying the machine runs no Exit: the context is usually being torn down with it.
// Misuse: destroying the machine from inside one of its own hooks. Main thread only.

#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/result.h"
#include "platform/fsm/state.h"

namespace engine {

// Names a state type at run time, for code that picks a state from data.
using StateId = std::type_index;

template <class T>
StateId StateIdOf() {
  return StateId(typeid(T));
}

// What every StateMachine shares, whatever its context type.
class StateMachineBase {
 public:
  static constexpr int kMaxChainedChanges = 64;

  StateMachineBase(const StateMachineBase&) = delete;
  StateMachineBase& operator=(const StateMachineBase&) = delete;

  bool HasState() const { return current_ != nullptr; }
  // The type of the current state; empty before the first change.
  std::optional<StateId> CurrentStateId() const;
  StateBase* CurrentStateBase() const { return current_ ? current_->state.get() : nullptr; }

  // Changes to a state the machine has already made (by ChangeState<T> or GetState<T>); fails,
  // changing nothing, for a type it has not.
  Status ChangeState(StateId id);

  // The current state's Reason, then its Act(deltaTime) unless the state changed meanwhile
  // (a re-entry counts as a change). Nothing without a state.
  void Update(float deltaTime);

 protected:
  StateMachineBase() = default;
  ~StateMachineBase() = default;

  StateBase* Find(StateId id) const;
  void Adopt(StateId id, std::unique_ptr<StateBase> state);

 private:
  struct Entry {
    StateId id;
    std::unique_ptr<StateBase> state;
  };
  Entry* FindEntry(StateId id) const;
  void Request(Entry& next);

  // Entries are heap objects, so pointers to them survive states being added from a hook.
  std::vector<std::unique_ptr<Entry>> states_;
  Entry* current_ = nullptr;
  std::deque<Entry*> pending_;  // changes requested while one is in progress
  bool changing_ = false;
  unsigned changes_ = 0;  // counts changes, so Update can tell whether Reason made one
};

template <class Context>
class StateMachine final : public StateMachineBase {
 public:
  // `context` must outlive the machine.
  explicit StateMachine(Context& context) : context_(&context) {}

  Context& context() const { return *context_; }

  // The machine's instance of T, made on first use (making it changes nothing else).
  template <class T>
  T& GetState() {
    static_assert(std::is_base_of_v<State<Context>, T>,
                  "a state of this machine derives from State<Context>");
    static_assert(std::is_default_constructible_v<T>, "the machine makes its states");
    if (StateBase* found = Find(StateIdOf<T>())) return static_cast<T&>(*found);
    auto made = std::make_unique<T>();
    T& state = *made;
    static_cast<State<Context>&>(state).machine_ = this;
    Adopt(StateIdOf<T>(), std::move(made));
    return state;
  }

  template <class T>
  void ChangeState() {
    GetState<T>();
    (void)StateMachineBase::ChangeState(StateIdOf<T>());  // cannot fail: the state was just made
  }
  using StateMachineBase::ChangeState;

  // The current state is exactly a T (not a type derived from T).
  template <class T>
  bool IsInState() const {
    return CurrentStateId() == StateIdOf<T>();
  }

  // The current state, or nullptr before the first change.
  State<Context>* CurrentState() const { return static_cast<State<Context>*>(CurrentStateBase()); }

 private:
  Context* context_;
};

}  // namespace engine
