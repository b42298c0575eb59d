#include "assets/TimedPoolManager.h"

#include <algorithm>

namespace client {

void TimedPoolManager::Register(std::shared_ptr<ITimedPool> pool) {
  pool->SetValid(true);
  _ListPool.push_back(std::move(pool));
}

void TimedPoolManager::LateTick(float deltaTime) {
  // A pool's hooks may release a pool; walk a copy so the registration list can change.
  const std::vector<std::shared_ptr<ITimedPool>> pools = _ListPool;
  for (const auto& pool : pools) {
    pool->Tick(deltaTime);
  }
}

void TimedPoolManager::ReleasePool(const std::shared_ptr<ITimedPool>& pool) {
  if (!pool) {
    return;
  }
  pool->Clear();
  _ListPool.erase(std::remove(_ListPool.begin(), _ListPool.end(), pool), _ListPool.end());
  pool->SetValid(false);
}

}  // namespace client
