#include "update/UpdateLog.h"

#include <chrono>
#include <ctime>

#include "core/NiloText.h"
#include "update/FileOperate.h"

namespace client {
namespace {

UpdateLog::LocalTime WallClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(ms)};
}

// The general date-and-time form of the desktop culture: "3/7/2026 9:05:02 AM".
std::string GeneralDateTime(const UpdateLog::LocalTime& t) {
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return NiloText::FormatLocal("{0}/{1}/{2} {3}:{4:D2}:{5:D2} {6}", t.month, t.day, t.year, hour12, t.minute, t.second,
                               t.hour < 12 ? "AM" : "PM");
}

}  // namespace

UpdateLog::UpdateLog(Clock clock) : clock_(clock ? std::move(clock) : Clock(WallClock)) {}

std::string UpdateLog::FormatLine(const LocalTime& t, const std::string& logMsg) {
  return NiloText::FormatLocal("{0}/{1} {2}:{3}:{4}-{5}: {6}", t.month, t.day, t.hour, t.minute, t.second,
                               t.millisecond, logMsg);
}

bool UpdateLog::CreateLog(const std::string& filename) {
  if (FileOperate::IsFileExist(filename)) FileOperate::DeleteFile(filename);
  logWriter.reset();
  FileOperate::MakeDir(filename);
  logWriter = FileOperate::CreateTextFile(filename);
  if (!logWriter) return false;
  LogWriteLine("UpdateLog Created! " + GeneralDateTime(clock_()));
  return IsValid();
}

void UpdateLog::LogWriteLine(const std::string& logMsg) {
  if (!logWriter) return;
  *logWriter << FormatLine(clock_(), logMsg) << '\n';
  logWriter->flush();
}

void UpdateLog::DestroyLog() {
  LogWriteLine("UpdateLog Destroyed!");
  logWriter.reset();
}

}  // namespace client
