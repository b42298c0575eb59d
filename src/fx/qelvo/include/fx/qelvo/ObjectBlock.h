// The storage a layer makes its nodes, their affectors and their render objects in when it builds
// them: objects laid end to end in a few large chunks, in the order they are made. A frame steps
// every live node through all three, and with each object on the heap of its own a node's frame
// also streamed every allocation's header and the gaps between them; end to end, it reads only
// the objects. Objects made later (a node given a new render object) still go to the heap; the
// owners hold both kinds through one deleter, which asks the object where it lives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace client::Qelvo {

// Ends an object of either kind: in place when it lives in a block, which frees its memory with
// the block, with delete otherwise. The object says which through `InBlock()`.
struct ObjectDelete {
  template <class T>
  void operator()(T* object) const {
    if (object == nullptr) return;
    if (object->InBlock()) object->~T();
    else delete object;
  }
};

template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectDelete>;

class ObjectBlock {
 public:
  ObjectBlock() = default;
  ObjectBlock(const ObjectBlock&) = delete;
  ObjectBlock& operator=(const ObjectBlock&) = delete;

  // The first chunk's size: a layer knows roughly what its build needs, so most builds fit one.
  void Reserve(size_t bytes) {
    if (chunks_.empty() && bytes > 0) AddChunk(bytes);
  }
  // Room for a `T` in the block, or null when `block` is null (the object then goes to the heap).
  // Objects must be ended (by `ObjectDelete`) before the block is released.
  template <class T>
  static void* Place(ObjectBlock* block) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a chunk is aligned as new aligns");
    return block != nullptr ? block->Take(sizeof(T), alignof(T)) : nullptr;
  }
  // Frees every chunk; the objects in them must already be ended.
  void Release() {
    chunks_.clear();
    used_ = 0;
    size_ = 0;
  }
  size_t ChunkCount() const { return chunks_.size(); }

 private:
  void* Take(size_t bytes, size_t align) {
    size_t at = (used_ + align - 1) / align * align;
    if (chunks_.empty() || at + bytes > size_) {
      AddChunk(std::max(bytes + align, size_ * 2));
      at = 0;
    }
    used_ = at + bytes;
    return chunks_.back().get() + at;
  }
  void AddChunk(size_t bytes) {
    bytes = std::max<size_t>(bytes, 1024);
    chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    used_ = 0;
    size_ = bytes;
  }

  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  size_t used_ = 0;
  size_t size_ = 0;
};

// Makes a `T` in `block` when there is one, on the heap otherwise, marking where it lives.
template <class T, class... Args>
ObjectPtr<T> MakeObject(ObjectBlock* block, Args&&... args) {
  if (void* room = ObjectBlock::Place<T>(block)) {
    T* object = new (room) T(std::forward<Args>(args)...);
    object->MarkInBlock();
    return ObjectPtr<T>(object);
  }
  return ObjectPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace client::Qelvo
