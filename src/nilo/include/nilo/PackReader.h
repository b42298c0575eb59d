// One opened pack (see PackFormat.h), memory-mapped, with its live index held as a hash map so a
// full path costs one lookup. Immutable once opened, so any thread may read through it.
#pragma once

#include "nilo/PackFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nilo {

class PackReader {
public:
  // Maps and checks the file. nullopt, with the reason in `error`, for a missing file, a bad
  // header, no valid index slot, or an index or entry that points outside the file.
  static std::shared_ptr<const PackReader> Open(const std::string& path, std::string* error);
  ~PackReader();
  PackReader(const PackReader&) = delete;
  PackReader& operator=(const PackReader&) = delete;

  const std::string& Path() const { return path_; }
  const PackSlot& LiveSlot() const { return slot_; }
  std::uint64_t FileSize() const { return size_; }
  const std::vector<PackEntry>& Entries() const { return entries_; }

  // The entry stored under the normalised name, or null.
  const PackEntry* Find(std::string_view name) const;
  // The stored bytes (blob) of an entry; they live as long as this reader.
  std::span<const std::uint8_t> Blob(const PackEntry& entry) const;
  // The original bytes of the entry, checked; nullopt when the blob is damaged (logged).
  std::optional<std::vector<std::uint8_t>> Read(const PackEntry& entry) const;

private:
  PackReader() = default;
  bool Load(std::string* error);

  std::string path_;
  const std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0;
  PackSlot slot_;
  std::vector<PackEntry> entries_;
  std::unordered_map<std::string_view, std::size_t> byName_;
};

}  // namespace nilo
