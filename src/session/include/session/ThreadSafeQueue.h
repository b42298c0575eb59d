// The hand-over point between the socket threads and the main thread: a first-in first-out queue
// whose every operation takes its own lock, held for that one operation only.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace client {

template <typename T>
class ThreadSafeQueue {
 public:
  void Enqueue(T item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }

  std::optional<T> TryDequeue() {
    const std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    std::optional<T> item(std::move(items_.front()));
    items_.pop_front();
    return item;
  }

  void Clear() {
    std::deque<T> dropped;
    {
      const std::lock_guard lock(mutex_);
      dropped.swap(items_);
    }
  }

  std::size_t Count() const {
    const std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace client
