// The update log, "Logs/update.log" below the document directory: one update run's settings,
// steps, failures and result codes, one "month/day hour:minute:second-millisecond: message" line
// each, written through at once. Every run starts the file afresh. Main thread only.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace client {

class UpdateLog {
 public:
  struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  };
  using Clock = std::function<LocalTime()>;

  // The local wall clock, or the given one (tests fix the time).
  explicit UpdateLog(Clock clock = {});

  // Deletes the previous run's file, then creates a new one and writes its first line. False
  // (and no log: later lines are dropped) when the file cannot be made.
  bool CreateLog(const std::string& filename);
  void LogWriteLine(const std::string& logMsg);
  // Writes the closing line and closes the file; a second call does nothing.
  void DestroyLog();
  bool IsValid() const { return logWriter != nullptr; }

  static std::string FormatLine(const LocalTime& t, const std::string& logMsg);

 private:
  Clock clock_;
  std::unique_ptr<std::ofstream> logWriter;
};

}  // namespace client
