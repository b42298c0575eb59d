/*
 * Keeps one loaded store per kind name and loads it on first request. A request looks at the
 * loaded stores, then at remembered failures, and only then reads files, either the list
 * registered for the kind or a single file named after it.
 */
#include "templates/TemplateDataManagerCollection.h"

#include <algorithm>

#include "TemplateLog.h"
#include "core/DataException.h"

namespace client {

TemplateDataManagerCollection& TemplateDataManagerCollection::Instance() {
  static TemplateDataManagerCollection collection;
  return collection;
}

BaseDataManager& TemplateDataManagerCollection::GetTemplateDataManager(const std::string& name) {
  const auto found = templateDataManagerMap_.find(name);
  if (found != templateDataManagerMap_.end()) {
    return *found->second;
  }
  // A kind that failed once throws the same message again without reading its files, until
  // ClearAll forgets the failure.
  if (const std::string* failure = FailureOf(name)) {
    throw DataException(*failure);
  }
  // Loaded aside and registered only when every file went in, so a failed load leaves no
  // half-filled store behind.
  auto store = std::make_unique<BaseDataManager>();
  try {
    const auto special = specialDataPathsMap_.find(name);
    if (special != specialDataPathsMap_.end()) {
      // The files go into one store in list order. An empty list reads nothing and still registers
      // an empty store.
      for (const std::string& file : special->second) {
        store->LoadFromBin(file);
      }
    } else {
      store->LoadFromBin(TemplateLog::Format("{0}.data", {name}));
    }
  } catch (const DataException& error) {
    // Only a DataException is remembered; any other exception passes through and the next request
    // tries the files again.
    failedKinds_.insert_or_assign(name, error.DataMessage);
    throw;
  }
  return *templateDataManagerMap_.emplace(name, std::move(store)).first->second;
}

const std::string* TemplateDataManagerCollection::FailureOf(const std::string& name) const {
  const auto found = failedKinds_.find(name);
  return found == failedKinds_.end() ? nullptr : &found->second;
}

bool TemplateDataManagerCollection::HasTemplateDataManager(const std::string& name) const {
  return templateDataManagerMap_.contains(name);
}

void TemplateDataManagerCollection::AddSpecialTemplateDataPath(const std::string& name,
                                                               std::vector<std::string> files) {
  // The first list registered for a name stays; a later one is ignored.
  specialDataPathsMap_.try_emplace(name, std::move(files));
}

void TemplateDataManagerCollection::AddPreloadTemplateDataPath(const std::string& name) {
  if (std::find(preloadDataPaths_.begin(), preloadDataPaths_.end(), name) ==
      preloadDataPaths_.end()) {
    preloadDataPaths_.push_back(name);
  }
}

// References from GetTemplateDataManager must not be used after this. Registered paths and preload
// names stay, so kinds can load again.
void TemplateDataManagerCollection::ClearAll() {
  for (auto& [name, store] : templateDataManagerMap_) {
    store->Clear();
  }
  templateDataManagerMap_.clear();
  failedKinds_.clear();
}

std::size_t TemplateDataManagerCollection::GetTotalMemory() const {
  std::size_t total = 0;
  for (const auto& [name, store] : templateDataManagerMap_) {
    total += store->GetTotalDataMemory();
  }
  return total;
}

}  // namespace client
