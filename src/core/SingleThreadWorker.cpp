/*
 * Runs queued tasks one at a time, in the order they were added, on a thread the object owns.
 * _Lock guards the queue, the stop flag and the thread id, while _Wake serves both the worker
 * waiting for tasks and callers waiting for the id.
 */
#include "core/SingleThreadWorker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "EngineLogOutput.h"

namespace client {

// The thread may enter Loop before the constructor returns, so the members Loop uses must be
// initialised before _Thread.
SingleThreadWorker::SingleThreadWorker() : _Thread([this] { Loop(); }) {}

SingleThreadWorker::~SingleThreadWorker() { Stop(); }

void SingleThreadWorker::StartTask(Task task) {
  if (!task) {
    throw std::invalid_argument("param 1 can not be null");
  }
  {
    const std::lock_guard<std::mutex> lock(_Lock);
    _Queue.push_back(std::move(task));
  }
  _Wake.notify_one();
}

bool SingleThreadWorker::SetThreadPriority(int niceValue) {
  int thread = 0;
  {
    std::unique_lock<std::mutex> lock(_Lock);
    // The id is known only once Loop has started, so an early caller waits for it; the stop flag
    // also ends the wait.
    _Wake.wait(lock, [this] { return _NativeThreadId != 0 || _IsStopped; });
    thread = _NativeThreadId;
  }
  return thread > 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(thread), niceValue) == 0;
}

// Tasks already queued still run before join returns. A task must not call this, as its thread
// would join itself.
void SingleThreadWorker::Stop() {
  {
    const std::lock_guard<std::mutex> lock(_Lock);
    _IsStopped = true;
  }
  _Wake.notify_all();
  if (_Thread.joinable()) {
    _Thread.join();
  }
}

void SingleThreadWorker::Loop() {
  {
    const std::lock_guard<std::mutex> lock(_Lock);
    _NativeThreadId = static_cast<int>(syscall(SYS_gettid));
  }
  _Wake.notify_all();
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(_Lock);
      _Wake.wait(lock, [this] { return _IsStopped || !_Queue.empty(); });
      if (_Queue.empty()) {
        return;  // stopped and drained
      }
      task = std::move(_Queue.front());
      _Queue.pop_front();
    }
    // The lock is free here, so a task may queue further tasks. An exception leaving the thread
    // function would end the process, so it is logged and the loop goes on.
    try {
      task();
    } catch (const std::exception& error) {
      EngineLogOutput::Write(EngineLogKind::Exception, error.what());
    } catch (...) {
      EngineLogOutput::Write(EngineLogKind::Exception, "unknown exception in a worker task");
    }
  }
}

}  // namespace client
