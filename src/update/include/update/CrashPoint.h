// Named points of the first-run copy, the downloads and the installs where test builds and
// developers' runs (the client's --crash-at) stop the process dead, to show that a kill there
// still leaves a game that starts on one whole version. Nothing is installed in the shipped client.
#pragma once

#include <cstdint>

namespace client {

struct CrashPoint {
  // `where` names the point; `bytes` is how much of the file a "download" point has written so
  // far (0 at the other points).
  static inline void (*ForTest)(const char* where, std::int64_t bytes) = nullptr;
  static void Reach(const char* where, std::int64_t bytes = 0) {
    if (ForTest != nullptr) ForTest(where, bytes);
  }
};

}  // namespace client
