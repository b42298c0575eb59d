// The translator's map from a host object's address to its Lua index: an open-addressing table,
// because the push of an object Lua already holds is one of the bridge's hottest paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scripting/HostClass.h"

namespace client {

class ObjectIndexMap {
 public:
  struct Entry {
    const void* key = nullptr;  // null: empty slot
    int index = -1;
    const HostClass* type = nullptr;
    // Slot and generation together name the tenant: generations are counted per slot, so a new
    // object in another slot can carry the same generation as the freed one it replaces.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
  };

  ObjectIndexMap() : slots_(kInitialSlots) {}

  // The entry of the address, or null.
  const Entry* Find(const void* key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      const Entry& entry = slots_[i];
      if (entry.key == key) return &entry;
      if (entry.key == nullptr) return nullptr;
    }
  }

  void Insert(const Entry& value) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    Entry* slot = Slot(value.key);
    if (slot->key == nullptr) ++count_;
    *slot = value;
  }

  // Removes the address when it maps to `index`.
  void Erase(const void* key, int index) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].key != key) {
      if (slots_[i].key == nullptr) return;
      i = (i + 1) & mask;
    }
    if (slots_[i].index != index) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask; slots_[j].key != nullptr; j = (j + 1) & mask) {
      const std::size_t home = Hash(slots_[j].key) & mask;
      const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
      if (movable) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = Entry{};
    --count_;
  }

  void Clear() {
    slots_.assign(kInitialSlots, Entry{});
    count_ = 0;
  }
  std::size_t Size() const { return count_; }

 private:
  static constexpr std::size_t kInitialSlots = 64;

  static std::size_t Hash(const void* key) {
    const auto bits = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 16);
  }

  Entry* Slot(const void* key) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].key != nullptr && slots_[i].key != key) i = (i + 1) & mask;
    return &slots_[i];
  }

  void Grow() {
    std::vector<Entry> old(slots_.size() * 2);
    old.swap(slots_);
    count_ = 0;
    for (const Entry& entry : old) {
      if (entry.key != nullptr) Insert(entry);
    }
  }

  std::vector<Entry> slots_;
  std::size_t count_ = 0;
};

}  // namespace client
