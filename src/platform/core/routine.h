#pragma once
// Routines: C++20 coroutines that a component runs over several frames.
//
//   Routine Blink(...) {
//     co_await NextFrame();                  // resume in the next frame
//     co_await WaitForSeconds(1.0f);         // game time; stands still at time scale 0
//     co_await WaitForSecondsRealtime(0.5f); // unscaled time
//     co_await WaitUntil([&] { return ready; });
//     co_await Other();                      // run a nested routine to its end
//   }
//   RoutineHandle h = StartRoutine(Blink(...));
//
// A routine runs at once, inside StartRoutine, up to its first wait. Waiting
// routines resume in the frame's routine phase (after every Update), at most
// once per frame and never in the frame in which they began to wait. A
// nested routine's caller continues the moment the nested one ends. A
// routine stops when stopped by handle or when its component's object is
// deactivated or destroyed; code after the stop runs up to the next wait.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineState;

// Identifies one started routine; reads as finished once it has ended or stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<promise_type> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a Routine from another routine runs it to its end.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class WaitKind { None, Frame, Seconds, RealSeconds, Until };

// Book-keeping of one started routine; owned by the scheduler.
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;
  const void* owner = nullptr;  // the component that started it
  Routine::Handle top;
  Routine::Handle current;  // innermost frame that is waiting
  WaitKind wait = WaitKind::None;
  int64_t waitFrame = 0;  // frame in which the wait began
  double waitUntilTime = 0;
  std::function<bool()> until;
  bool running = false;
  bool finished = false;
  std::exception_ptr failure;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Continues at once when the condition already holds; otherwise tests it in
// each later routine phase.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace engine
