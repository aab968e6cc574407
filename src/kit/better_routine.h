#pragma once
// BetterRoutine: a timed sequence run as a routine of a host component.
//
// A run calls the start callback, then the action callback with the elapsed
// time, and once the elapsed time has passed the run length (`delay`, seconds)
// a last action call with exactly that length, then the end callback. With
// `step` <= 0 the action is called every frame; otherwise on the first frame at
// which `step` seconds have gathered since the previous call (so the elapsed
// times it sees drift by up to one frame per call). The mode is chosen once, at
// the start of a run. Time is the engine's scaled frame time: a time scale of 0
// stops the clock but not the per-frame calls.
//
//   auto r = BetterRoutine::CreateRoutine(*this, 0.5f, [this] { Fire(); });  // a delayed call
//
// A run lasts at least one frame when `delay` >= 0; with `delay` < 0 the whole
// run, end callback included, happens inside Start(). The first part of a run,
// up to the first frame wait, always happens inside Start().
//
// Lifetime: the routine belongs to the host. Deactivating the host's object or
// destroying the host stops the run with no end callback. A BetterRoutine held
// by the shared pointer CreateRoutine returns keeps itself alive while it runs,
// so a delayed call may be fired and forgotten. One made with the constructor
// must stay where it is while it runs (it cannot be copied or moved); destroying
// it stops its run.
//
// Where the behaviour was left open:
// - Start() during a run stops that run first (no end callback for it) and
//   begins a fresh one, so there is never more than one run advancing the
//   shared elapsed time, and Stop() always reaches the run in flight.
// - Stop() clears IsRunning(), as does a stop by the engine; IsRunning() is
//   true exactly while a run is in flight.
// - A callback that stops or restarts the routine, or deactivates or destroys
//   the host, ends the run there: nothing more of it is called. Likewise a host
//   marked for destruction calls nothing more, though the engine only removes
//   it at the end of the frame.
// - Start() with a host that has been destroyed does nothing.
//
// Main thread only; callbacks run in the frame's routine phase, after Update.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace Velmora::Utility {

class BetterRoutine : public std::enable_shared_from_this<BetterRoutine> {
 public:
  using StartCallback = std::function<void()>;
  using ActionCallback = std::function<void(float elapsed)>;
  using EndCallback = std::function<void()>;

  // Stores the settings; does not start a run. Any callback may be empty.
  BetterRoutine(engine::Component& behaviour, float delay, float step, StartCallback startCallback,
                ActionCallback actionCallback, EndCallback endCallback);
  ~BetterRoutine();
  BetterRoutine(const BetterRoutine&) = delete;
  BetterRoutine& operator=(const BetterRoutine&) = delete;

  // Constructs and starts at once.
  static std::shared_ptr<BetterRoutine> CreateRoutine(engine::Component& behaviour, float delay, float step,
                                                      StartCallback startCallback,
                                                      ActionCallback actionCallback, EndCallback endCallback);
  // A delayed call: `callback` once `delay` seconds have passed (step 0, no
  // start or action callback).
  static std::shared_ptr<BetterRoutine> CreateRoutine(engine::Component& behaviour, float delay,
                                                      EndCallback callback);

  // Begins a run on the host with the current timing and callbacks.
  void Start();
  // Stops the run in flight where it is: no further action call, no end callback.
  void Stop();
  // A run in flight uses the new length and step from its next frame on; the
  // mode (per frame or stepped) it chose at its start stays.
  void UpdateTiming(float delay, float step);
  // A run in flight calls the new callback from then on.
  void SetStartCallback(StartCallback callback);
  void SetActionCallback(ActionCallback callback);
  void SetEndCallback(EndCallback callback);

  // The run length in seconds, not the elapsed time.
  float Duration() const { return _delay; }
  bool IsRunning() const { return _running; }

 private:
  struct RunGuard;

  engine::Routine Run(uint64_t run, std::shared_ptr<BetterRoutine> keepAlive);
  // Whether run `run` may go on after a callback: not stopped or replaced, and
  // its host neither deactivated nor destroyed meanwhile.
  bool Continues(uint64_t run) const;

  engine::RoutineHandle _routine;
  bool _running = false;
  engine::Handle<engine::Component> _behaviour;
  float _delay;
  float _time = 0;
  float _step;
  StartCallback _startCallback;
  ActionCallback _actionCallback;
  EndCallback _endCallback;
  // Numbers the runs; a run whose number is no longer current has been stopped.
  uint64_t _run = 0;
};

}  // namespace Velmora::Utility
