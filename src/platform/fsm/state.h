#pragma once
// One state of a StateMachine: four hooks the machine calls, each doing nothing unless a state
// overrides it.
//
// A state is a class derived from State<Context>, default-constructible, made by its machine the
// first time it is named and kept for the machine's life: fields of a state survive leaving it
// and entering it again, so Enter resets whatever must start afresh. context() and machine() are
// usable from the hooks and any member called after construction, not from the constructor.

namespace engine {

template <class Context>
class StateMachine;

// The hooks, untyped: what the machine's shared core calls.
class StateBase {
 public:
  virtual ~StateBase() = default;
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;

  // The machine changed to this state (also from this state to itself).
  virtual void Enter() {}
  // First of each machine Update: the place to decide on a change of state.
  virtual void Reason() {}
  // Second of each machine Update, unless the state changed during Reason; `deltaTime` is the
  // seconds the caller passed to Update.
  virtual void Act(float /*deltaTime*/) {}
  // The machine is changing away from this state (also to this state again).
  virtual void Exit() {}

 protected:
  StateBase() = default;
};

template <class Context>
class State : public StateBase {
 public:
  // The object the machine was made with.
  Context& context() const { return machine_->context(); }
  StateMachine<Context>& machine() const { return *machine_; }

 private:
  friend class StateMachine<Context>;
  StateMachine<Context>* machine_ = nullptr;
};

}  // namespace engine
