// The stack in which a container keeps the items it does not show. It only keeps references:
// hiding, showing and destroying refused items is the owner's job.
#pragma once

#include <vector>

#include "engine/Handle.h"

namespace client {

template <class T>
class GNewPrivatePool {
 public:
  static constexpr int DefualtSize = 32;

  GNewPrivatePool() = default;
  explicit GNewPrivatePool(int pool_size) : _MaxSize(pool_size < 0 ? DefualtSize : pool_size) {}

  // Only raises the maximum above what the pool holds; a fuller pool keeps its maximum.
  void SetSize(int count) {
    if (static_cast<int>(_PoolItems.size()) < count) _MaxSize = count;
  }
  bool PutIn(T* item) {
    if (item == nullptr || static_cast<int>(_PoolItems.size()) >= _MaxSize) return false;
    _PoolItems.emplace_back(item);
    return true;
  }
  // The item put in last; items destroyed while kept are passed over.
  T* TakeOut() {
    while (!_PoolItems.empty()) {
      T* item = _PoolItems.back().Get();
      _PoolItems.pop_back();
      if (item != nullptr) return item;
    }
    return nullptr;
  }
  void Clear() { _PoolItems.clear(); }
  int Count() const { return static_cast<int>(_PoolItems.size()); }
  int MaxSize() const { return _MaxSize; }

 private:
  std::vector<engine::Handle<T>> _PoolItems;
  int _MaxSize = DefualtSize;
};

}  // namespace client
