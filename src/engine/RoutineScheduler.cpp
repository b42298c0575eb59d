/*
 * Runs coroutines as tasks spread over frames. A routine runs until it awaits, Suspend stores the
 * wait on its task, and a later pass resumes it once that wait is over. Nested routines share one
 * task, whose current handle names the innermost frame. A task ends in two steps: flags mark it
 * finished or stopped, and Compact destroys its frames once no pass is walking the list. Frame
 * memory is recycled per thread, and task records through a free list.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/AddressSanitizer.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace detail {

void SuspendTask(RoutineTask& task, std::coroutine_handle<> frame, PendingWait wait) {
    task.scheduler->Suspend(task, frame, std::move(wait));
}

// Rethrows the error to get at its type, so error must hold an exception; one not derived from
// std::exception is logged as unknown. With a null task the failure is just logged. Otherwise the
// flag makes the whole chain of nested routines end.
void ReportRoutineFailure(RoutineTask* task, std::exception_ptr error) {
    std::string message = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Log::Exception("Routine failed: " + message);
    if (task != nullptr) task->failed = true;
}

namespace {

// Frames are kept in classes of 64 bytes up to 4 KiB, at most 64 a class, per thread: a routine may
// be made (its frame allocated) on any thread.
constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 64;
constexpr std::size_t kFramesKeptPerClass = 64;

class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        for (auto& list : free_) {
            for (std::size_t i = 0; i < list.count; ++i) ::operator delete(list.frames[i]);
        }
    }
    // Rounds up: 1 to 64 bytes give class 0, 65 gives 1 and 4096 gives 63. 4097 gives 64, past the
    // last class, so it goes to the heap; a size of 0 wraps round to a huge class and does the
    // same.
    static std::size_t ClassOf(std::size_t size) { return (size + kFrameGranule - 1) / kFrameGranule - 1; }
    void* Take(std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls < kFrameClasses && free_[cls].count > 0) return free_[cls].frames[--free_[cls].count];
        // A new frame gets the full room of its class, so it can later serve any size in that
        // class: 200 bytes is class 3 and allocates 256.
        return ::operator new(cls < kFrameClasses ? (cls + 1) * kFrameGranule : size);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t cls = ClassOf(size);
        if (cls < kFrameClasses && free_[cls].count < kFramesKeptPerClass) {
            free_[cls].frames[free_[cls].count++] = frame;
            return;
        }
        ::operator delete(frame);
    }

private:
    struct List {
        void* frames[kFramesKeptPerClass] = {};
        std::size_t count = 0;
    };
    List free_[kFrameClasses];
};

#ifndef ENGINE_ADDRESS_SANITIZER
// The pool goes with its thread; a frame freed after that (a routine held by a static object at
// exit) goes straight back to the heap.
thread_local FramePool* t_frames = nullptr;
thread_local bool t_framesGone = false;
struct FramePoolOwner {
    ~FramePoolOwner() {
        delete t_frames;
        t_frames = nullptr;
        t_framesGone = true;
    }
};
thread_local FramePoolOwner t_framesOwner;

FramePool* Frames() {
    if (t_framesGone) return nullptr;
    if (t_frames == nullptr) {
        // Using the owner here makes the thread register its destructor; without that the pool
        // might not be deleted at thread exit.
        static_cast<void>(&t_framesOwner);
        t_frames = new FramePool();
    }
    return t_frames;
}
#endif

}  // namespace

void* AllocateFrame(std::size_t size) {
#ifdef ENGINE_ADDRESS_SANITIZER
    // Kept frames would hide a use after the routine ended from the sanitizer.
    return ::operator new(size);
#else
    FramePool* pool = Frames();
    return pool != nullptr ? pool->Take(size) : ::operator new(size);
#endif
}

void FreeFrame(void* frame, std::size_t size) noexcept {
#ifdef ENGINE_ADDRESS_SANITIZER
    (void)size;
    ::operator delete(frame);
#else
    if (FramePool* pool = Frames()) {
        pool->Give(frame, size);
    } else {
        ::operator delete(frame);
    }
#endif
}

}  // namespace detail

// Passes control straight into the child by returning its handle. The child joins the parent's
// task, and current moves to it so that the next Resume enters the child and not the waiting
// parent.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& promise = child.handle_.promise();
    promise.task = task;
    promise.parent = parent;
    task->current = child.handle_;
    return child.handle_;
}

// Returns control to the awaiting parent, if there is one. Once the task has failed or been told
// to stop, the parent is not run again: the task is marked finished, the noop handle gives control
// back to the resumer, and Compact removes the frames.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle frame) noexcept {
    promise_type& promise = frame.promise();
    detail::RoutineTask* task = promise.task;
    if (promise.parent && task != nullptr && !task->failed && !task->stopRequested) {
        // The parent goes on at once, in the same frame.
        task->current = promise.parent;
        return promise.parent;
    }
    if (task != nullptr) task->finished = true;
    return std::noop_coroutine();
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Runs the routine at once, up to its first wait. A result of 0 means there is nothing to stop or
// query later: the routine was invalid, already done, or ended during this first run.
RoutineId RoutineScheduler::Start(const Component* owner, Routine routine) {
    if (!routine.IsValid() || routine.IsDone()) return 0;
    std::unique_ptr<detail::RoutineTask> task;
    if (freeTasks_.empty()) {
        task = std::make_unique<detail::RoutineTask>();
    } else {
        task = std::move(freeTasks_.back());
        freeTasks_.pop_back();
    }
    task->scheduler = this;
    task->id = nextId_++;
    task->owner = owner;
    task->current = routine.handle_;
    routine.handle_.promise().task = task.get();
    task->root = std::move(routine);
    detail::RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    Resume(ref);
    const RoutineId id = ref.id;
    if (ref.finished || ref.stopRequested) {
        if (passDepth_ == 0) Compact();
        return 0;
    }
    return id;
}

// Deadlines are fixed when the wait begins: 2 seconds awaited at game time 10.0 give 12.0, and the
// first pass at or after that time resumes the routine.
void RoutineScheduler::Suspend(detail::RoutineTask& task, std::coroutine_handle<> frame,
                               detail::PendingWait wait) {
    task.current = frame;
    task.waitFrame = time_.FrameCount();
    // Tells an end-of-frame wait begun earlier in this frame, due in this frame's end pass, from
    // one begun inside that pass, which is due in a later frame.
    task.waitBeganInEndPass = inEndPass_;
    switch (wait.kind) {
        case detail::WaitKind::Seconds: task.deadline = time_.GameTimeExact() + wait.seconds; break;
        case detail::WaitKind::RealSeconds: task.deadline = time_.RealtimeExact() + wait.seconds; break;
        default: task.deadline = 0.0; break;
    }
    task.wait = std::move(wait);
}

bool RoutineScheduler::WaitIsOver(const detail::RoutineTask& task) const {
    // A wait checked here cannot end in the frame it began in, so even a wait of 0 seconds lasts
    // until the next frame.
    if (time_.FrameCount() <= task.waitFrame) return false;
    switch (task.wait.kind) {
        case detail::WaitKind::None:
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::Seconds: return time_.GameTimeExact() >= task.deadline;
        case detail::WaitKind::RealSeconds: return time_.RealtimeExact() >= task.deadline;
        case detail::WaitKind::EndOfFrame: return false;
        case detail::WaitKind::Operation: return !task.wait.operation || task.wait.operation->IsDone();
        case detail::WaitKind::Condition: return !task.wait.keepWaiting();
        case detail::WaitKind::Custom: return task.wait.custom == nullptr || !task.wait.custom->KeepWaiting();
    }
    return true;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    // The old wait is cleared before the frame runs, because running it stores the next wait
    // through Suspend; clearing afterwards would wipe that one.
    task.wait = detail::PendingWait{};
    task.wait.kind = detail::WaitKind::None;
    task.running = true;
    try {
        task.current.resume();
    } catch (...) {
        // Only a failure inside the coroutine machinery lands here; the routine ends.
        detail::ReportRoutineFailure(&task, std::current_exception());
        task.finished = true;
    }
    task.running = false;
    if (task.failed) task.finished = true;
}

void RoutineScheduler::ResumeWaiting() {
    ++passDepth_;
    // Routines started during the pass begin their waits in this frame; they are not resumed now.
    const size_t count = tasks_.size();
    // Goes by index, since a resumed routine may start another and make tasks_ reallocate. The
    // raised passDepth_ holds Compact back, so no task changes its index during the loop.
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineTask& task = *tasks_[i];
        if (task.finished || task.stopRequested || task.running) continue;
        if (task.wait.kind == detail::WaitKind::EndOfFrame) continue;
        if (WaitIsOver(task)) Resume(task);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth_;
    inEndPass_ = true;
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineTask& task = *tasks_[i];
        if (task.finished || task.stopRequested || task.running) continue;
        if (task.wait.kind != detail::WaitKind::EndOfFrame) continue;
        const bool due = time_.FrameCount() > task.waitFrame || !task.waitBeganInEndPass;
        if (due) Resume(task);
    }
    inEndPass_ = false;
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

// Only marks the task, so a routine may stop itself: its frame stays until it has suspended, and
// Start or the end of the pass then removes it. An unknown id changes nothing.
void RoutineScheduler::Stop(RoutineId id) {
    for (auto& task : tasks_) {
        if (task->id == id) task->stopRequested = true;
    }
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (owner == nullptr) return;
    for (auto& task : tasks_) {
        if (task->owner == owner) task->stopRequested = true;
    }
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& task : tasks_) task->stopRequested = true;
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [id](const auto& task) {
        return task->id == id && !task->finished && !task->stopRequested;
    });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
        return !task->finished && !task->stopRequested;
    }));
}

void RoutineScheduler::Compact() {
    // A frame that is running cannot be destroyed; its task goes once the frame has suspended.
    // Ended tasks are moved out first, because destroying a frame can run code that starts or
    // stops routines.
    std::vector<std::unique_ptr<detail::RoutineTask>> ended = std::move(endedScratch_);
    ended.clear();
    auto keep = tasks_.begin();
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        const detail::RoutineTask& task = **it;
        if ((task.finished || task.stopRequested) && !task.running) {
            ended.push_back(std::move(*it));
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    tasks_.erase(keep, tasks_.end());
    // tasks_ is consistent again by now, so code run by a dying frame may call Start or Stop.
    // Records are recycled in a second loop, so none is reused while frames are still being
    // destroyed.
    for (auto& task : ended) task->root = Routine();
    constexpr size_t kTasksKept = 256;
    for (auto& task : ended) {
        *task = detail::RoutineTask{};
        if (freeTasks_.size() < kTasksKept) freeTasks_.push_back(std::move(task));
    }
    ended.clear();
    if (ended.capacity() > endedScratch_.capacity()) endedScratch_ = std::move(ended);
}

}  // namespace engine
