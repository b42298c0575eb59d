// The shared wait objects of step routines: one end-of-frame wait and one timed wait per
// duration, reused while `Enabled` so that routines allocate nothing per wait.
//
//   co_await *Yielders::GetWaitForSeconds(0.2f);
#pragma once

#include <cstddef>
#include <memory>

#include "engine/Wait.h"

namespace client {

class Yielders {
 public:
  static inline bool Enabled = true;

  // While Enabled the shared end-of-frame wait, else a new one.
  static std::shared_ptr<const engine::WaitForEndOfFrame> EndOfFrame();
  // While Enabled the cached wait of exactly this duration (made on the first request and kept
  // for the process), else a new one.
  static std::shared_ptr<const engine::WaitForSeconds> GetWaitForSeconds(float seconds);
  // While Enabled makes the cached wait of this duration now, so that the first routine to wait
  // that long in some later frame finds it ready.
  static void Prepare(float seconds);
  // The distinct durations cached so far.
  static size_t CachedWaitCount();
};

}  // namespace client
