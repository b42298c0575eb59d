// The game log "Logs/gamelog.txt" in the document directory: it listens to the engine's log, so
// everything that reaches the engine log (from NiloDebuger or the engine itself) is filtered by the
// write level and appended with the date and time, one entry per message, the file opened and
// closed for every entry, up to MaxFileBytes a run. It is recreated at every start. A small cache of recent entries feeds
// the on-screen debug panel. Messages may come from any thread; entries never interleave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/EngineLogKind.h"
#include "core/LogLevel.h"

namespace engine {
class SceneObject;
}

namespace client {

struct CLogFileSettings {
  // Where "Logs/" is made (the document directory).
  std::filesystem::path documentDirectory;
  // The start-up component's switch: with it off only the opening entry is written.
  bool isToWriteLogFile = true;
  // The level of the game log file (the start-up component's write level).
  LogLevel writeLogLevel = LogLevel::Warning;
  // The game tuning switch of the debug cache.
  bool enableLogCache4Debug = false;
  // The most bytes the file takes in one run (CLogFile::MaxFileBytes unless a test asks for less).
  std::uintmax_t maxFileBytes = 0;
  // The opening entry's two descriptions (CLogExtension).
  std::string deviceInfo;
  std::string applicationInfo;
};

class CLogFile {
 public:
  static constexpr int MaxCacheCount = 20;
  static constexpr std::size_t MaxCachedCharacters = 512;
  // A day of play writes a few MiB; a flood of failing messages stops here, with one entry that
  // says so, and the rest of the run's entries are dropped until the next start recreates the file.
  static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} << 20;

  // Once per start: joins the engine log, recreates the file and writes the opening entry.
  // A failure to recreate the file is written to the device log; start-up goes on.
  static void Init(const CLogFileSettings& settings);
  // Leaves the engine log (at quit, and between tests).
  static void Release();

  static void SetWriteLogLevel(LogLevel level);
  static void SetIsToWriteLogFile(bool on);

  // The engine log handler: writes and caches one message.
  static void LogCallback(std::string_view condition, std::string_view stackTrace, EngineLogKind kind);

  // The cached entries of one selection joined oldest first: 1 all, 2 log entries, 3 warnings,
  // 4 errors and exceptions; any other value none. Empty when the cache is off or empty.
  static std::string GetGameLogs4Debug(int kind);
  // The debug panel's log page: the selection's text into the text component of `textObject`, and
  // the rectangle of `contentView` made as tall as the text's preferred height + 5 (its width
  // kept). A missing or empty cache changes nothing; a selection without entries shows no text.
  static void ShowGameLogs4Debug(int kind, engine::SceneObject* textObject, engine::SceneObject* contentView);

  static std::filesystem::path FilePath();
  static std::filesystem::path ErrorFlagFile();

  // True when a message of `kind` passes the write level.
  static bool IsIncluded(LogLevel level, EngineLogKind kind);
};

}  // namespace client
