#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct StepTask;

/// The memory of a step's coroutine frame: the frames of finished steps are kept by size for the
/// next ones (a match starts thousands of steps of a few sizes). Defined in StepFramePool.cpp.
void* AllocateStepFrame(std::size_t size);
void FreeStepFrame(void* frame, std::size_t size) noexcept;

/// A timed step: a C++20 coroutine that waits on scaled seconds, frames or conditions. Started and
/// owned by a component (Component::StartStep); a step may also co_await another Step, which runs
/// as part of it.
class Step {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      if (auto c = h.promise().continuation) return c;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    StepTask* task = nullptr;
    Step get_return_object() { return Step(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Broken invariants in game code must reach the loop, as an uncaught error would.
    void unhandled_exception() { throw; }

    static void* operator new(std::size_t size) { return AllocateStepFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      FreeStepFrame(frame, size);
    }
  };

  Step() = default;
  explicit Step(Handle h) : handle(h) {}
  Step(Step&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Step& operator=(Step&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  ~Step() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a step runs it as a part of the awaiting one.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle.promise().continuation = parent;
    handle.promise().task = parent.promise().task;
    return handle;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

/// What a suspended step waits for.
enum class WaitKind { None, Seconds, NextFrame, Until, EndOfFrame };

struct StepWait {
  WaitKind kind = WaitKind::None;
  double deadline = 0.0;
  std::function<bool()> until;
};

/// Registers the wait on the task of the suspending step; defined in Steps.cpp.
void SuspendStep(StepTask* task, std::coroutine_handle<> leaf, StepWait wait);
void SuspendStep(StepTask* task, std::coroutine_handle<> leaf, WaitKind kind, double deadline);

/// Waits `seconds` of scaled time; 0 lasts until the next frame.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

/// The loop `for i < count: onTick(i); co_await WaitSeconds{*seconds};` as one wait: the wake-ups
/// between the ticks are the scheduler's own and resume nothing, so a jumping clock may run them
/// in passing. `*seconds` is read afresh for every wait, as the loop would read it. `onTick` may
/// only change what is shown (nothing that any other step, update or physics step reads); a run
/// that shows nothing runs only the first (Loop::SetTicksUnseen).
struct WaitSecondsEach {
  const float* seconds;
  int count;
  std::function<void(int)> onTick;
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

/// Waits one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

/// Waits until the end of this frame, after drawing.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

/// Waits until `pred` holds, checked once a frame from the next frame on.
///
/// g++ 12 destroys the members of a temporary awaiter twice, so a predicate that owns something
/// (a captured shared_ptr) must be awaited by name: `WaitUntil wait{...}; co_await wait;`.
/// Predicates that capture only pointers and plain values may be awaited as temporaries.
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

/// Waits while `pred` holds, checked once a frame from the next frame on.
struct WaitWhile {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace engine
