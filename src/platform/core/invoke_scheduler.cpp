/*
 * Holds delayed calls in one list, matched by target id and name. Cancelling only marks an entry;
 * RunDue sends the due ones to their targets and erases marked entries at the end.
 */
#include "platform/core/invoke_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"

namespace engine {

void InvokeScheduler::Add(Component& target, std::string_view name, double due, float repeatSeconds) {
  calls_.push_back(Call{Handle<Component>(&target), std::string(name), due, repeatSeconds, false});
}

void InvokeScheduler::Cancel(const Component& target, std::string_view name) {
  for (Call& c : calls_) {
    if (c.target.Id() == target.Id() && c.name == name) c.cancelled = true;
  }
}

void InvokeScheduler::CancelAll(const Component& target) {
  for (Call& c : calls_) {
    if (c.target.Id() == target.Id()) c.cancelled = true;
  }
}

bool InvokeScheduler::IsInvoking(const Component& target, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.target.Id() == target.Id() && c.name == name;
  });
}

void InvokeScheduler::RunDue(double now) {
  ++running_;
  const size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    // Re-index every time: a call may add more and move the storage.
    if (calls_[i].cancelled || calls_[i].due > now) continue;
    Component* target = calls_[i].target.Get();
    if (!target) {
      calls_[i].cancelled = true;
      continue;
    }
    // Settled before the call, so the handler can cancel its own repeat. The next time counts from
    // the old due time: due 1.0, repeat 0.5, run at 1.7 gives 1.5.
    if (calls_[i].repeat > 0) {
      calls_[i].due += calls_[i].repeat;
    } else {
      calls_[i].cancelled = true;
    }
    const std::string name = calls_[i].name;
    target->ReceiveMessage(name);
  }
  --running_;
  // A nested pass must not erase, as the outer loop still indexes up to its old count.
  if (running_ == 0) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
