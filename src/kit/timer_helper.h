#pragma once
// TimerHelper: a one-shot timer for scene wiring. StartTimer() waits `duration`
// seconds and then calls `callback`.
//
// The wait is in game time (stands still while the time scale is 0) unless
// `isRealtime` is set. Each StartTimer() starts a timer of its own: a timer
// still running is not stopped, both fire, and CancelTimer() reaches only the
// latest. Cancelling, destroying the component or deactivating its object stops
// the timer without a call. `duration` is read when the timer starts. Starting
// on an inactive object is refused by the engine (an error is logged).

#include "platform/core/component.h"
#include "platform/shared/shared.h"

class TimerHelper : public engine::Component {
 public:
  float duration = 0;  // seconds
  bool isRealtime = false;
  engine::CallbackList callback;  // called when the wait is over

  void StartTimer();
  void CancelTimer();

  void OnDestroy() override;

 private:
  engine::Routine Wait();

  engine::RoutineHandle timerRoutine;  // the timer last started
};
