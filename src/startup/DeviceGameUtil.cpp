#include "startup/DeviceGameUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CLogReport.h"
#include "core/ClientClock.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/Yielders.h"
#include "startup/CPlatformConfig.h"
#include "startup/EntryPoint.h"
#include "engine/Engine.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "session/sdk/AndroidUtil.h"
#include "session/sdk/OSUtility.h"
#include "update/Patcher.h"
#include "update/UpdateUtility.h"
#include "world/DynamicEffectManager.h"

namespace client {
namespace {

EntryPoint* Entry() { return EntryPoint::Instance(); }

void PushText(lua_State* L, const std::string& text) { LuaDLL::lua_pushlstring(L, text.data(), text.size()); }

// Form keys and values are escaped, so a value holding '&' or '=' arrives as one field.
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '_' || byte == '.' || byte == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

// ---- build constants and device facts ----

void EnableStaticYielders(lua_State* L, const ModuleCall&) { Yielders::Enabled = LuaDLL::lua_toboolean(L, 1) != 0; }
void GetConfigPlatform(lua_State* L, const ModuleCall&) { PushText(L, CPlatformConfig::GetPlatForm()); }
void GetConfigLocale(lua_State* L, const ModuleCall&) { PushText(L, CPlatformConfig::GetLocale().value_or("")); }
void GetConfigDeployType(lua_State* L, const ModuleCall&) { PushText(L, CPlatformConfig::GetDeployType()); }
void GetResponseDeviceString(lua_State* L, const ModuleCall&) { PushText(L, OSUtility::GetResponseDeviceString()); }
void GetResponseOSVersionString(lua_State* L, const ModuleCall&) {
  PushText(L, OSUtility::GetResponseOSVersionString());
}
void GetResponseMACString(lua_State* L, const ModuleCall&) { PushText(L, OSUtility::GetResponseMACString()); }
void GetTotalPss(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, OSUtility::GetTotalPss()); }
void GetEmulatorName(lua_State* L, const ModuleCall&) { PushText(L, OSUtility::GetEmulatorName()); }

void ExistDirOnSDCard(lua_State* L, const ModuleCall& call) {
  // Its parameter error carries the device service's own spelling.
  if (call.Count() != 1) {
    GameUtilWrap::LogParamError("existDirOnSDCard", call.Count());
    LuaDLL::lua_pushboolean(L, false);
    return;
  }
  const auto dir = call.OptString(1);
  LuaDLL::lua_pushboolean(L, dir.has_value() && OSUtility::ExistDirOnSDCard(*dir));
}

void GetMemotryStats(lua_State* L, const ModuleCall&) { PushText(L, OSUtility::GetMemotryStats()); }
void IsAppLowMemory(lua_State* L, const ModuleCall& call) {
  LuaDLL::lua_pushboolean(L, OSUtility::IsAppLowMemory(call.Float(1)));
}

void ReadPersistentConfig(lua_State* L, const ModuleCall&) {
  EntryPoint* entry = Entry();
  const bool read = entry != nullptr && entry->GamePersistentConfigParams.ReadFromFile();
  LuaDLL::lua_pushnumber(L, read ? entry->GamePersistentConfigParams.BGMVolume : 0.5);
}

void WritePersistentConfig(lua_State*, const ModuleCall& call) {
  EntryPoint* entry = Entry();
  if (entry == nullptr) return;
  entry->GamePersistentConfigParams.BGMVolume = call.Float(1);
  entry->GamePersistentConfigParams.WriteToFile();
}

void GetRuntimePlatform(lua_State* L, const ModuleCall&) {
  // The engine's codes; the desktop build is the Windows player.
  const engine::Engine* engine = engine::Engine::Current();
  const bool android = engine != nullptr && engine->GetApplication().Platform() == engine::RuntimePlatform::Android;
  const bool ios = engine != nullptr && engine->GetApplication().Platform() == engine::RuntimePlatform::IPhonePlayer;
  LuaDLL::lua_pushnumber(L, android ? 11 : ios ? 8 : 2);
}

void DNSResolve(lua_State* L, const ModuleCall& call) {
  std::string address;
  if (const auto host = call.OptString(1)) OSUtility::DNSResolve(2, *host, address);
  PushText(L, address);
}

void GetOpenUDID(lua_State* L, const ModuleCall&) { PushText(L, OSUtility::GetOpenUDID()); }
void GetVirtualMemoryUsedSize(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushnumber(L, static_cast<double>(OSUtility::GetVirtualMemoryUsedSize()));
}
void GetPhysMemoryUsedSize(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushnumber(L, static_cast<double>(OSUtility::GetPhysMemoryUsedSize()));
}
void OpenUrl(lua_State*, const ModuleCall& call) { OSUtility::OpenUrl(call.String(1)); }
void CopyTextToClipboard(lua_State*, const ModuleCall& call) { OSUtility::CopyTextToClipboard(call.String(1)); }

// ---- folders, versions, screen ----

void GetResourceBasePath(lua_State* L, const ModuleCall&) { PushText(L, Entry() ? Entry()->ResPath : std::string()); }
void GetDocumentPath(lua_State* L, const ModuleCall&) { PushText(L, Entry() ? Entry()->DocPath : std::string()); }
void GetVoiceDir(lua_State* L, const ModuleCall&) { PushText(L, Entry() ? Entry()->VoiceDir : std::string()); }
void GetCustomPicDir(lua_State* L, const ModuleCall&) { PushText(L, Entry() ? Entry()->CustomPicDir : std::string()); }
void GetABVersion(lua_State* L, const ModuleCall&) { PushText(L, EntryPoint::ABVersion); }
void GetClientVersion(lua_State* L, const ModuleCall&) { PushText(L, EntryPoint::ClientVersion); }
void GetCurrentVersion(lua_State* L, const ModuleCall&) { PushText(L, Patcher::Instance().UpdateInfo.curVersion); }

void SetServerOpenTime(lua_State* L, const ModuleCall& call) {
  // The scripts call it from the server's answer; anything but (text, any) is let go quietly.
  if (call.Count() != 2 || LuaDLL::lua_type(L, 1) != LUA_TSTRING) return;
  DynamicEffectManager::Instance().SetServerStartTime(call.String(1), ClientClock::GetServerTime());
}

void GetScreenSize(lua_State* L, const ModuleCall&) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) {
    LuaDLL::lua_pushnil(L);
    LuaDLL::lua_pushnil(L);
    return;
  }
  LuaDLL::lua_pushinteger(L, engine->GetSystemInfo().screenWidth);
  LuaDLL::lua_pushinteger(L, engine->GetSystemInfo().screenHeight);
}

void Test(lua_State*, const ModuleCall&) {
  if (DeviceGameUtil::TestVerifyHost.empty()) {
    NiloDebuger::LogError("GameUtil.Test: no purchase-verification test host is set; nothing is posted");
    return;
  }
  const std::string answer = DeviceGameUtil::Post2("https://" + DeviceGameUtil::TestVerifyHost + ":11000/api/iap/verify",
                                                   {{"RoleId", "2003"}});
  NiloDebuger::LogWarningFormat("Post Result: {0}", answer);
}

// ---- pickers, permissions, reports, network, battery ----

void OpenPhoto(lua_State*, const ModuleCall&) { AndroidUtil::OpenPhoto(); }
void OpenCamera(lua_State*, const ModuleCall&) { AndroidUtil::OpenCamera(); }
void HasRecordAudioPermission(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushboolean(L, OSUtility::HasRecordAudioPermission());
}
void RequestRecordAudioPermission(lua_State*, const ModuleCall&) { OSUtility::RequestRecordAudioPermission(); }
void HasCameraPermission(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, OSUtility::HasCameraPermission()); }
void RequestCameraPermission(lua_State*, const ModuleCall&) { OSUtility::RequestCameraPermission(); }
void HasPhotoPermission(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, OSUtility::HasPhotoPermission()); }
void RequestPhotoPermission(lua_State*, const ModuleCall&) { OSUtility::RequestPhotoPermission(); }
void HasVideoPermission(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, OSUtility::HasVideoPermission()); }
void RequestVideoPermission(lua_State*, const ModuleCall&) { OSUtility::RequestVideoPermission(); }
void ReportUserId(lua_State*, const ModuleCall& call) { CLogReport::ReportUserId(call.String(1)); }
void ReportRoleInfo(lua_State*, const ModuleCall& call) { CLogReport::ReportRoleInfo(call.String(1)); }
void ResetLogReporter(lua_State*, const ModuleCall&) { CLogReport::Reset(); }
void GetNetworkStatus(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushinteger(L, static_cast<int>(Util::GetNetworkStatus()));
}
void GetBatteryLevel(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushnumber(L, Util::GetBatteryLevel()); }
void GetBatteryStatus(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushinteger(L, static_cast<int>(Util::GetBatteryStatus()));
}

constexpr ModuleFunction kEnableStaticYielders{"EnableStaticYielders", {"!a"}, "", 0, &EnableStaticYielders};
constexpr ModuleFunction kGetConfigPlatform{"GetConfigPlatform", {"*"}, "e", 1, &GetConfigPlatform};
constexpr ModuleFunction kGetConfigLocale{"GetConfigLocale", {"*"}, "e", 1, &GetConfigLocale};
constexpr ModuleFunction kGetConfigDeployType{"GetConfigDeployType", {"*"}, "e", 1, &GetConfigDeployType};
constexpr ModuleFunction kGetResponseDeviceString{"GetResponseDeviceString", {"*"}, "e", 1, &GetResponseDeviceString};
constexpr ModuleFunction kGetResponseOSVersionString{"GetResponseOSVersionString", {"*"}, "e", 1,
                                                     &GetResponseOSVersionString};
constexpr ModuleFunction kGetResponseMACString{"GetResponseMACString", {"*"}, "e", 1, &GetResponseMACString};
constexpr ModuleFunction kGetTotalPss{"GetTotalPss", {"*"}, "0", 1, &GetTotalPss};
constexpr ModuleFunction kGetEmulatorName{"GetEmulatorName", {"*"}, "e", 1, &GetEmulatorName};
constexpr ModuleFunction kExistDirOnSDCard{"ExistDirOnSDCard", {"*"}, "f", 1, &ExistDirOnSDCard};
constexpr ModuleFunction kGetMemotryStats{"GetMemotryStats", {"*"}, "e", 1, &GetMemotryStats};
constexpr ModuleFunction kIsAppLowMemory{"IsAppLowMemory", {"f"}, "f", 1, &IsAppLowMemory};
constexpr ModuleFunction kReadPersistentConfig{"ReadPersistentConfig", {"*"}, "0", 1, &ReadPersistentConfig};
constexpr ModuleFunction kWritePersistentConfig{"WritePersistentConfig", {"f"}, "", 0, &WritePersistentConfig};
constexpr ModuleFunction kGetRuntimePlatform{"GetRuntimePlatform", {""}, "n", 1, &GetRuntimePlatform};
constexpr ModuleFunction kDNSResolve{"DNSResolve", {"!a"}, "e", 1, &DNSResolve};
constexpr ModuleFunction kGetOpenUDID{"GetOpenUDID", {""}, "e", 1, &GetOpenUDID};
constexpr ModuleFunction kGetVirtualMemoryUsedSize{"GetVirtualMemoryUsedSize", {"*"}, "0", 1,
                                                   &GetVirtualMemoryUsedSize};
constexpr ModuleFunction kGetPhysMemoryUsedSize{"GetPhysMemoryUsedSize", {"*"}, "0", 1, &GetPhysMemoryUsedSize};
constexpr ModuleFunction kOpenUrl{"OpenUrl", {"s"}, "", 0, &OpenUrl};
constexpr ModuleFunction kCopyTextToClipboard{"CopyTextToClipboard", {"s"}, "", 0, &CopyTextToClipboard};
constexpr ModuleFunction kGetResourceBasePath{"GetResourceBasePath", {""}, "e", 1, &GetResourceBasePath};
constexpr ModuleFunction kGetDocumentPath{"GetDocumentPath", {""}, "e", 1, &GetDocumentPath};
constexpr ModuleFunction kGetVoiceDir{"GetVoiceDir", {""}, "e", 1, &GetVoiceDir};
constexpr ModuleFunction kGetCustomPicDir{"GetCustomPicDir", {""}, "e", 1, &GetCustomPicDir};
constexpr ModuleFunction kGetScreenSize{"GetScreenSize", {""}, "nn", 2, &GetScreenSize};
constexpr ModuleFunction kTest{"Test", {"*"}, "", 0, &Test};
constexpr ModuleFunction kGetABVersion{"GetABVersion", {""}, "e", 1, &GetABVersion};
constexpr ModuleFunction kGetClientVersion{"GetClientVersion", {""}, "e", 1, &GetClientVersion};
constexpr ModuleFunction kGetCurrentVersion{"GetCurrentVersion", {""}, "e", 1, &GetCurrentVersion};
constexpr ModuleFunction kSetServerOpenTime{"SetServerOpenTime", {"*"}, "", 0, &SetServerOpenTime};
constexpr ModuleFunction kOpenPhoto{"OpenPhoto", {"*"}, "", 0, &OpenPhoto};
constexpr ModuleFunction kOpenCamera{"OpenCamera", {"*"}, "", 0, &OpenCamera};
constexpr ModuleFunction kHasRecordAudioPermission{"HasRecordAudioPermission", {"*"}, "f", 1,
                                                   &HasRecordAudioPermission};
constexpr ModuleFunction kRequestRecordAudioPermission{"RequestRecordAudioPermission", {"*"}, "", 0,
                                                       &RequestRecordAudioPermission};
constexpr ModuleFunction kHasCameraPermission{"HasCameraPermission", {"*"}, "f", 1, &HasCameraPermission};
constexpr ModuleFunction kRequestCameraPermission{"RequestCameraPermission", {"*"}, "", 0, &RequestCameraPermission};
constexpr ModuleFunction kHasPhotoPermission{"HasPhotoPermission", {"*"}, "f", 1, &HasPhotoPermission};
constexpr ModuleFunction kRequestPhotoPermission{"RequestPhotoPermission", {"*"}, "", 0, &RequestPhotoPermission};
constexpr ModuleFunction kHasVideoPermission{"HasVideoPermission", {"*"}, "f", 1, &HasVideoPermission};
constexpr ModuleFunction kRequestVideoPermission{"RequestVideoPermission", {"*"}, "", 0, &RequestVideoPermission};
constexpr ModuleFunction kReportUserId{"ReportUserId", {"s"}, "", 0, &ReportUserId};
constexpr ModuleFunction kReportRoleInfo{"ReportRoleInfo", {"s"}, "", 0, &ReportRoleInfo};
constexpr ModuleFunction kResetLogReporter{"ResetLogReporter", {"*"}, "", 0, &ResetLogReporter};
constexpr ModuleFunction kGetNetworkStatus{"GetNetworkStatus", {""}, "f", 1, &GetNetworkStatus};
constexpr ModuleFunction kGetBatteryLevel{"GetBatteryLevel", {""}, "f", 1, &GetBatteryLevel};
constexpr ModuleFunction kGetBatteryStatus{"GetBatteryStatus", {""}, "f", 1, &GetBatteryStatus};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kEnableStaticYielders>(),
    ModuleBinder::Row<kGameUtilModule, kGetConfigPlatform>(),
    ModuleBinder::Row<kGameUtilModule, kGetConfigLocale>(),
    ModuleBinder::Row<kGameUtilModule, kGetConfigDeployType>(),
    ModuleBinder::Row<kGameUtilModule, kGetResponseDeviceString>(),
    ModuleBinder::Row<kGameUtilModule, kGetResponseOSVersionString>(),
    ModuleBinder::Row<kGameUtilModule, kGetResponseMACString>(),
    ModuleBinder::Row<kGameUtilModule, kGetTotalPss>(),
    ModuleBinder::Row<kGameUtilModule, kGetEmulatorName>(),
    ModuleBinder::Row<kGameUtilModule, kExistDirOnSDCard>(),
    ModuleBinder::Row<kGameUtilModule, kGetMemotryStats>(),
    ModuleBinder::Row<kGameUtilModule, kIsAppLowMemory>(),
    ModuleBinder::Row<kGameUtilModule, kReadPersistentConfig>(),
    ModuleBinder::Row<kGameUtilModule, kWritePersistentConfig>(),
    ModuleBinder::Row<kGameUtilModule, kGetRuntimePlatform>(),
    ModuleBinder::Row<kGameUtilModule, kDNSResolve>(),
    ModuleBinder::Row<kGameUtilModule, kGetOpenUDID>(),
    ModuleBinder::Row<kGameUtilModule, kGetVirtualMemoryUsedSize>(),
    ModuleBinder::Row<kGameUtilModule, kGetPhysMemoryUsedSize>(),
    ModuleBinder::Row<kGameUtilModule, kOpenUrl>(),
    ModuleBinder::Row<kGameUtilModule, kCopyTextToClipboard>(),
    ModuleBinder::Row<kGameUtilModule, kGetResourceBasePath>(),
    ModuleBinder::Row<kGameUtilModule, kGetDocumentPath>(),
    ModuleBinder::Row<kGameUtilModule, kGetVoiceDir>(),
    ModuleBinder::Row<kGameUtilModule, kGetCustomPicDir>(),
    ModuleBinder::Row<kGameUtilModule, kGetScreenSize>(),
    ModuleBinder::Row<kGameUtilModule, kTest>(),
    ModuleBinder::Row<kGameUtilModule, kGetABVersion>(),
    ModuleBinder::Row<kGameUtilModule, kGetClientVersion>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentVersion>(),
    ModuleBinder::Row<kGameUtilModule, kSetServerOpenTime>(),
    ModuleBinder::Row<kGameUtilModule, kOpenPhoto>(),
    ModuleBinder::Row<kGameUtilModule, kOpenCamera>(),
    ModuleBinder::Row<kGameUtilModule, kHasRecordAudioPermission>(),
    ModuleBinder::Row<kGameUtilModule, kRequestRecordAudioPermission>(),
    ModuleBinder::Row<kGameUtilModule, kHasCameraPermission>(),
    ModuleBinder::Row<kGameUtilModule, kRequestCameraPermission>(),
    ModuleBinder::Row<kGameUtilModule, kHasPhotoPermission>(),
    ModuleBinder::Row<kGameUtilModule, kRequestPhotoPermission>(),
    ModuleBinder::Row<kGameUtilModule, kHasVideoPermission>(),
    ModuleBinder::Row<kGameUtilModule, kRequestVideoPermission>(),
    ModuleBinder::Row<kGameUtilModule, kReportUserId>(),
    ModuleBinder::Row<kGameUtilModule, kReportRoleInfo>(),
    ModuleBinder::Row<kGameUtilModule, kResetLogReporter>(),
    ModuleBinder::Row<kGameUtilModule, kGetNetworkStatus>(),
    ModuleBinder::Row<kGameUtilModule, kGetBatteryLevel>(),
    ModuleBinder::Row<kGameUtilModule, kGetBatteryStatus>(),
};

}  // namespace

std::span<const LuaMethod> DeviceGameUtil::Rows() { return kRows; }

bool DeviceGameUtil::PostForm(const std::string& url, const std::map<std::string, std::string>& form,
                              std::string& answer, std::string& error) {
  try {
    std::string body;
    for (const auto& [key, value] : form) {
      if (!body.empty()) body.push_back('&');
      body += PercentEncode(key) + "=" + PercentEncode(value);
    }
    const engine::Engine* engine = engine::Engine::Current();
    const std::filesystem::path answerFile =
        (engine != nullptr ? engine->GetApplication().TemporaryCachePath() : std::filesystem::temp_directory_path()) /
        "tmp.txt";
    std::error_code ignored;
    std::filesystem::create_directories(answerFile.parent_path(), ignored);
    const std::string host = UpdateUtility::GetHostName(url);
    std::string address;
    if (!OSUtility::DNSResolve(2, host, address)) address.clear();
    std::string message;
    const DownloadTaskErrorCode code =
        UpdateUtility::PostByUrl(url, host, body, answerFile.string(), 4000, {}, {}, message, address);
    if (code != DownloadTaskErrorCode::Success) {
      error = "DownloadException " + std::string(DownloadTaskErrorCodeName(code)) + " " + message;
      return false;
    }
    std::ifstream in(answerFile, std::ios::binary);
    answer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  } catch (const std::exception& e) {
    error = std::string("Exception ") + e.what();
    return false;
  }
}

std::string DeviceGameUtil::Post2(const std::string& url, const std::map<std::string, std::string>& form) {
  std::string answer;
  std::string error;
  return PostForm(url, form, answer, error) ? answer : "ERROR: " + error;
}

}  // namespace client
