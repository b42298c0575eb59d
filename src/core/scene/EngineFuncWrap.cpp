/*
 * Counts calls per key in one shared map and writes the totals to a text file on request. The
 * debug command, whatever its text, triggers the report: CreateFile opens it with a header line,
 * one line per key follows in key order, and DestroyFile adds a closing line. Dispose ends an open
 * report and empties the counts.
 */
#include "core/scene/EngineFuncWrap.h"

#include <system_error>

namespace client {

EngineFuncWrap& EngineFuncWrap::Instance() {
  static EngineFuncWrap instance;
  return instance;
}

std::map<std::string, int, std::less<>>& EngineFuncWrap::Counts() {
  static std::map<std::string, int, std::less<>> counts;
  return counts;
}

void EngineFuncWrap::AddStatisticsCount(std::string_view key) {
  auto& counts = Counts();
  // The transparent comparator looks up the view directly; a string is built only for a new key.
  const auto found = counts.find(key);
  if (found == counts.end()) {
    counts.emplace(std::string(key), 1);
  } else {
    ++found->second;
  }
}

int EngineFuncWrap::GetStatisticsCount(std::string_view key) {
  const auto& counts = Counts();
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

void EngineFuncWrap::OnDebugCmd(std::string_view command) {
  (void)command;
  WriteDownStatisticsInfoFile();
}

void EngineFuncWrap::WriteDownStatisticsInfoFile() {
  if (!CreateFile(reportFolder_ / "StatisticsInfo.txt")) return;
  for (const auto& [key, count] : Counts()) LogWriteLine(key + " Call Times = " + std::to_string(count));
  DestroyFile();
}

bool EngineFuncWrap::CreateFile(const std::filesystem::path& name) {
  // Opening a stream that is already open fails, so an earlier report is closed first.
  DestroyFile();
  std::error_code error;
  std::filesystem::remove(name, error);
  if (name.has_parent_path()) std::filesystem::create_directories(name.parent_path(), error);
  file_.open(name, std::ios::out | std::ios::trunc);
  if (!file_.is_open()) return false;
  LogWriteLine("StatisticsInfo Created!");
  return file_.good();
}

void EngineFuncWrap::LogWriteLine(std::string_view text) {
  if (!file_.is_open()) return;
  file_ << text << '\n';
  file_.flush();
}

void EngineFuncWrap::DestroyFile() {
  if (!file_.is_open()) return;
  LogWriteLine("UpdateLog Destroyed!");
  file_.close();
}

void EngineFuncWrap::Dispose() {
  DestroyFile();
  Counts().clear();
}

}  // namespace client
