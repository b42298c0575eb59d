// A map that walks its entries in the order they were first added, as the checks' reports list
// their findings in the order they were met. Look-ups go through a hash index.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace client {

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  // Adds `key` with `value` unless it is there; answers the entry's value either way.
  V& TryAdd(const std::string& key, V value = V()) {
    const auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added) entries_.emplace_back(key, std::move(value));
    return entries_[it->second].second;
  }
  V* Find(const std::string& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

// A set of strings in first-insertion order.
class OrderedSet {
 public:
  bool Add(const std::string& value) {
    if (!index_.emplace(value, items_.size()).second) return false;
    items_.push_back(value);
    return true;
  }
  bool Contains(const std::string& value) const { return index_.count(value) != 0; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    index_.clear();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::string> items_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace client
