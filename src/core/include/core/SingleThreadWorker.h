// A background thread that runs queued actions one at a time, in order, until it is stopped: the
// updater makes one per long job (extraction, checksums, unpacking). Actions must not touch Lua or
// scene objects; they hand results back through records the main thread polls. An action that
// throws is logged and the worker goes on. An idle worker sleeps until an action arrives.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace client {

class SingleThreadWorker {
 public:
  using Task = std::function<void()>;

  // Starts the worker thread at once.
  SingleThreadWorker();
  // Stops the worker (running what is queued) when it was not stopped yet.
  ~SingleThreadWorker();
  SingleThreadWorker(const SingleThreadWorker&) = delete;
  SingleThreadWorker& operator=(const SingleThreadWorker&) = delete;

  // Throws std::invalid_argument("param 1 can not be null") for an empty task. A task queued
  // after Stop has returned never runs.
  void StartTask(Task task);

  // Nice value of the worker thread (0 normal, higher is lower priority); false when the system
  // refused it.
  bool SetThreadPriority(int niceValue);

  // Returns once the worker has run every queued action (also those queued while it drains) and
  // ended.
  void Stop();

 private:
  void Loop();

  std::mutex _Lock;
  std::condition_variable _Wake;
  std::deque<Task> _Queue;
  bool _IsStopped = false;
  int _NativeThreadId = 0;
  std::thread _Thread;
};

}  // namespace client
