// The update texts of the user's language: status lines, box texts and captions, button captions
// and start-up's SDK error boxes, read from the packaged "UpdateStringConfig<lang>" text. Each
// root child's tag is a key and its "text" attribute the text. A key the resource leaves out has
// no text, and every user shows it as empty.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace client {

// The texts that can be looked up by number. 19 and 20 are numbered in this order although their
// keys are declared the other way round.
enum class UPDATE_STATE : int {
  UpdateState_None = 0,
  UpdateState_Success,
  UpdateState_UpdateVersionFileErr,
  UpdateState_OpenPackFileErr,
  UpdateState_DiskSpaceFullErr,
  UpdateState_GetLocalVersionErr,
  UpdateState_GetNewVersionErr,
  UpdateState_NetworkErr,
  UpdateState_NetConnectionErr,
  UpdateState_NetUnstable,
  UpdateState_DownloadCheck,
  UpdateState_LocalVersionTooOldErr,
  UpdateState_ServerMaintananceErr,
  UpdateState_AutoUpdateErr,
  UpdateState_UnknownErr,
  UpdateState_DownloadingErrAutoRetry,
  UpdateStatus_Start,
  UpdateStatus_TryGetLocalVersion,
  UpdateStatus_TryCheckFreeSpace,
  UpdateStatus_TryDNSResolving,
  UpdateStatus_TryGetNewVersion,
  UpdateStatus_SuccessGetVersions,
  UpdateStatus_BeginUpdate,
  UpdateStatus_LastWritePackErr,
  UpdateStatus_Downloading,
  UpdateStatus_WritingPack,
  UpdateStatus_WritingOBB,
  UpdateStatus_DownloadingServerList,
  UpdateStatus_CheckingExistPack,
  UpdateStatus_PrepareWritingPack,
  UpdateString_CurrentVersion,
  UpdateString_ServerVersion,
  UpdateString_Yes,
  UpdateString_No,
  UpdateString_Ok,
  UpdateString_Cancel,
  UpdateString_HasErrorNotWifi,
  UpdateString_HasErrorRetry,
  UpdateString_HasError,
  UpdateString_HasFatalErrorNeedReinstall,
  UpdateString_HasFatalErrorNeedCleanUp,
  UpdateString_HasFatalError,
  UpdateString_TextUpdate,
  UpdateString_FileSize,
  UpdateString_DownloadSpeed,
  UpdateString_WifiTips,
  UpdateString_VideoTitle,
  UpdateString_PictureTitle,
  UpdateString_QuitGame,
};

class UpdateStringConfigParams {
 public:
  struct Key {
    std::string_view name;   // the resource tag; empty for the field of UpdateState_None
    int state;               // its UPDATE_STATE number, -1 for texts read by key only
    std::string_view english;
  };
  // The fields in declaration order, UpdateState_None first.
  static constexpr std::size_t kFieldCount = 59;
  static const std::array<Key, kFieldCount>& Keys();

  // Every field to its English text (UpdateState_None to the empty text).
  void DefaultValue();
  // False (logged to the device log as "Exception ...") for a malformed resource; the texts read
  // before the error stay.
  bool ParseFromXmlString(std::string_view content);

  // The field of the key, nullopt when it holds no text or the key is unknown.
  const std::optional<std::string>& Field(std::string_view key) const;
  const std::optional<std::string>& Field(UPDATE_STATE state) const;
  // The text of the key, "" when it has none.
  std::string Get(std::string_view key) const { return Field(key).value_or(std::string()); }

 private:
  std::array<std::optional<std::string>, kFieldCount> fields_;
};

}  // namespace client
