// The numbered handles the library gives out for its open objects: never reused, looked up and
// dropped from any thread. An object stays alive while a caller still holds what Get answered, so
// a close on one thread never frees it under a read on another.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace nilo::detail {

template <typename T>
class HandleTable {
public:
  std::uint64_t Add(std::shared_ptr<T> object) {
    std::lock_guard lock(mutex_);
    const std::uint64_t h = next_++;
    objects_.emplace(h, std::move(object));
    return h;
  }
  std::shared_ptr<T> Get(std::uint64_t h) const {
    std::lock_guard lock(mutex_);
    const auto it = objects_.find(h);
    return it == objects_.end() ? nullptr : it->second;
  }
  // The object is destroyed outside the lock, once its last holder lets go.
  void Remove(std::uint64_t h) {
    std::shared_ptr<T> dropped;
    std::lock_guard lock(mutex_);
    const auto it = objects_.find(h);
    if (it == objects_.end()) return;
    dropped = std::move(it->second);
    objects_.erase(it);
  }
  void Clear() {
    std::unordered_map<std::uint64_t, std::shared_ptr<T>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(objects_);
  }
  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return objects_.size();
  }

private:
  mutable std::mutex mutex_;
  std::uint64_t next_ = 1;
  std::unordered_map<std::uint64_t, std::shared_ptr<T>> objects_;
};

}  // namespace nilo::detail
