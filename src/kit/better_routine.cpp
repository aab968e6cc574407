#include "kit/better_routine.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace Velmora::Utility {

// Lives in the run's frame. Whatever ends the frame (the run's own end, a stop
// by the engine, the engine shutting down) leaves IsRunning() false, unless a
// newer run has taken over meanwhile.
struct BetterRoutine::RunGuard {
  BetterRoutine& owner;
  uint64_t run;
  ~RunGuard() {
    if (owner._run == run) owner._running = false;
  }
};

BetterRoutine::BetterRoutine(engine::Component& behaviour, float delay, float step,
                             StartCallback startCallback, ActionCallback actionCallback,
                             EndCallback endCallback)
    : _behaviour(&behaviour),
      _delay(delay),
      _step(step),
      _startCallback(std::move(startCallback)),
      _actionCallback(std::move(actionCallback)),
      _endCallback(std::move(endCallback)) {}

// A run in flight refers to this object; it must not outlive it. (A run
// started through a shared pointer holds one, so this only happens for
// objects owned otherwise.)
BetterRoutine::~BetterRoutine() {
  if (_running) Stop();
}

std::shared_ptr<BetterRoutine> BetterRoutine::CreateRoutine(engine::Component& behaviour, float delay,
                                                            float step, StartCallback startCallback,
                                                            ActionCallback actionCallback,
                                                            EndCallback endCallback) {
  auto routine = std::make_shared<BetterRoutine>(behaviour, delay, step, std::move(startCallback),
                                                 std::move(actionCallback), std::move(endCallback));
  routine->Start();
  return routine;
}

std::shared_ptr<BetterRoutine> BetterRoutine::CreateRoutine(engine::Component& behaviour, float delay,
                                                            EndCallback callback) {
  return CreateRoutine(behaviour, delay, 0.0f, nullptr, nullptr, std::move(callback));
}

void BetterRoutine::Start() {
  engine::Component* host = _behaviour.Get();
  if (!host) return;
  if (_running) Stop();
  const uint64_t run = ++_run;
  // The run begins inside StartRoutine; a callback there may already have
  // stopped it or started a newer one, whose handle must not be overwritten.
  const engine::RoutineHandle handle = host->StartRoutine(Run(run, weak_from_this().lock()));
  if (_run == run) _routine = handle;
}

void BetterRoutine::Stop() {
  // Numbered out first: stopping the routine may destroy its frame at once.
  ++_run;
  _running = false;
  engine::Component* host = _behaviour.Get();
  if (host && _routine) host->StopRoutine(_routine);
  _routine = {};
}

void BetterRoutine::UpdateTiming(float delay, float step) {
  _delay = delay;
  _step = step;
}

void BetterRoutine::SetStartCallback(StartCallback callback) {
  _startCallback = std::move(callback);
}

void BetterRoutine::SetActionCallback(ActionCallback callback) {
  _actionCallback = std::move(callback);
}

void BetterRoutine::SetEndCallback(EndCallback callback) {
  _endCallback = std::move(callback);
}

bool BetterRoutine::Continues(uint64_t run) const {
  if (_run != run) return false;
  // The engine stops a routine whose host goes away, but a stop from inside a
  // callback only takes effect at the next wait, and a destroyed host only
  // goes at the end of the frame: end the run here instead, so that no end
  // callback follows.
  const engine::Component* host = _behaviour.Get();
  return host && !host->IsDestroyed() && host->gameObject().ActiveInHierarchy();
}

engine::Routine BetterRoutine::Run(uint64_t run, std::shared_ptr<BetterRoutine> keepAlive) {
  (void)keepAlive;  // held by the frame: the object stays alive while the run is in flight
  RunGuard guard{*this, run};

  _running = true;
  _time = 0;
  if (_startCallback) {
    _startCallback();
    if (!Continues(run)) co_return;
  }

  const bool perFrame = _step <= 0;
  float stepCounter = 0;
  while (_time <= _delay) {
    co_await engine::NextFrame();
    // A host marked for destruction goes at the end of this frame; its run
    // calls nothing more from now on.
    if (!Continues(run)) co_return;
    const float frameTime = _behaviour->time().deltaTime;
    bool act = true;
    if (perFrame) {
      _time += frameTime;
    } else {
      stepCounter += frameTime;
      _time += frameTime;
      act = stepCounter >= _step;
      if (act) stepCounter = 0;
    }
    if (act && _actionCallback) {
      _actionCallback(_time);
      if (!Continues(run)) co_return;
    }
  }

  if (_actionCallback) {
    _actionCallback(_delay);
    if (!Continues(run)) co_return;
  }
  if (_endCallback) {
    _endCallback();
    // The end callback may have started a new run; that one owns the flag now.
    if (_run != run) co_return;
  }
  _running = false;
}

}  // namespace Velmora::Utility
