/*
 * Keeps one process-wide data path and derives sibling folders from it, so SetDataPath has to run
 * before the other getters give useful results.
 */
#include "datacheck/DataCheckPaths.h"

namespace client {

namespace {

std::filesystem::path& Stored() {
  static std::filesystem::path path;
  return path;
}

std::filesystem::path Beside(const char* folder) {
  // Purely textual: /t/Client/Data with "GameRes" gives /t/GameRes/, and the empty last part keeps
  // the closing slash.
  return (Stored() / ".." / ".." / folder / "").lexically_normal();
}

}  // namespace

void DataCheckPaths::SetDataPath(std::filesystem::path dataPath) { Stored() = std::move(dataPath); }
const std::filesystem::path& DataCheckPaths::DataPath() { return Stored(); }
std::filesystem::path DataCheckPaths::GameResPath() { return Beside("GameRes"); }
std::filesystem::path DataCheckPaths::ReportFolder() { return Beside("CheckResult_GameData"); }

}  // namespace client
