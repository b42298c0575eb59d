// Where the data check reads and writes: the development tree's "GameRes" and the report folder
// "CheckResult_GameData", both two levels above the application data folder.
#pragma once

#include <filesystem>

namespace client {

class DataCheckPaths {
 public:
  static void SetDataPath(std::filesystem::path dataPath);
  static const std::filesystem::path& DataPath();
  // "<data>/../../GameRes/", normalised, ending in a separator.
  static std::filesystem::path GameResPath();
  static std::filesystem::path ReportFolder();
};

}  // namespace client
