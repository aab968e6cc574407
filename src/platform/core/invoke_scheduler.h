#pragma once
// Internal to the engine: delayed invocation of components' named messages,
// run in the frame after the routines, on scaled time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class Component;

class InvokeScheduler {
 public:
  void Add(Component& target, std::string_view name, double due, float repeatSeconds);
  void Cancel(const Component& target, std::string_view name);
  void CancelAll(const Component& target);
  bool IsInvoking(const Component& target, std::string_view name) const;
  // Calls every invocation due at `now`. Those added meanwhile wait for the next call.
  void RunDue(double now);

 private:
  struct Call {
    Handle<Component> target;
    std::string name;
    double due;
    float repeat;
    bool cancelled;
  };
  std::vector<Call> calls_;
  int running_ = 0;
};

}  // namespace engine
