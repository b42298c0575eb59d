// A step routine: a C++20 coroutine that the engine resumes frame by frame, the shape of every
// long task of the game (the start-up chain, loads, fades). Write it as a function returning
// Routine and suspend with co_await on a wait of Wait.h, on an AsyncOperation (shared_ptr), on a
// CustomWait, or on another Routine: the nested routine runs at once inside its parent, each of
// its waits suspends the parent too, and the parent goes on in the same frame when it ends.
//
//   engine::Routine FadeIn(Panel& panel) {
//       co_await engine::WaitForSeconds{0.2f};
//       co_await ShowFrames(panel);   // nested
//   }
//   component.StartRoutine(FadeIn(panel));   // the first stretch runs here, inside the caller
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Wait.h"

namespace engine {

class AsyncOperation;
class RoutineScheduler;

using RoutineId = uint64_t;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Operation, Condition, Custom };

struct PendingWait {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;
    std::shared_ptr<AsyncOperation> operation;
    std::function<bool()> keepWaiting;
    CustomWait* custom = nullptr;
};

struct RoutineTask;
// Records the wait of the routine's innermost frame `frame`. Defined by the scheduler.
void SuspendTask(RoutineTask& task, std::coroutine_handle<> frame, PendingWait wait);
void ReportRoutineFailure(RoutineTask* task, std::exception_ptr error);
// Storage for routine frames. Games start short routines all the time (an idle wait, a fade), so
// freed frames are kept by size and given to the next routine of that size.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        detail::RoutineTask* task;
        detail::PendingWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> frame) {
            detail::SuspendTask(*task, frame, std::move(wait));
        }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle frame) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        Handle parent;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { detail::ReportRoutineFailure(task, std::current_exception()); }

        WaitAwaiter await_transform(NextFrame) { return Make(detail::WaitKind::NextFrame); }
        WaitAwaiter await_transform(WaitForSeconds w) { return Make(detail::WaitKind::Seconds, w.seconds); }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return Make(detail::WaitKind::RealSeconds, w.seconds);
        }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return Make(detail::WaitKind::EndOfFrame); }
        WaitAwaiter await_transform(WaitUntil w) {
            WaitAwaiter a = Make(detail::WaitKind::Condition);
            a.wait.keepWaiting = [condition = std::move(w.condition)] { return condition && !condition(); };
            return a;
        }
        WaitAwaiter await_transform(WaitWhile w) {
            WaitAwaiter a = Make(detail::WaitKind::Condition);
            a.wait.keepWaiting = [condition = std::move(w.condition)] { return condition && condition(); };
            return a;
        }
        WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> operation) {
            WaitAwaiter a = Make(detail::WaitKind::Operation);
            a.wait.operation = std::move(operation);
            return a;
        }
        WaitAwaiter await_transform(CustomWait& custom) {
            WaitAwaiter a = Make(detail::WaitKind::Custom);
            a.wait.custom = &custom;
            return a;
        }
        WaitAwaiter Make(detail::WaitKind kind, double seconds = 0.0) {
            WaitAwaiter a{task, {}};
            a.wait.kind = kind;
            a.wait.seconds = seconds;
            return a;
        }
        NestedAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::NestedAwaiter {
    Routine child;
    detail::RoutineTask* task;
    bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return NestedAwaiter{std::move(child), task};
}

}  // namespace engine
