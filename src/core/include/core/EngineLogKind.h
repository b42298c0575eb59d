// The kinds of message of the engine's log, in the engine's own numbering: the game log file
// and its debug cache sort entries by them.
#pragma once

#include <cstdint>

namespace client {

enum class EngineLogKind : std::int32_t {
  Error = 0,
  Assert = 1,
  Warning = 2,
  Log = 3,
  Exception = 4,
};

}  // namespace client
