// How the placeholders of the subsystems that have not landed answer. Their defaults are what the
// desktop build does (an update with nothing to do succeeds, a missing video ends at once); the start-up tests change them.
#pragma once

#include <deque>

namespace client {

struct PlaceholderSettings {
  // Update flow placeholder: false fails the update routine without running the update engine.
  bool updateSucceeds = true;

  static PlaceholderSettings& Current();
  static void Reset() { Current() = PlaceholderSettings{}; }
};

}  // namespace client
