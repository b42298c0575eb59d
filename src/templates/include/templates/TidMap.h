// A map keyed by template id that enumerates in insertion order: the scripts get tids in file
// order, and the typed managers walk their records in the order the files gave them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace client {

template <class Value>
class TidMap {
 public:
  bool Contains(std::int32_t tid) const { return values_.contains(tid); }
  const Value* Find(std::int32_t tid) const {
    const auto found = values_.find(tid);
    return found == values_.end() ? nullptr : &found->second;
  }
  Value* Find(std::int32_t tid) {
    const auto found = values_.find(tid);
    return found == values_.end() ? nullptr : &found->second;
  }
  // Stores a value; an existing tid keeps its place and gets the new value.
  void Set(std::int32_t tid, Value value) {
    const bool added = values_.insert_or_assign(tid, std::move(value)).second;
    if (added) {
      order_.push_back(tid);
    }
  }
  void Clear() {
    values_.clear();
    order_.clear();
  }
  // The tids in insertion order.
  const std::vector<std::int32_t>& Keys() const { return order_; }
  std::size_t Size() const { return order_.size(); }
  bool Empty() const { return order_.empty(); }

  // Visits (tid, value) in insertion order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const std::int32_t tid : order_) {
      visit(tid, values_.at(tid));
    }
  }

 private:
  std::unordered_map<std::int32_t, Value> values_;
  std::vector<std::int32_t> order_;
};

// Encoded records by tid: the bytes are raw proto2 messages and may hold zero bytes.
using TemplateDataMap = TidMap<std::string>;

}  // namespace client
