/*
 * Filters messages by one process-wide level and passes the admitted ones to EngineLogOutput. The
 * Lua error methods build a prefixed text and send it through LogError, so they end up on the same
 * path as other errors.
 */
#include "core/NiloDebuger.h"

#include <atomic>

#include "EngineLogOutput.h"

namespace client {

namespace {
// The level guards no other data, so relaxed loads and stores are enough between threads.
std::atomic<LogLevel> g_gameLogLevel{LogLevel::None};
}  // namespace

LogLevel NiloDebuger::GameLogLevel() { return g_gameLogLevel.load(std::memory_order_relaxed); }

void NiloDebuger::SetGameLogLevel(LogLevel level) { g_gameLogLevel.store(level, std::memory_order_relaxed); }

void NiloDebuger::Log(std::string_view message) {
  if (Admits(LogLevel::Log)) {
    EngineLogOutput::Write(EngineLogKind::Log, message);
  }
}

// Warnings are dropped whatever the level.
void NiloDebuger::LogWarning(std::string_view /*message*/) {}

void NiloDebuger::LogError(std::string_view message) {
  if (Admits(LogLevel::Error)) {
    EngineLogOutput::Write(EngineLogKind::Error, message);
  }
}

void NiloDebuger::LogLuaError(std::string_view text) {
  // Tested before formatting, so a rejected error costs no string work. LogError tests again, and
  // a level changed in between can still drop the message.
  if (!Admits(LogLevel::Error)) {
    return;
  }
  if (text.empty()) {
    LogError("LuaScriptException: Unknown Lua Error!");
  } else {
    LogError(NiloText::FormatLocal("LuaScriptException: {0}", text));
  }
}

void NiloDebuger::LogLuaError(std::string_view text, std::string_view traceback) {
  if (!Admits(LogLevel::Error)) {
    return;
  }
  if (text.empty()) {
    LogError(NiloText::FormatLocal("LuaScriptException: Unknown Lua Error!\n{0}", traceback));
  } else {
    LogError(NiloText::FormatLocal("LuaScriptException: {0}\n{1}", text, traceback));
  }
}

void NiloDebuger::DrawLine(const glm::vec3&, const glm::vec3&, const glm::vec4&) {
  // The headless engine draws no debug lines.
}

}  // namespace client
