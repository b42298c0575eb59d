// The counters of one object pool, read by the diagnostics and the memory census.
#pragma once

#include <cstdint>

namespace client {

struct ObjectPoolDiagnostics {
  std::int32_t TotalInstancesCreated = 0;
  std::int32_t TotalInstancesDestroyed = 0;
  std::int32_t PoolObjectHitCount = 0;
  std::int32_t PoolObjectMissCount = 0;
  std::int32_t ReturnedToPoolCount = 0;
  std::int32_t PoolOverflowCount = 0;
  std::int32_t ObjectResetFailedCount = 0;
  // Stays 0: a handle that goes out of scope is an ordinary return, nothing is ever abandoned.
  std::int32_t ReturnedToPoolByRessurectionCount = 0;

  std::int32_t TotalLiveInstancesCount() const { return TotalInstancesCreated - TotalInstancesDestroyed; }
};

}  // namespace client
