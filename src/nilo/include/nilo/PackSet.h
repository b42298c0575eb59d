// The packs the running game reads from: the base packs of the resource directory and the update
// pack, looked up by relative name with the update pack first. Swapped whole under a lock, so a
// reader on another thread keeps the pack it found until it lets go of it.
#pragma once

#include "nilo/PackReader.h"

#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace nilo {

class PackSet {
public:
  struct Hit {
    std::shared_ptr<const PackReader> pack;
    const PackEntry* entry = nullptr;
  };

  static PackSet& Instance();

  // Replaces the set: every "*.pack" directly in resourceDir in name order, then the update pack
  // when the file exists. A refused pack is logged ("pack refused: <path>: <reason>") and left
  // out; false when any was refused.
  bool Open(const std::string& resourceDir, const std::string& updatePackPath);
  void Close();
  // Puts a newly committed update pack in force (null takes it away).
  void SetUpdatePack(std::shared_ptr<const PackReader> pack);

  // The entry of the normalised relative name: the update pack, then the base packs, later first.
  std::optional<Hit> Find(std::string_view name) const;
  // The directory given to Open ("" when closed).
  std::string ResourceDir() const;
  std::vector<std::string> PackPaths() const;

private:
  mutable std::shared_mutex mutex_;
  std::string resourceDir_;
  std::vector<std::shared_ptr<const PackReader>> base_;
  std::shared_ptr<const PackReader> update_;
};

}  // namespace nilo
