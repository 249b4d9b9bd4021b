#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sw {

// How a suspended routine waits.
enum class WaitKind { None, Seconds, Frame, EndOfFrame };

// A timed routine: a coroutine that suspends with `co_await waitSeconds(s)`, `co_await nextFrame()`
// or `co_await endOfFrame()`. Calling a routine function makes it without starting it; hand it to
// Behaviour::startRoutine to run it, owned by that behaviour.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Routines are short and started all the time: their frames come from the block cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Wait this many seconds of game time, and at least until a later frame in which game time passes:
// while the game is paused even a wait of 0 stands still.
inline WaitAwaiter waitSeconds(float s) { return {WaitKind::Seconds, s}; }
// Wait until the next frame's routine phase.
inline WaitAwaiter nextFrame() { return {WaitKind::Frame, 0}; }
// Wait until the end of this frame.
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

// Identifies a started routine; 0 is none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace sw
