/*
 * The delay runs as a routine whose handle StartTimer keeps for CancelTimer.
 */
#include "kit/timer_helper.h"

void TimerHelper::StartTimer() {
  timerRoutine = StartRoutine(Wait());
}

void TimerHelper::CancelTimer() {
  if (timerRoutine) StopRoutine(timerRoutine);
  // Emptied so that a repeated cancel, such as the one in OnDestroy, finds nothing to stop.
  timerRoutine = {};
}

void TimerHelper::OnDestroy() {
  CancelTimer();
}

engine::Routine TimerHelper::Wait() {
  if (isRealtime) {
    co_await engine::WaitForSecondsRealtime{duration};
  } else {
    co_await engine::WaitForSeconds{duration};
  }
  callback.Invoke();
}
