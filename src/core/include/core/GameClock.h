// The game time the timer lists run on: seconds of game time at the start of the current frame,
// following the time scale and pausing with it. Read from the engine's frame driver; a test or a
// tool may give its own source instead.
#pragma once

#include <functional>

namespace client {

class GameClock {
 public:
  using Source = std::function<double()>;

  static double Now();
  // Replaces where the time comes from; an empty source goes back to the engine's game time.
  static void SetSource(Source source);
};

}  // namespace client
