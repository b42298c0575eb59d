// The registry of raw template stores by kind name: a store is made and loaded the first time a
// script asks for its kind, from its one file or the file list the scripts registered for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "templates/BaseDataManager.h"

namespace client {

class TemplateDataManagerCollection {
 public:
  // The process-wide registry the game uses.
  static TemplateDataManagerCollection& Instance();

  // The store of a kind (exact name), made and loaded on first use. Throws DataException when a
  // file of the kind holds a tid twice; nothing is registered then, and the failure is kept: later
  // calls throw the same error without reading the files again, until ClearAll.
  BaseDataManager& GetTemplateDataManager(const std::string& name);
  bool HasTemplateDataManager(const std::string& name) const;
  // The error a kind failed with, or null. Callers that log a failure check it first, so a kind
  // looked up at every frame is logged once rather than at every look-up.
  const std::string* FailureOf(const std::string& name) const;

  // Registers the files of a split kind; the first registration of a name wins.
  void AddSpecialTemplateDataPath(const std::string& name, std::vector<std::string> files);
  // Appends a kind to the preload list unless it is listed already.
  void AddPreloadTemplateDataPath(const std::string& name);
  const std::vector<std::string>& PrelaodDataPaths() const { return preloadDataPaths_; }

  // Empties every store and forgets them all and every failure, so each kind is read again on
  // its next request.
  void ClearAll();
  // The bytes held by all stores.
  std::size_t GetTotalMemory() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<BaseDataManager>> templateDataManagerMap_;
  std::unordered_map<std::string, std::vector<std::string>> specialDataPathsMap_;
  std::unordered_map<std::string, std::string> failedKinds_;
  std::vector<std::string> preloadDataPaths_;
};

}  // namespace client
