#include "assets/TimedPoolManager.h"

#include <algorithm>

namespace client {

void TimedPoolManager::Register(std::shared_ptr<ITimedPool> pool) {
  pool->SetValid(true);
  _ListPool.push_back(std::move(pool));
}

void TimedPoolManager::LateTick(float deltaTime) {
  // A pool's hooks may release a pool; walk a copy so the registration list can change. The copy
  // lives in a member whose room stays from frame to frame, so a frame allocates nothing for it; a
  // tick reached from inside a hook (which would overwrite the walk under way) walks a copy of its own.
  if (_Walking) {
    const std::vector<std::shared_ptr<ITimedPool>> pools = _ListPool;
    for (const auto& pool : pools) pool->Tick(deltaTime);
    return;
  }
  _Walking = true;
  _WalkPool = _ListPool;
  struct Done {
    TimedPoolManager& self;
    ~Done() {
      self._WalkPool.clear();
      self._Walking = false;
    }
  } done{*this};
  for (const auto& pool : _WalkPool) {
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
