// An allocator for the shared records the bridge makes for every Lua function or table a script
// passes to the host (a completion callback, a handler): each call makes one and drops it soon
// after, so the blocks are kept for the next call instead of going back to the heap. A block
// size keeps up to kKept blocks; more go back to the heap as usual.
//
// Main thread only, as the records are: they hold registry references of the Lua state.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace client {

template <class T>
class RecycledBlockAllocator {
 public:
  using value_type = T;

  RecycledBlockAllocator() = default;
  template <class U>
  RecycledBlockAllocator(const RecycledBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    std::vector<void*>& kept = Kept();
    if (n == 1 && !kept.empty()) {
      void* block = kept.back();
      kept.pop_back();
      return static_cast<T*>(block);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }

  void deallocate(T* block, std::size_t n) noexcept {
    std::vector<void*>& kept = Kept();
    if (n == 1 && kept.size() < kKept) {
      kept.push_back(block);  // never grows: the room is taken up front
      return;
    }
    ::operator delete(block);
  }

 private:
  static constexpr std::size_t kKept = 64;

  // Never destroyed: a record released while the process ends still finds it.
  static std::vector<void*>& Kept() {
    static std::vector<void*>* const kept = [] {
      auto* blocks = new std::vector<void*>();
      blocks->reserve(kKept);
      return blocks;
    }();
    return *kept;
  }
};

// Every instance draws on the same kept blocks.
template <class T, class U>
bool operator==(const RecycledBlockAllocator<T>&, const RecycledBlockAllocator<U>&) noexcept {
  return true;
}

}  // namespace client
