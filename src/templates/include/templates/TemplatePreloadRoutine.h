// The start-up component's preload of the kinds the scripts listed: it drops every raw store and
// then loads one listed kind per frame, the first in the frame it starts, so a long list never
// stalls one frame. The frame loop steps it once per frame.
#pragma once

#include <cstddef>

#include "templates/TemplateDataManagerCollection.h"

namespace client {

class TemplatePreloadRoutine {
 public:
  explicit TemplatePreloadRoutine(TemplateDataManagerCollection& collection)
      : collection_(collection) {}

  // The routine the game's PreloadGameData starts and the frame loop steps.
  static TemplatePreloadRoutine& Shared();

  // Empties and forgets every store, then loads the first listed kind at once. Starting again
  // while running starts over.
  void Start();
  // One frame: loads the next listed kind, or ends the frame after the last one was loaded.
  // Does nothing when not running.
  void Step();
  bool IsRunning() const { return running_; }

 private:
  // Loads kind `next_`; a failed load or a changed list ends the routine with a logged error.
  void LoadNext();

  TemplateDataManagerCollection& collection_;
  bool running_ = false;
  std::size_t next_ = 0;
  std::size_t listSize_ = 0;
};

}  // namespace client
