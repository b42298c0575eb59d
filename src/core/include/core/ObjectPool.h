// A bounded pool of reusable objects, handed out oldest first. The pool keeps between a minimum
// and a maximum number of waiting objects; a request is served from the queue (which is refilled
// to the minimum at once) or by a new object.
//
// GetObject hands out a Handle that owns the object; destroying or resetting the handle is the
// object's Dispose: the pool resets it and queues it again, or releases it for good when the pool
// is full or the reset failed. Because a handle owns its object, one object can never be returned
// twice or handed to two holders. A handle may outlive its pool: the object is then released.
//
// A pool takes no lock: one that several threads use is guarded by its owner.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ObjectPoolDiagnostics.h"
#include "core/PooledObject.h"
#include "core/NiloDebuger.h"

namespace client {

template <class T>
class ObjectPool {
  static_assert(std::is_base_of_v<PooledObject, T>, "pooled objects derive from PooledObject");

  struct Core;

 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  class Returner {
   public:
    Returner() = default;
    explicit Returner(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    void operator()(T* object) const {
      std::unique_ptr<T> owned(object);
      if (const std::shared_ptr<Core> core = core_.lock()) {
        core->TakeBack(std::move(owned));
      } else {
        ReleaseForGood(std::move(owned));
      }
    }

   private:
    std::weak_ptr<Core> core_;
  };
  using Handle = std::unique_ptr<T, Returner>;

  // Throws std::invalid_argument for limits that make no pool.
  ObjectPool(int minimumPoolSize, int maximumPoolSize, Factory factoryMethod = {})
      : core_(std::make_shared<Core>()) {
    if (minimumPoolSize < 0) {
      throw std::invalid_argument("Minimum pool size must be greater or equals to zero.");
    }
    if (maximumPoolSize < 1) {
      throw std::invalid_argument("Maximum pool size must be greater than zero.");
    }
    if (maximumPoolSize < minimumPoolSize) {
      throw std::invalid_argument("");
    }
    core_->minimum = minimumPoolSize;
    core_->maximum = maximumPoolSize;
    if constexpr (!std::is_default_constructible_v<T>) {
      if (!factoryMethod) {
        throw std::invalid_argument("factoryMethod");
      }
    }
    core_->factory = std::move(factoryMethod);
    core_->AdjustToBounds();
  }

  ~ObjectPool() {
    while (!core_->queue.empty()) {
      core_->Destroy(std::move(core_->queue.front()));
      core_->queue.pop_front();
    }
  }

  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  Handle GetObject() {
    if (!core_->queue.empty()) {
      std::unique_ptr<T> object = std::move(core_->queue.front());
      core_->queue.pop_front();
      core_->AdjustToBounds();
      ++core_->diagnostics.PoolObjectHitCount;
      return Handle(object.release(), Returner(core_));
    }
    ++core_->diagnostics.PoolObjectMissCount;
    return Handle(core_->Make().release(), Returner(core_));
  }

  const ObjectPoolDiagnostics& Diagnostics() const { return core_->diagnostics; }
  // Objects waiting for reuse.
  int WaitingCount() const { return static_cast<int>(core_->queue.size()); }
  int MinimumPoolSize() const { return core_->minimum; }
  int MaximumPoolSize() const { return core_->maximum; }

  void ShowDiagnostics(std::string_view tagName) const {
    const ObjectPoolDiagnostics& d = core_->diagnostics;
    NiloDebuger::LogWarningFormat(
        "{8} Diagnostics: TotalLiveInstancesCount = {0}, ReturnedToPoolByRessurectionCount = {1}, "
        "PoolObjectHitCount = {2}, PoolObjectMissCount = {3}, TotalInstancesCreated = {4}, "
        "TotalInstancesDestroyed = {5}, PoolOverflowCount = {6}, ReturnedToPoolCount = {7}",
        d.TotalLiveInstancesCount(), d.ReturnedToPoolByRessurectionCount, d.PoolObjectHitCount,
        d.PoolObjectMissCount, d.TotalInstancesCreated, d.TotalInstancesDestroyed, d.PoolOverflowCount,
        d.ReturnedToPoolCount, tagName);
  }

 private:
  static void ReleaseForGood(std::unique_ptr<T> object) {
    try {
      object->OnReleaseResources();
    } catch (...) {
      // A failing release hook is not reported; the object goes all the same.
    }
  }

  // The waiting objects, oldest first, in a ring that grows only when it is full. Objects are taken
  // and given back all the time; a queue that walks through its storage (as a deque does) would
  // take and free a block every few dozen of them.
  class Waiting {
   public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::unique_ptr<T>& front() { return slots_[head_]; }
    void pop_front() {
      slots_[head_].reset();
      head_ = (head_ + 1) % slots_.size();
      --count_;
    }
    void push_back(std::unique_ptr<T> object) {
      if (count_ == slots_.size()) Grow();
      slots_[(head_ + count_) % slots_.size()] = std::move(object);
      ++count_;
    }

   private:
    void Grow() {
      std::vector<std::unique_ptr<T>> grown(slots_.empty() ? 4 : slots_.size() * 2);
      for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
      slots_ = std::move(grown);
      head_ = 0;
    }

    std::vector<std::unique_ptr<T>> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
  };

  struct Core {
    Waiting queue;
    int minimum = 0;
    int maximum = 1;
    Factory factory;
    ObjectPoolDiagnostics diagnostics;

    std::unique_ptr<T> Make() {
      std::unique_ptr<T> object = factory ? factory() : nullptr;
      if (!object) {
        if constexpr (std::is_default_constructible_v<T>) {
          object = std::make_unique<T>();
        } else {
          throw std::logic_error("the pool's factory made no object");
        }
      }
      ++diagnostics.TotalInstancesCreated;
      return object;
    }

    void Destroy(std::unique_ptr<T> object) {
      ReleaseForGood(std::move(object));
      ++diagnostics.TotalInstancesDestroyed;
    }

    void AdjustToBounds() {
      while (static_cast<int>(queue.size()) < minimum) {
        queue.push_back(Make());
      }
      while (static_cast<int>(queue.size()) > maximum) {
        std::unique_ptr<T> oldest = std::move(queue.front());
        queue.pop_front();
        ++diagnostics.PoolOverflowCount;
        Destroy(std::move(oldest));
      }
    }

    void TakeBack(std::unique_ptr<T> object) {
      if (static_cast<int>(queue.size()) >= maximum) {
        ++diagnostics.PoolOverflowCount;
        Destroy(std::move(object));
        return;
      }
      bool reset = true;
      try {
        object->OnResetState();
      } catch (...) {
        reset = false;
      }
      if (!reset) {
        ++diagnostics.ObjectResetFailedCount;
        Destroy(std::move(object));
        return;
      }
      ++diagnostics.ReturnedToPoolCount;
      queue.push_back(std::move(object));
    }
  };

  std::shared_ptr<Core> core_;
};

}  // namespace client
