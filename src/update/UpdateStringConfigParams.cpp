#include "update/UpdateStringConfigParams.h"

#include <pugixml.hpp>

#include <unordered_map>

#include "core/DeviceLogger.h"

namespace client {
namespace {

using Key = UpdateStringConfigParams::Key;

constexpr std::array<Key, UpdateStringConfigParams::kFieldCount> kKeys{{
    {"", 0, ""},
    {"UpdateState_Success", 1, "Starting Game, Please Wait..."},
    {"UpdateState_UpdateVersionFileErr", 2, "Update Version File Error"},
    {"UpdateState_OpenPackFileErr", 3, "Open Pack File Error"},
    {"UpdateState_DiskSpaceFullErr", 4, "Disk Space Not Enough"},
    {"UpdateState_GetLocalVersionErr", 5, "Get Local Version Error"},
    {"UpdateState_GetNewVersionErr", 6, "Can Not Get Server Version. Please Check Network Connection"},
    {"UpdateState_NetworkErr", 7, "Network Error"},
    {"UpdateState_NetConnectionErr", 8, "Network Connection Error"},
    {"UpdateState_NetUnstable", 9, "Network Downloading is Unstable, Please Try Later..."},
    {"UpdateState_DownloadCheck", 10, "Need Updating, estimated download size is "},
    {"UpdateState_LocalVersionTooOldErr", 11, "Local Version Too Old"},
    {"UpdateState_ServerMaintananceErr", 12, "Can Not Update to Server Version"},
    {"UpdateState_AutoUpdateErr", 13, "Auto Update Error"},
    {"UpdateState_UnknownErr", 14, "Unknown Error"},
    {"UpdateState_DownloadingErrAutoRetry", 15, "Downloading Error, AutoRetry Later..."},
    {"UpdateStatus_Start", 16, "Update Start..."},
    {"UpdateStatus_TryGetLocalVersion", 17, "Getting Local Version..."},
    {"UpdateStatus_TryCheckFreeSpace", 18, "Checking Free Space..."},
    {"UpdateStatus_TryGetNewVersion", 20, "Getting Server Version..."},
    {"UpdateStatus_TryDNSResolving", 19, "DNS Resolving..."},
    {"UpdateStatus_SuccessGetVersions", 21, "Get Versions Success"},
    {"UpdateStatus_BeginUpdate", 22, "Begin Update..."},
    {"UpdateStatus_LastWritePackErr", 23, "Writing Pack Err Last Time. Please Restart Application to Update"},
    {"UpdateStatus_Downloading", 24, "Downloading"},
    {"UpdateStatus_WritingPack", 25, "Writing Pack"},
    {"UpdateStatus_WritingOBB", 26, "Writing Pack"},
    {"UpdateStatus_DownloadingServerList", 27, "Downloading ServerList"},
    {"UpdateStatus_CheckingExistPack", 28, "Checking Exist Pack, Please Wait..."},
    {"UpdateStatus_PrepareWritingPack", 29, "Preparing Writing Pack, Please Wait..."},
    {"UpdateString_CurrentVersion", 30, "Current Version"},
    {"UpdateString_ServerVersion", 31, "Server Version"},
    {"UpdateString_Yes", 32, "Yes"},
    {"UpdateString_No", 33, "No"},
    {"UpdateString_Ok", 34, "Ok"},
    {"UpdateString_Cancel", 35, "Cancel"},
    {"UpdateString_HasErrorNotWifi", 36, "No Wifi Network, Continue Downloading?"},
    {"UpdateString_HasErrorRetry", 37, "Has Error, Retry?"},
    {"UpdateString_HasError", 38, "Has Error"},
    {"UpdateString_HasFatalErrorNeedReinstall", 39, "Has Fatal Error, App Needs Reinstall!"},
    {"UpdateString_HasFatalErrorNeedCleanUp", 40, "Has Fatal Error, Update Needs Cleaning Up!"},
    {"UpdateString_HasFatalError", 41, "Has Fatal Error"},
    {"UpdateString_PrepareForFirstTimeUse", -1, "Prepare For The First Time Use..."},
    {"UpdateString_EnsureEnoughSpaceMB", -1, "Please Ensure Device Has Enough Storage Space"},
    {"UpdateString_TextUpdate", 42, "Updating\xEF\xBC\x8C" "Do not close..."},
    {"UpdateString_FileSize", 43, "File Size:"},
    {"UpdateString_DownloadSpeed", 44, "Download Speed:"},
    // The field is UpdateString_WifiTips, the resource's tag UpdateStatus_WifiTips.
    {"UpdateStatus_WifiTips", 45, "Download In WIFI Environment Recommended"},
    {"UpdateString_VideoTitle", 46, "Video"},
    {"UpdateString_PictureTitle", 47, "Guide"},
    {"UpdateString_QuitGame", 48, "Want to quit game?"},
    {"SystemRequire_Memory", -1, "System memory is less than {0} MB. Game may not work properly\xEF\xBC\x8C" "Continue?"},
    {"SystemRequire_Space", -1, "System free storage is less than {0} MB. Game may not work properly"},
    {"PlatformSDKString_InitFailedTitle", -1, "Error"},
    {"PlatformSDKString_ErrorCode", -1, "(ErrorCode\xEF\xBC\x9A{0})"},
    {"PlatformSDKString_UnknownErr", -1, "Platform Unknown Error."},
    {"PlatformSDKString_NetworkFailure", -1, "Network unstable, Please check the network status before trying again."},
    {"PlatformSDKString_ServerTimeout", -1, "Response timeout, Please try again."},
    {"PlatformSDKString_InitializationFailed", -1, "Initialization failed, Please close the app and restart."},
}};

const std::unordered_map<std::string_view, std::size_t>& KeyMap() {
  static const std::unordered_map<std::string_view, std::size_t> map = [] {
    std::unordered_map<std::string_view, std::size_t> m;
    m.reserve(kKeys.size());
    for (std::size_t i = 1; i < kKeys.size(); ++i) m.emplace(kKeys[i].name, i);
    return m;
  }();
  return map;
}

const std::array<std::size_t, 49>& StateFields() {
  static const std::array<std::size_t, 49> fields = [] {
    std::array<std::size_t, 49> f{};
    for (std::size_t i = 0; i < kKeys.size(); ++i)
      if (kKeys[i].state >= 0) f[static_cast<std::size_t>(kKeys[i].state)] = i;
    return f;
  }();
  return fields;
}

std::string NewlinesFromEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

const std::optional<std::string> kNoText;

}  // namespace

const std::array<Key, UpdateStringConfigParams::kFieldCount>& UpdateStringConfigParams::Keys() { return kKeys; }

void UpdateStringConfigParams::DefaultValue() {
  for (std::size_t i = 0; i < kKeys.size(); ++i) fields_[i] = std::string(kKeys[i].english);
}

bool UpdateStringConfigParams::ParseFromXmlString(std::string_view content) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(content.data(), content.size());
  const pugi::xml_node root = document.document_element();
  if (!result || root.empty()) {
    DeviceLogger::Instance().WriteLogFormat("Exception {0}", result ? "no root element" : result.description());
    return false;
  }
  const auto& keys = KeyMap();
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const auto found = keys.find(child.name());
    if (found == keys.end()) continue;
    const pugi::xml_attribute text = child.attribute("text");
    std::optional<std::string>& field = fields_[found->second];
    if (text.empty()) {
      field.reset();
    } else if (kKeys[found->second].state == static_cast<int>(UPDATE_STATE::UpdateState_DownloadCheck)) {
      field = NewlinesFromEscapes(text.value());
    } else {
      field = std::string(text.value());
    }
  }
  return true;
}

const std::optional<std::string>& UpdateStringConfigParams::Field(std::string_view key) const {
  const auto& keys = KeyMap();
  const auto found = keys.find(key);
  return found == keys.end() ? kNoText : fields_[found->second];
}

const std::optional<std::string>& UpdateStringConfigParams::Field(UPDATE_STATE state) const {
  const int n = static_cast<int>(state);
  if (n <= 0 || n > 48) return kNoText;
  return fields_[StateFields()[static_cast<std::size_t>(n)]];
}

}  // namespace client
