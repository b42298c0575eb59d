/*
 * Spells a byte count as its non-zero base-1024 parts, largest first: 1536 gives " 1K 512B", 0 an
 * empty string.
 */
#include "diagnostics/Algorithms.h"

namespace client {

std::string Algorithms::Uint64ToCapacityFormat(std::int64_t value) {
  static constexpr char kUnits[] = {'B', 'K', 'M', 'G', 'T', 'P', 'E'};
  std::string text;
  for (const char unit : kUnits) {
    const std::int64_t part = value % 1024;
    value /= 1024;
    if (part != 0) text = " " + std::to_string(part) + unit + text;
  }
  return text;
}

}  // namespace client
