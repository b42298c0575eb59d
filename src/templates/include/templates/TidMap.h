// A map keyed by template id that enumerates in insertion order: the scripts get tids in file
// order, and the typed managers walk their records in the order the files gave them.
//
// A game data set holds hundreds of thousands of records, loaded at start-up, so the map keeps
// no node per entry: values sit in insertion order in a deque (whose elements never move, so a
// found value stays valid while others are added) and an open-addressed table of positions
// finds them by tid.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

template <class Value>
class TidMap {
 public:
  bool Contains(std::int32_t tid) const { return PositionOf(tid) != kNone; }
  const Value* Find(std::int32_t tid) const {
    const std::uint32_t position = PositionOf(tid);
    return position == kNone ? nullptr : &values_[position];
  }
  Value* Find(std::int32_t tid) {
    const std::uint32_t position = PositionOf(tid);
    return position == kNone ? nullptr : &values_[position];
  }
  // Stores a value; an existing tid keeps its place and gets the new value.
  void Set(std::int32_t tid, Value value) {
    if (Value* known = Find(tid)) {
      *known = std::move(value);
      return;
    }
    Append(tid, std::move(value));
  }
  // Stores a value for a tid it does not hold yet; false, changing nothing, when it holds one.
  bool Add(std::int32_t tid, Value value) {
    // One probe: the table grows first, so the free slot the probe ends on is where the tid goes.
    Grow();
    std::size_t slot = SlotOf(tid);
    for (; slots_[slot].position != kNone; slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].tid == tid) {
        return false;
      }
    }
    values_.push_back(std::move(value));
    order_.push_back(tid);
    slots_[slot] = Slot{tid, static_cast<std::uint32_t>(order_.size() - 1)};
    return true;
  }
  // Makes room for `count` entries in all, so that adding them does not grow the table.
  void Reserve(std::size_t count) {
    order_.reserve(count);
    if (count * 2 > slots_.size()) {
      Rehash(count * 2);
    }
  }
  void Clear() {
    values_.clear();
    order_.clear();
    slots_.clear();
  }
  // The tids in insertion order.
  const std::vector<std::int32_t>& Keys() const { return order_; }
  std::size_t Size() const { return order_.size(); }
  bool Empty() const { return order_.empty(); }

  // Visits (tid, value) in insertion order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t i = 0; i < order_.size(); ++i) {
      visit(order_[i], values_[i]);
    }
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  std::size_t SlotOf(std::int32_t tid) const {
    // Fibonacci hashing spreads the runs of neighbouring tids the data files hold.
    const std::uint64_t mixed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(tid)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
  }

  std::uint32_t PositionOf(std::int32_t tid) const {
    if (slots_.empty()) {
      return kNone;
    }
    for (std::size_t slot = SlotOf(tid);; slot = (slot + 1) & (slots_.size() - 1)) {
      const Slot& at = slots_[slot];
      if (at.position == kNone || at.tid == tid) {
        return at.position;
      }
    }
  }

  void Place(std::uint32_t position) {
    const std::int32_t tid = order_[position];
    std::size_t slot = SlotOf(tid);
    while (slots_[slot].position != kNone) {
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = Slot{tid, position};
  }

  // At least `wanted` slots, a power of two, so that the table stays at most half full.
  void Rehash(std::size_t wanted) {
    std::size_t size = 16;
    while (size < wanted) {
      size *= 2;
    }
    slots_.assign(size, Slot{});
    for (std::uint32_t position = 0; position < order_.size(); ++position) {
      Place(position);
    }
  }

  // Room for one more entry with the table at most half full.
  void Grow() {
    if ((order_.size() + 1) * 2 > slots_.size()) {
      Rehash((order_.size() + 1) * 2);
    }
  }

  void Append(std::int32_t tid, Value value) {
    Grow();
    values_.push_back(std::move(value));
    order_.push_back(tid);
    Place(static_cast<std::uint32_t>(order_.size() - 1));
  }

  // A tid beside its position in order_ and values_, so a probe reads one place.
  struct Slot {
    std::int32_t tid = 0;
    std::uint32_t position = kNone;  // kNone: a free slot
  };

  std::deque<Value> values_;
  std::vector<std::int32_t> order_;
  std::vector<Slot> slots_;
};

// Encoded records by tid: the bytes are raw proto2 messages and may hold zero bytes.
using TemplateDataMap = TidMap<std::string>;
// The same, as views into the file bytes their store keeps.
using TemplateDataViews = TidMap<std::string_view>;

}  // namespace client
