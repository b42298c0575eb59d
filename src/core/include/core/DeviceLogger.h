// The start-up trace "DeviceLog.txt" in the persistent-data directory: written from the first
// frame on, whatever the log level, one "[time of day]\ttext" line per call. Each run starts a
// new trace. Any thread may write; lines never interleave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/LineFileBudget.h"
#include "core/NiloText.h"

namespace client {

class DeviceLogger {
 public:
  // The run's trace below the persistent-data directory, made (and the old trace deleted) on
  // first use.
  static DeviceLogger& Instance();

  // Far more than any run's start-up trace; a trace that reaches it ends with one line saying so.
  static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{16} << 20;

  // A trace at `file`, at most `maxBytes` long; deletes what is there.
  explicit DeviceLogger(std::filesystem::path file, std::uintmax_t maxBytes = MaxFileBytes);

  void WriteLog(std::string_view message) const;
  template <class... Args>
  void WriteLogFormat(std::string_view format, const Args&... args) const {
    WriteLog(NiloText::FormatLocal(format, args...));
  }

  const std::filesystem::path& strPath() const { return path_; }

  // The directory the first Instance() uses in place of the engine's persistent-data
  // directory (the current directory when neither is known).
  static void SetPersistentDataDirectory(std::filesystem::path directory);

 private:
  const std::filesystem::path path_;
  // Guarded by the trace's lock; WriteLog is const for its callers.
  mutable LineFileBudget budget_;
};

}  // namespace client
