// How the update engine's pack routines tell the update screen what they are doing. The flow
// driver hands the engine its screen; without one the routines report nothing.
#pragma once

#include <cstdint>
#include <string>

namespace client {

class PatcherScreen {
 public:
  virtual ~PatcherScreen() = default;
  virtual void SetPackageNum(int current, int total) = 0;
  virtual void SetDownloadInfo_TextUpate(const std::string& text) = 0;
  virtual void SetFileDownloadInfo(std::int64_t finishedSize, std::int64_t totalSize, float fKBS) = 0;
  virtual void SetCheckExistingText(const std::string& text) = 0;
  virtual void SetInstallInfo(const std::string& text) = 0;
  virtual void SetInstallPercent(float percent) = 0;
  virtual void SetInstallProgress(int current, int total) = 0;
};

}  // namespace client
