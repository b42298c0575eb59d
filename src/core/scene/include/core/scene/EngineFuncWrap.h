// Call counts by key, for finding hot engine calls during development: the debug command "count"
// writes them to "StatisticsInfo.txt" (relative to the working directory unless a report folder
// is set), one "<key> Call Times = <count>" line per key in key order.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace client {

class EngineFuncWrap {
 public:
  static EngineFuncWrap& Instance();

  static void AddStatisticsCount(std::string_view key);
  static int GetStatisticsCount(std::string_view key);

  // Writes the report, whatever the command says.
  void OnDebugCmd(std::string_view command);
  void WriteDownStatisticsInfoFile();
  // Replaces the file (making its folders) and writes its first line; false, with no file open,
  // when it cannot be written.
  bool CreateFile(const std::filesystem::path& name);
  void LogWriteLine(std::string_view text);
  void DestroyFile();
  bool IsFileOpen() const { return file_.is_open(); }
  // Closes the file and forgets every count.
  void Dispose();

  // Where the report goes; empty means the working directory.
  void SetReportFolder(std::filesystem::path folder) { reportFolder_ = std::move(folder); }

 private:
  static std::map<std::string, int, std::less<>>& Counts();

  std::ofstream file_;
  std::filesystem::path reportFolder_;
};

}  // namespace client
