// Base of the client's plain managers: one instance per class, made with its parameterless
// constructor on first use and kept until the process ends or ClearInstance drops it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace client {

template <class T>
class Singleton {
 public:
  // The first call may come from a socket thread while the main thread also asks, so creation
  // is guarded; later calls only read the published pointer.
  static T& Instance() {
    T* current = Slot().pointer.load(std::memory_order_acquire);
    if (current != nullptr) {
      return *current;
    }
    const std::lock_guard<std::mutex> lock(Slot().mutex);
    current = Slot().pointer.load(std::memory_order_relaxed);
    if (current == nullptr) {
      Slot().owner = std::make_unique<T>();
      current = Slot().owner.get();
      Slot().pointer.store(current, std::memory_order_release);
    }
    return *current;
  }

  static bool HasInstance() { return Slot().pointer.load(std::memory_order_acquire) != nullptr; }

  // Drops the instance; the next Instance() makes a new one. Main thread, with no other user.
  static void ClearInstance() {
    std::unique_ptr<T> dropped;
    {
      const std::lock_guard<std::mutex> lock(Slot().mutex);
      Slot().pointer.store(nullptr, std::memory_order_release);
      dropped = std::move(Slot().owner);
    }
  }

 protected:
  Singleton() = default;

 private:
  struct Storage {
    std::mutex mutex;
    std::unique_ptr<T> owner;
    std::atomic<T*> pointer{nullptr};
  };
  static Storage& Slot() {
    static Storage storage;
    return storage;
  }
};

}  // namespace client
