#pragma once
// Timed routines: C++20 coroutines that the scene resumes after a wait in game time or real time,
// a frame or a physics step.
//
//   Routine Splink() {
//     renderer->SetEnabled(false);
//     co_await Wait::Seconds(0.1f);
//     renderer->SetEnabled(true);
//   }
//   StartRoutine(Splink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, PhysicsStep };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;            // time to resume at: game time (Seconds) or real time (RealSeconds)
    std::int64_t suspendFrame = 0;  // frame in which the routine last suspended
    std::int64_t suspendStep = 0;   // physics step count when it last suspended
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Identifies one started routine, for StopRoutine. Zero means none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace Wait {
struct Awaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Resumes once this many seconds of game time have passed, at the earliest on the next frame
// (a wait of 0 resumes on the next frame; at time scale 0 it never resumes).
inline Awaiter Seconds(float seconds) { return {WaitKind::Seconds, seconds}; }
// Resumes once this many real (unscaled) seconds have passed, at the earliest on the next frame,
// whatever the time scale: for what runs at its own pace, such as a sound.
inline Awaiter RealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
// Resumes in the next frame's update.
inline Awaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
// Resumes after the next physics step.
inline Awaiter NextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }
}  // namespace Wait
