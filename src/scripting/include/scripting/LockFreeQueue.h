// The bounded ring through which handles dropped on any thread hand their Lua references to the
// main thread. Several threads may enqueue at once; only the main thread dequeues.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace client {

template <class T>
class LockFreeQueue {
 public:
  explicit LockFreeQueue(std::size_t capacity = 64)
      : capacity_(capacity == 0 ? 1 : capacity), slots_(new Slot[capacity_]) {
    for (std::size_t i = 0; i < capacity_; ++i) {
      slots_[i].sequence.store(i, std::memory_order_relaxed);
    }
  }
  LockFreeQueue(const LockFreeQueue&) = delete;
  LockFreeQueue& operator=(const LockFreeQueue&) = delete;

  // False when the ring is full; the caller decides whether to wait or to drain.
  bool TryEnqueue(const T& item) {
    std::uint64_t position = tail_.load(std::memory_order_relaxed);
    for (;;) {
      Slot& slot = slots_[position % capacity_];
      const std::uint64_t sequence = slot.sequence.load(std::memory_order_acquire);
      if (sequence == position) {
        // The slot is free for this lap: claim the counter, then publish the item.
        if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          slot.item = item;
          slot.sequence.store(position + 1, std::memory_order_release);
          return true;
        }
      } else if (sequence < position) {
        return false;  // the consumer has not emptied this slot since the last lap
      } else {
        position = tail_.load(std::memory_order_relaxed);
      }
    }
  }

  // Single consumer only.
  std::optional<T> Dequeue() {
    const std::uint64_t position = head_.load(std::memory_order_relaxed);
    Slot& slot = slots_[position % capacity_];
    if (slot.sequence.load(std::memory_order_acquire) != position + 1) {
      return std::nullopt;
    }
    T item = slot.item;
    slot.sequence.store(position + capacity_, std::memory_order_release);
    head_.store(position + 1, std::memory_order_release);
    return item;
  }

  std::size_t Count() const {
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    return tail > head ? static_cast<std::size_t>(tail - head) : 0;
  }
  bool IsEmpty() const { return Count() == 0; }
  bool IsFull() const { return Count() >= capacity_; }
  std::size_t Capacity() const { return capacity_; }

  // Consumer side: drops everything queued so far.
  void Clear() {
    while (Dequeue().has_value()) {
    }
  }

 private:
  struct Slot {
    std::atomic<std::uint64_t> sequence{0};
    T item{};
  };
  const std::size_t capacity_;
  std::unique_ptr<Slot[]> slots_;
  alignas(64) std::atomic<std::uint64_t> tail_{0};
  alignas(64) std::atomic<std::uint64_t> head_{0};
};

}  // namespace client
