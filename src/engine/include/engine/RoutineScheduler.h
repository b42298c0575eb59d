// Runs the step routines of one engine: starts them (the first stretch inside the caller),
// resumes each at the routine pass of the frame in which its wait is over, runs the end-of-frame
// waits, and stops routines one by one, by owner, or all together.
#pragma once

#include <memory>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class Component;
class Time;

namespace detail {

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    RoutineId id = 0;
    const Component* owner = nullptr;  // identity only; null for routines of the engine itself
    Routine root;                      // owns the outermost frame, and through it the nested ones
    std::coroutine_handle<> current;   // the innermost frame, resumed when the wait is over
    PendingWait wait;
    int waitFrame = 0;
    bool waitBeganInEndPass = false;
    double deadline = 0.0;
    bool running = false;
    bool finished = false;
    bool failed = false;
    bool stopRequested = false;
};

}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` for `owner` (may be null) and runs it up to its first wait. Answers 0 when
    // the routine was empty or ended within that first stretch.
    RoutineId Start(const Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;

    // The routine pass of a frame: resumes every routine whose wait (other than end of frame) is over.
    void ResumeWaiting();
    // The end-of-frame pass.
    void ResumeEndOfFrame();

private:
    friend void detail::SuspendTask(detail::RoutineTask&, std::coroutine_handle<>, detail::PendingWait);
    void Suspend(detail::RoutineTask& task, std::coroutine_handle<> frame, detail::PendingWait wait);
    bool WaitIsOver(const detail::RoutineTask& task) const;
    void Resume(detail::RoutineTask& task);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    // Ended tasks, cleared for the next Start, and the scratch list Compact moves them to.
    std::vector<std::unique_ptr<detail::RoutineTask>> freeTasks_;
    std::vector<std::unique_ptr<detail::RoutineTask>> endedScratch_;
    RoutineId nextId_ = 1;
    bool inEndPass_ = false;
    int passDepth_ = 0;
};

}  // namespace engine
