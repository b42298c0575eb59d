// How the update routines wait for their background work. A job on loopback or a small member
// ends within a few milliseconds, so each poll first gives it that long before the routine yields
// a frame: the update screen still redraws at least every kSettleMs, and a run with fixed steps
// takes the same number of frames every time instead of as many as the host's clock allows.
#pragma once

#include <chrono>
#include <thread>
#include <type_traits>

#include "engine/Routine.h"

namespace client::jobwait {

inline constexpr std::chrono::milliseconds kSettleMs{25};

// True once `done()` holds, checked for at most kSettleMs.
template <class Done>
bool Settled(Done&& done) {
  const auto until = std::chrono::steady_clock::now() + kSettleMs;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

struct NothingEachFrame {
  void operator()() const {}
};

// The wait for a worker job, awaited by the routine that started it:
//   co_await jobwait::Ended(job);
// `job` is anything with IsRunning() and must outlive the wait. `eachFrame` runs before every
// frame the routine yields while the job is still running; when it answers a bool, false ends the
// wait there, with the job left running for the caller to settle. A watch that reports progress
// paces itself with `spacingSeconds` of game time before each of those runs, so the work it
// measures has moved on between two looks. Nested, the wait costs no frame of its own: the
// routine goes on in the frame in which the job is seen to end.
template <class Job, class EachFrame = NothingEachFrame>
engine::Routine Ended(const Job& job, EachFrame eachFrame = {}, float spacingSeconds = 0.0f) {
  while (!Settled([&job] { return !job.IsRunning(); })) {
    if (spacingSeconds > 0.0f) co_await engine::WaitForSeconds{spacingSeconds};
    if constexpr (std::is_void_v<std::invoke_result_t<EachFrame&>>) {
      eachFrame();
    } else {
      if (!eachFrame()) co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace client::jobwait
