/*
 * Loads the registry's preload list one kind per call, so the work is spread over many steps.
 * Start empties the registry and loads the first kind at once; each Step then loads the next. A
 * failed load or a list whose length changed is logged and ends the run.
 */
#include "templates/TemplatePreloadRoutine.h"

#include <exception>

#include "TemplateLog.h"
#include "core/DataException.h"

namespace client {

TemplatePreloadRoutine& TemplatePreloadRoutine::Shared() {
  static TemplatePreloadRoutine routine(TemplateDataManagerCollection::Instance());
  return routine;
}

void TemplatePreloadRoutine::Start() {
  collection_.ClearAll();
  running_ = true;
  next_ = 0;
  listSize_ = collection_.PrelaodDataPaths().size();
  LoadNext();
}

void TemplatePreloadRoutine::Step() {
  if (running_) {
    LoadNext();
  }
}

void TemplatePreloadRoutine::LoadNext() {
  const auto& names = collection_.PrelaodDataPaths();
  if (names.size() != listSize_) {
    running_ = false;
    TemplateLog::Error("PrelaodGameDatas: the preload list changed while it was being loaded");
    return;
  }
  // The end is noticed one call late: with three names, Start and two Steps load them, and the
  // third Step clears running_.
  if (next_ >= names.size()) {
    running_ = false;
    return;
  }
  const std::string name = names[next_++];
  try {
    collection_.GetTemplateDataManager(name);
  } catch (const DataException& error) {
    running_ = false;
    TemplateLog::Error(error.DataMessage);
  } catch (const std::exception& error) {
    running_ = false;
    TemplateLog::Error(error.what());
  }
}

}  // namespace client
