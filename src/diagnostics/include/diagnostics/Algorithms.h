// Small text forms the developers' memory tools show: a byte count as the capacity text the log
// views and the Lua memory functions print.
#pragma once

#include <cstdint>
#include <string>

namespace client {

// The capacity units, powers of 1024 in this order.
enum class CapacityShift : int { B = 0, K = 1, M = 2, G = 3, T = 4, P = 5, E = 6 };

class Algorithms {
 public:
  // Every non-zero part, largest unit first, each after one blank: 1536 is " 1K 512B", 0 the
  // empty text. The value is handled as signed, so a negative count keeps its sign on each part
  // (the scripts compare the texts, so the form stays as it always was).
  static std::string Uint64ToCapacityFormat(std::int64_t value);
};

}  // namespace client
