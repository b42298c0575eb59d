// Reusable temporary lists, one stack per element type, for lists that live only during one call.
// Get hands out the most recently released list (last in, first out); Release empties a list and
// keeps it with its capacity, so per-frame code allocates nothing once the lists have grown.
// Lists move in and out of the pool, so one list can never be held by two users at once.
// Main thread only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace client {

template <class T>
class ListPool {
 public:
  static std::vector<T> Get() {
    std::vector<std::vector<T>>& stack = Stack();
    if (stack.empty()) {
      return {};
    }
    std::vector<T> list = std::move(stack.back());
    stack.pop_back();
    return list;
  }

  static void Release(std::vector<T>&& toRelease) {
    toRelease.clear();
    Stack().push_back(std::move(toRelease));
  }

  // Lists waiting for reuse.
  static std::size_t WaitingCount() { return Stack().size(); }

 private:
  static std::vector<std::vector<T>>& Stack() {
    static std::vector<std::vector<T>> stack;
    return stack;
  }
};

}  // namespace client
