/*
 * Keeps the open packs of the process and decides which one answers for a name. Open builds a new
 * set and swaps it in under the exclusive lock, while lookups take the shared lock. The update
 * pack is asked first, then the base packs from last to first.
 */
#include "nilo/PackSet.h"

#include "nilo/Nilo.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace nilo {

PackSet& PackSet::Instance() {
  static PackSet set;
  return set;
}

bool PackSet::Open(const std::string& resourceDir, const std::string& updatePackPath) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::directory_iterator it(resourceDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".pack" && it->is_regular_file(ec)) paths.push_back(it->path().string());
  // Directory order is unspecified, so sorting fixes the priority: of a.pack and b.pack holding
  // the same name, Find answers from b.pack.
  std::sort(paths.begin(), paths.end());
  bool allOpened = true;
  std::vector<std::shared_ptr<const PackReader>> base;
  for (const std::string& path : paths) {
    std::string why;
    if (auto pack = PackReader::Open(path, &why)) {
      base.push_back(std::move(pack));
    } else {
      NILO_LogString("pack refused: " + path + ": " + why);
      // A refused pack turns the result false, but the others are still opened and installed.
      allOpened = false;
    }
  }
  std::shared_ptr<const PackReader> update;
  // An absent update pack is a normal state and does not affect the result.
  if (!updatePackPath.empty() && fs::exists(updatePackPath, ec)) {
    std::string why;
    update = PackReader::Open(updatePackPath, &why);
    if (!update) {
      NILO_LogString("pack refused: " + updatePackPath + ": " + why);
      allOpened = false;
    }
  }
  // The files were opened and checked before this point, so lookups wait just for the swap.
  std::unique_lock lock(mutex_);
  resourceDir_ = resourceDir;
  base_ = std::move(base);
  update_ = std::move(update);
  return allOpened;
}

void PackSet::Close() {
  std::unique_lock lock(mutex_);
  resourceDir_.clear();
  base_.clear();
  update_.reset();
}

// Replaces the update pack without touching the base packs; a null pointer leaves the set with
// none.
void PackSet::SetUpdatePack(std::shared_ptr<const PackReader> pack) {
  std::unique_lock lock(mutex_);
  update_ = std::move(pack);
}

// The hit carries a shared pointer to its pack, so the entry stays valid even if Close or
// SetUpdatePack drops that pack afterwards.
std::optional<PackSet::Hit> PackSet::Find(std::string_view name) const {
  std::shared_lock lock(mutex_);
  if (update_)
    if (const PackEntry* e = update_->Find(name)) return Hit{update_, e};
  for (auto it = base_.rbegin(); it != base_.rend(); ++it)
    if (const PackEntry* e = (*it)->Find(name)) return Hit{*it, e};
  return std::nullopt;
}

std::string PackSet::ResourceDir() const {
  std::shared_lock lock(mutex_);
  return resourceDir_;
}

// Lists the packs by rising priority, the reverse of the order Find searches.
std::vector<std::string> PackSet::PackPaths() const {
  std::shared_lock lock(mutex_);
  std::vector<std::string> out;
  for (const auto& p : base_) out.push_back(p->Path());
  if (update_) out.push_back(update_->Path());
  return out;
}

}  // namespace nilo
