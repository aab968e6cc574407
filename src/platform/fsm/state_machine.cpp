/*
 * Keeps the states a machine has made and carries out changes between them. Requests go through
 * one queue, which the outermost request drains, running the old state's Exit and then the new
 * state's Enter. Update compares the change counter around Reason to decide whether Act still
 * runs.
 */
#include "platform/fsm/state_machine.h"

#include <string>
#include <utility>

#include "platform/core/log.h"

namespace engine {

std::optional<StateId> StateMachineBase::CurrentStateId() const {
  if (current_ == nullptr) return std::nullopt;
  return current_->id;
}

StateMachineBase::Entry* StateMachineBase::FindEntry(StateId id) const {
  for (const auto& entry : states_) {
    if (entry->id == id) return entry.get();
  }
  return nullptr;
}

StateBase* StateMachineBase::Find(StateId id) const {
  Entry* entry = FindEntry(id);
  return entry ? entry->state.get() : nullptr;
}

void StateMachineBase::Adopt(StateId id, std::unique_ptr<StateBase> state) {
  states_.push_back(std::make_unique<Entry>(Entry{id, std::move(state)}));
}

Status StateMachineBase::ChangeState(StateId id) {
  Entry* next = FindEntry(id);
  if (next == nullptr) {
    return Status::Fail(std::string("StateMachine::ChangeState: no state of type ") + id.name() +
                        " has been made in this machine");
  }
  Request(*next);
  return Status::Ok();
}

void StateMachineBase::Request(Entry& next) {
  pending_.push_back(&next);
  // Inside Enter or Exit: the loop below, further up the stack, makes this change next.
  if (changing_) return;
  changing_ = true;
  int chained = 0;
  while (!pending_.empty()) {
    // The outer request counts too: 64 changes run, and a 65th is dropped with whatever is queued
    // behind it.
    if (++chained > kMaxChainedChanges) {
      Log::Error("StateMachine: more than " + std::to_string(kMaxChainedChanges) +
                 " state changes requested from Enter/Exit in a row; the rest are dropped");
      pending_.clear();
      break;
    }
    Entry* target = pending_.front();
    pending_.pop_front();
    if (current_ != nullptr) current_->state->Exit();
    // Set between the two hooks, so Exit still sees the old state as current and Enter already
    // sees the new one.
    current_ = target;
    ++changes_;
    target->state->Enter();
  }
  changing_ = false;
}

void StateMachineBase::Update(float deltaTime) {
  if (current_ == nullptr) return;
  const unsigned before = changes_;
  current_->state->Reason();
  // The counter also catches a re-entry, which leaves current_ pointing at the same entry.
  if (changes_ != before) return;
  current_->state->Act(deltaTime);
}

}  // namespace engine
