// Where the log facade's messages enter the engine's log.
#pragma once

#include <string_view>

#include "core/EngineLogKind.h"

namespace client {

class EngineLogOutput {
 public:
  static void Write(EngineLogKind kind, std::string_view message);
};

}  // namespace client
