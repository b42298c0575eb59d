// The log facade every part of the client calls. Messages go into the engine's log (which the
// game log file listens to) when the process-wide level `GameLogLevel` admits them. Callable from
// any thread: formatting uses the caller's own buffer, never the shared main-thread builders.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/LogLevel.h"
#include "core/NiloText.h"

namespace client {

class NiloDebuger {
 public:
  static LogLevel GameLogLevel();
  static void SetGameLogLevel(LogLevel level);

  // Information messages: written at `Log` and above.
  static void Log(std::string_view message);
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if (Admits(LogLevel::Log)) {
      Log(NiloText::FormatLocal(format, args...));
    }
  }

  // Warnings are dropped at every level: the client reports through them what a player's log
  // has no use for (parse slips, failed optional reads, connection chatter, debug dumps), and
  // a long session would otherwise fill the game log with them. Engine warnings are not
  // affected: they reach the engine's log directly.
  static void LogWarning(std::string_view message);
  template <class... Args>
  static void LogWarningFormat(std::string_view /*format*/, const Args&... /*args*/) {}

  // Errors: written at `Error` and above.
  static void LogError(std::string_view message);
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    if (Admits(LogLevel::Error)) {
      LogError(NiloText::FormatLocal(format, args...));
    }
  }

  // "LuaScriptException: {0}" (and the traceback on its own line), as an error.
  static void LogLuaError(std::string_view text);
  static void LogLuaError(std::string_view text, std::string_view traceback);

  // The engine's debug line drawing; nothing shows in the headless engine.
  static void DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);

  static bool Admits(LogLevel required) { return LevelAdmits(GameLogLevel(), required); }
};

}  // namespace client
