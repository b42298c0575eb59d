#include "core/GameClock.h"

#include <utility>

namespace client {

namespace {
GameClock::Source& CurrentSource() {
  static GameClock::Source source;
  return source;
}
}  // namespace

double GameClock::Now() {
  const GameClock::Source& source = CurrentSource();
  return source ? source() : 0.0;
}

void GameClock::SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace client
