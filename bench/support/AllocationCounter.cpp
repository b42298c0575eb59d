#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair is malloc and free, which the compiler cannot see match across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long long bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }
