// What the update screen shows of an update run: progress, byte counts, the two versions, the
// status line, and whether the game may start. The update engine writes the one record; the flow
// driver copies it to the screen after every step. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace client {

enum class UPDATE_PROGRESS : int { File = 0, Total = 1 };
enum class UPDATE_VERSION : int { Local = 0, Server = 1 };

class CUpdateInfo {
 public:
  float curUpdateProgress = 0;
  float totalUpdateProgress = 0;
  std::int64_t curUpdateFileSize = 0;
  std::int64_t totalUpdateFileSize = 0;
  std::string curVersion;     // four-part text
  std::string serverVersion;  // four-part text
  std::string strUpdateInfo;
  bool bCanPlay = false;
};

}  // namespace client
