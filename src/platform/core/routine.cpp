#include "platform/core/routine.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A failed nested routine ends the whole routine rather than resuming its
  // caller as if it had succeeded.
  if (p.continuation && !p.root->failure) {
    p.root->current = p.continuation;
    return p.continuation;
  }
  p.root->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  if (root) root->failure = std::current_exception();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  child.root->current = handle_;
  return handle_;
}

namespace {

void ReportFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Log::Error(std::string("a routine stopped on an uncaught exception: ") + e.what());
  } catch (...) {
    Log::Error("a routine stopped on an uncaught exception");
  }
}

void BeginWait(Routine::Handle h, WaitKind kind, double until) {
  RoutineState& s = *h.promise().root;
  s.current = h;
  s.wait = kind;
  s.waitFrame = s.scheduler->time().frameCount;
  s.waitUntilTime = until;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  BeginWait(h, WaitKind::Frame, 0);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = h.promise().root->scheduler->time();
  BeginWait(h, WaitKind::Seconds, t.time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = h.promise().root->scheduler->time();
  BeginWait(h, WaitKind::RealSeconds, t.realtimeSinceStartup + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Until, 0);
  h.promise().root->until = condition;
}

// ---------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  Routine::Handle top = routine.Release();
  if (!top) return {};
  auto state = std::make_unique<RoutineState>();
  state->scheduler = this;
  state->id = nextId_++;
  state->owner = owner;
  state->top = top;
  state->current = top;
  top.promise().root = state.get();
  RoutineState& s = *state;
  const RoutineHandle handle{s.id};
  routines_.push_back(std::move(state));
  Resume(s);  // may finish and free `s`
  return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.until = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.failure) {
    ReportFailure(s.failure);
    s.failure = nullptr;
    s.finished = true;
  }
  if (s.finished) Finish(s);
}

// Destroying the top frame also destroys every nested frame it awaits, since
// each nested Routine lives in its caller's frame.
void RoutineScheduler::Finish(RoutineState& s) {
  s.finished = true;
  if (s.running) return;  // destroyed once control is back in Resume()
  if (s.top) {
    Routine::Handle top = std::exchange(s.top, {});
    s.current = {};
    top.destroy();
  }
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->top; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& s : routines_) {
    if (s->id == handle.id && !s->finished) {
      Finish(*s);
      return;
    }
  }
}

void RoutineScheduler::StopAllOf(const void* owner) {
  ++iterating_;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->owner == owner && !routines_[i]->finished) Finish(*routines_[i]);
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
  ++iterating_;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i]->finished) Finish(*routines_[i]);
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& s) { return s->id == handle.id && !s->finished; });
}

int RoutineScheduler::Count() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

bool RoutineScheduler::IsDue(const RoutineState& s) const {
  if (s.finished || s.running || s.waitFrame >= time_.frameCount) return false;
  switch (s.wait) {
    case WaitKind::Frame:
      return true;
    case WaitKind::Seconds:
      return time_.time >= s.waitUntilTime;
    case WaitKind::RealSeconds:
      return time_.realtimeSinceStartup >= s.waitUntilTime;
    case WaitKind::Until:
      return s.until && s.until();
    case WaitKind::None:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  ++iterating_;
  // Routines started during this phase wait at least until the next frame,
  // so looking only at those present at the start loses nothing.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines_[i];
    bool due = false;
    try {
      due = IsDue(s);
    } catch (...) {
      // A WaitUntil condition is the routine's own code: when it throws, the routine ends as it
      // would on a throw in its body, instead of the exception leaving the frame.
      ReportFailure(std::current_exception());
      Finish(s);
      continue;
    }
    // The condition itself may have stopped the routine (say, by deactivating its object).
    if (due && !s.finished) Resume(s);
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

}  // namespace engine
