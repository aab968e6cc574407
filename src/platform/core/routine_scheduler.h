#pragma once
// Internal to the engine: owns started routines and resumes them in the
// frame's routine phase. Components reach it through StartRoutine/StopRoutine.

#include <memory>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const void* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  int Count() const;

  // The routine phase of a frame.
  void ResumeDue();

  const Time& time() const { return time_; }

 private:
  void Resume(RoutineState& state);
  void Finish(RoutineState& state);
  bool IsDue(const RoutineState& state) const;
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  uint64_t nextId_ = 1;
  int iterating_ = 0;
};

}  // namespace engine
