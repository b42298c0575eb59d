// Owns the registration of every timed pool and ticks them once per frame from the start-up
// component's late tick, in the order they were made.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "assets/EngineTimedDict.h"
#include "assets/EngineTimedPool.h"
#include "assets/ITimedPool.h"
#include "core/Singleton.h"

namespace client {

class TimedPoolManager : public Singleton<TimedPoolManager> {
 public:
  template <class T>
  std::shared_ptr<EngineTimedPool<T>> GetEngineTimedPool(int maxCount, float lifeTime,
                                                         typename EngineTimedPool<T>::Callback onPool,
                                                         typename EngineTimedPool<T>::Callback onDelete) {
    auto pool = std::make_shared<EngineTimedPool<T>>(maxCount, lifeTime, std::move(onPool), std::move(onDelete));
    Register(pool);
    return pool;
  }

  // A timed dictionary has no maximum: maxCount is accepted for the callers' shape and unused.
  template <class T>
  std::shared_ptr<EngineTimedDict<T>> GetEngineTimedDict(int /*maxCount*/, float lifeTime,
                                                         typename EngineTimedDict<T>::Callback onPool,
                                                         typename EngineTimedDict<T>::Callback onDelete) {
    auto pool = std::make_shared<EngineTimedDict<T>>(lifeTime, std::move(onPool), std::move(onDelete));
    Register(pool);
    return pool;
  }

  void LateTick(float deltaTime);
  // Clears the pool, unregisters it and marks it invalid; its holders keep an empty, inert pool.
  void ReleasePool(const std::shared_ptr<ITimedPool>& pool);
  int RegisteredCount() const { return static_cast<int>(_ListPool.size()); }

 private:
  void Register(std::shared_ptr<ITimedPool> pool);

  std::vector<std::shared_ptr<ITimedPool>> _ListPool;
  std::vector<std::shared_ptr<ITimedPool>> _WalkPool;
  bool _Walking = false;
};

}  // namespace client
