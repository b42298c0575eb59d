// The latest N records kept for a debug page, oldest first. The slots live as long as the ring and
// are handed back for reuse, so a record whose strings have reached their usual size is kept with
// no new memory: a log line written every frame costs the frame nothing.
#pragma once

#include <array>
#include <cstddef>

namespace client {

template <class T, std::size_t N>
class RecentRing {
  static_assert(N > 0);

 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  static constexpr std::size_t capacity() { return N; }
  // Forgets every record; the slots keep what they hold for the next ones to reuse.
  void clear() {
    first_ = 0;
    count_ = 0;
  }

  // The slot of a new newest record, the oldest dropped when the ring is full. It still holds an
  // older record's values: the caller overwrites them (clear() keeps a string's capacity).
  T& Push() {
    if (count_ == N) {
      first_ = (first_ + 1) % N;
      --count_;
    }
    T& slot = slots_[(first_ + count_) % N];
    ++count_;
    return slot;
  }

  // Every slot, kept or not, to make room in up front (a string's reserve) so that even the
  // first records written take no memory.
  template <class Prepare>
  void PrepareSlots(Prepare&& prepare) {
    for (T& slot : slots_) prepare(slot);
  }

  // The i-th record from the oldest.
  const T& operator[](std::size_t i) const { return slots_[(first_ + i) % N]; }

  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t i = 0; i < count_; ++i) {
      visit((*this)[i]);
    }
  }

 private:
  std::array<T, N> slots_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace client
