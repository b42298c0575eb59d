// How the update engine and the flow driver write the update screen's record and look up the
// update texts by number. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/CUpdateInfo.h"
#include "update/TorvenVer.h"
#include "update/UpdateStringConfigParams.h"

namespace client {

class UpdateInfoUtil {
 public:
  // Download status lines are written only while this is set.
  static inline bool bShowProgress = false;
  // The "preparing to write" status line is written only while this is set.
  static inline bool bShowWritingPack = false;

  // Where the current update texts live: start-up owns them and releases them after the update.
  // The source answers null when there are none.
  static void SetStringSource(std::function<const UpdateStringConfigParams*()> source);

  // "" for UpdateState_None, a number outside 1..48 and when there are no texts; nullopt when the
  // key's field holds no text.
  static std::optional<std::string> GetStateString(UPDATE_STATE state);
  // The text of a key that has no number; "" when there is none.
  static std::string GetKeyString(std::string_view key);
  static void SetStatus(const std::string& strMsg);
  static void SetStateString(UPDATE_STATE state);
  static void SetDownStatusString(float progress);
  static void SetPrepareWritingPack();
  static CUpdateInfo& GetUpdateInfo();
  static void AddDownloadedSize(std::int64_t lsize);
  static void SetDownloadTotalSize(std::int64_t lsize);
  static void SetVersion(UPDATE_VERSION which, const TORVEN_VER& version);
  static void SetProgress(UPDATE_PROGRESS which, float progress);
  static void SetCanPlay(bool bCanPlay);
};

}  // namespace client
