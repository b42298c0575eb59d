/*
 * Forwards messages to the engine's log; the cast relies on both enums sharing numeric values.
 */
#include "EngineLogOutput.h"

#include "engine/Log.h"

namespace client {

void EngineLogOutput::Write(EngineLogKind kind, std::string_view message) {
  engine::Log::Write(static_cast<engine::LogType>(kind), message);
}

}  // namespace client
