// How the update routines wait for their background work. A job on loopback or a small member
// ends within a few milliseconds, so each poll first gives it that long before the routine yields
// a frame: the update screen still redraws at least every kSettleMs, and a run with fixed steps
// takes the same number of frames every time instead of as many as the host's clock allows.
#pragma once

#include <chrono>
#include <thread>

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

}  // namespace client::jobwait
