/*
 * Reads game time from the installed source if there is one, otherwise from the current engine,
 * and gives 0.0 with neither. Setting an empty source goes back to the engine.
 */
#include "core/GameClock.h"

#include <utility>

#include "engine/Engine.h"

namespace client {

namespace {
GameClock::Source& CurrentSource() {
  static GameClock::Source source;
  return source;
}
}  // namespace

double GameClock::Now() {
  const GameClock::Source& source = CurrentSource();
  if (source) {
    return source();
  }
  const engine::Engine* const current = engine::Engine::Current();
  return current != nullptr ? current->GetTime().GameTimeExact() : 0.0;
}

void GameClock::SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace client
