/*
 * Gives the Lua scripts their login-time functions: notices, notifications, clocks, server and
 * role lists, custom pictures and the user language. A handler reads its arguments from a
 * ModuleCall and leaves its result, if it has one, on the Lua stack. A ModuleFunction constant
 * ties the handler to its script name, and kRows collects these for Rows. Much of the state lives
 * in the EntryPoint singleton, which may be null, so handlers that use it check first. Requests
 * finish through a Lua callback, after which the scripts fetch list data with a separate getter.
 */
#include "startup/LoginGameUtil.h"

#include <ctime>
#include <filesystem>

#include "assets/CAssetBundleManager.h"
#include "core/ClientClock.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "startup/EntryPoint.h"
#include "engine/ui/Image.h"
#include "luadll/LuaDLL.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"
#include "scripting/LuaFunction.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "world/ScreenFadeEffectManager.h"

namespace fs = std::filesystem;

namespace client {
namespace {

// An absent text reaches Lua as nil, so scripts can tell no error from an empty message.
LuaValue TextOrNil(const std::optional<std::string>& text) { return text ? LuaValue(*text) : LuaValue(std::monostate{}); }

// The SetField overloads expect the target table on top of the stack. The push moves it to -2, and
// lua_setfield pops the value, so the table is on top again afterwards. Pass a std::string for
// text: a bare literal would pick the bool overload, since pointer to bool is a built-in
// conversion.
void SetField(lua_State* L, const char* key, const std::string& value) {
  LuaDLL::lua_pushlstring(L, value.data(), value.size());
  LuaDLL::lua_setfield(L, -2, key);
}
void SetField(lua_State* L, const char* key, std::int32_t value) {
  LuaDLL::lua_pushinteger(L, value);
  LuaDLL::lua_setfield(L, -2, key);
}
void SetField(lua_State* L, const char* key, bool value) {
  LuaDLL::lua_pushboolean(L, value);
  LuaDLL::lua_setfield(L, -2, key);
}

// Leaves one new table on top of the stack; the caller has to store or return it.
void PushServer(lua_State* L, const ServerInfo& server) {
  LuaDLL::lua_newtable(L);
  SetField(L, "name", server.name);
  SetField(L, "ip", server.ip);
  SetField(L, "port", server.port);
  SetField(L, "recommend", server.recommend);
  SetField(L, "state", server.state);
  SetField(L, "zoneId", server.zoneId);
  SetField(L, "newFlag", server.newFlag);
  SetField(L, "roleCreateDisable", server.roleCreateDisable);
}

// The client clock counts milliseconds, so it is divided down to whole seconds before the split
// into local calendar fields. localtime_r fills our own struct instead of the static one that
// localtime shares.
std::tm LocalNow() {
  const double ms = ClientClock::GetClientTime();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000.0);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

EntryPoint* Entry() { return EntryPoint::Instance(); }

// ---- application, notice, notifications, asset paths ----

void CheckUserDataDir(lua_State*, const ModuleCall&) {
  if (EntryPoint* entry = Entry(); entry != nullptr && !entry->UserDataDir.empty()) {
    // The error_code overloads keep filesystem failures from throwing into the Lua call; a folder
    // that cannot be created is passed over silently.
    std::error_code error;
    if (!fs::is_directory(entry->UserDataDir, error)) fs::create_directories(entry->UserDataDir, error);
  }
}

void ShowAlertView(lua_State*, const ModuleCall& call) { OSUtility::ShowAlertView(call.String(1), call.String(2)); }

void CleanLocalNotification(lua_State*, const ModuleCall&) { LocalNotification::CleanNotification(); }

void RegisterLocalNotificationPermission(lua_State*, const ModuleCall&) { LocalNotification::RegisterPermission(); }

void RegisterLocalNotificationMessage(lua_State* L, const ModuleCall& call) {
  // Its parameter error names the notification call, not the row.
  if (call.Count() != 5 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::String, LuaTypes::String, LuaTypes::Number,
                                                     LuaTypes::Number, LuaTypes::Bool)) {
    GameUtilWrap::LogParamError("RegisterNotificationMessage", call.Count());
    return;
  }
  LocalNotification::RegisterNotificationMessage(call.String(1), call.String(2), call.Int(3), call.Int(4), call.Bool(5));
}

void GameNotice(lua_State*, const ModuleCall& call) {
  LuaFunctionPtr callback = call.Function(1);
  EntryPoint* entry = Entry();
  if (entry == nullptr) return;
  entry->RequestGameNotice([callback](bool ok, const std::string& text) mutable {
    CallLuaCompletion(callback, {LuaValue(ok), LuaValue(text)});
  });
}

void UpdatePathID(lua_State*, const ModuleCall& call) {
  CAssetBundleManager::Instance()->UpdatePathID(call.String(1), call.String(2));
}

void Switch2BackupPathID(lua_State*, const ModuleCall&) { CAssetBundleManager::Instance()->Switch2BackupPathID(); }

// ---- clocks ----

void GetClientTime(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushnumber(L, ClientClock::GetClientTime()); }

void GetServerTime(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushnumber(L, ClientClock::GetServerTime()); }

void GetCurrentSecondTime(lua_State* L, const ModuleCall&) {
  const std::tm local = LocalNow();
  // Seconds since local midnight by the clock face: 13:05:09 gives 46800 + 300 + 9 = 47109.
  LuaDLL::lua_pushinteger(L, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void GetDateTimeNowTicks(lua_State* L, const ModuleCall&) {
  // Ticks of 100 ns since 0001-01-01 of the local wall clock.
  constexpr double kTicksAt1970 = 621355968000000000.0;
  const double ms = ClientClock::GetClientTime();
  // Only the UTC offset is taken from this second clock reading; the time itself comes from ms,
  // which keeps the milliseconds.
  const std::tm local = LocalNow();
  // tm_gmtoff is in seconds east of UTC, so it is scaled to milliseconds before the sum is turned
  // into ticks, 10000 to the millisecond. With ms = 0 at UTC+1 the added part is 3600 * 1000 *
  // 10000 = 36000000000 ticks. A double of this size moves in steps of 128 ticks, so the last
  // digits are rounded but milliseconds survive.
  LuaDLL::lua_pushnumber(L, kTicksAt1970 + (ms + static_cast<double>(local.tm_gmtoff) * 1000.0) * 10000.0);
}

void SetServerTimeGap(lua_State*, const ModuleCall& call) {
  // The gap is held in two places, EntryPoint and ClientClock; set both together or their readers
  // will disagree.
  EntryPoint::ServerTimeGap = call.Number(1);
  ClientClock::SetServerTimeGap(call.Number(1));
}

// ---- login lists ----

void RequestServerList(lua_State*, const ModuleCall& call) {
  LuaFunctionPtr callback = call.Function(1);
  if (EntryPoint* entry = Entry()) {
    // The completion passes just the success flag. The servers wait in ServerInfoList until the
    // scripts call GetServerList.
    entry->RequestServerList([callback](bool ok) mutable { CallLuaCompletion(callback, {LuaValue(ok)}); });
  }
}

void GetServerList(lua_State* L, const ModuleCall& call) {
  // Checked by hand because the row accepts "*". A bad call is logged and still gets an empty
  // table, so a script can loop over the result without a nil check.
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TBOOLEAN) {
    GameUtilWrap::LogParamError("GetServerList", call.Count());
    LuaDLL::lua_newtable(L);
    return;
  }
  const bool includeTest = call.Bool(1);
  LuaDLL::lua_newtable(L);
  EntryPoint* entry = Entry();
  if (entry == nullptr) return;
  // One counter runs through both lists and advances only for servers that are shown, so the Lua
  // array starts at 1 and has no holes. With three servers and the second hidden, the keys are 1
  // and 2, and the first shown test server gets 3.
  int key = 1;
  for (const ServerInfo& server : entry->ServerInfoList) {
    if (!server.show) continue;
    PushServer(L, server);
    // Pops the server table into the list, which leaves the list on top for the next round.
    LuaDLL::lua_rawseti(L, -2, key++);
  }
  // Handed to the scripts once; the next request fills it again.
  entry->ServerInfoList.clear();
  // The test list is not cleared, so it can be handed out again. A second call before a new
  // request therefore returns test servers alone, or an empty table when includeTest is false.
  if (!includeTest) return;
  for (const ServerInfo& server : entry->TestServerInfoList) {
    if (!server.show) continue;
    PushServer(L, server);
    LuaDLL::lua_rawseti(L, -2, key++);
  }
}

void RequestAccountRoleList(lua_State*, const ModuleCall& call) {
  // A nil account is turned into an empty string before the request.
  const std::string account = call.IsNil(1) ? std::string() : call.String(1);
  LuaFunctionPtr callback = call.Function(2);
  if (EntryPoint* entry = Entry()) {
    entry->RequestAccountRoleList(account, [callback](bool ok) mutable { CallLuaCompletion(callback, {LuaValue(ok)}); });
  }
}

void GetAccountRoleList(lua_State* L, const ModuleCall&) {
  EntryPoint* entry = Entry();
  // Nil means there is no EntryPoint; an empty table means there are no roles. Unlike the server
  // list, the role list is kept after reading, so repeated calls give the same rows.
  if (entry == nullptr) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  LuaDLL::lua_newtable(L);
  int key = 1;
  for (const AccountRoleInfo& role : entry->AccountRoleInfoList) {
    LuaDLL::lua_newtable(L);
    SetField(L, "roleId", role.roleId);
    SetField(L, "level", role.level);
    SetField(L, "name", role.name);
    SetField(L, "profession", role.profession);
    SetField(L, "customSet", role.customSet);
    SetField(L, "zoneId", role.zoneId);
    LuaDLL::lua_rawseti(L, -2, key++);
  }
}

void GetOrderZoneId(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, AccountRoleInfo::OrderZoneId); }

void GetSpecialLevel(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, AccountRoleInfo::SpecialLevel); }

// ---- custom pictures ----

void UploadPicture(lua_State*, const ModuleCall& call) {
  LuaFunctionPtr callback = call.Function(3);
  EntryPoint* entry = Entry();
  // Stays false when there is no EntryPoint or when UploadPicture declines to start. The lambda
  // holds its own copy of the callback pointer, which keeps the Lua function reachable until the
  // completion runs.
  const bool started = entry != nullptr &&
                       entry->UploadPicture(call.String(1), call.String(2),
                                            [callback](const std::string& file, const std::optional<std::string>& err,
                                                       bool success) mutable {
                                              CallLuaCompletion(callback, {LuaValue(file), TextOrNil(err), LuaValue(success)});
                                            });
  // No completion will come: the reference goes now rather than with the state.
  if (!started && callback) callback->Release();
}

void DownloadPicture(lua_State*, const ModuleCall& call) {
  LuaFunctionPtr callback = call.Function(2);
  EntryPoint* entry = Entry();
  const bool started =
      entry != nullptr &&
      entry->DownloadPicture(call.String(1), 10000,
                             [callback](const std::string& file, int retCode, const std::optional<std::string>& err) mutable {
                               // The completion arguments keep a fixed order for the scripts:
                               // file, return code as a Lua number, then the error text or nil.
                               CallLuaCompletion(callback, {LuaValue(file), LuaValue(static_cast<double>(retCode)), TextOrNil(err)});
                             });
  // The same rule as in UploadPicture: release here only when the download did not start, since a
  // started one still needs the callback.
  if (!started && callback) callback->Release();
}

void IsCustomPicFileExist(lua_State* L, const ModuleCall& call) {
  const std::string name = call.String(1);
  EntryPoint* entry = Entry();
  bool exists = false;
  // The name has to pass IsCustomPicName before it is joined to the folder, because path's
  // operator/ drops the left side when the right side is absolute. A refused name, an unset folder
  // or a filesystem error all answer false.
  if (entry != nullptr && !entry->CustomPicDir.empty() && EntryPoint::IsCustomPicName(name)) {
    std::error_code error;
    exists = fs::exists(fs::path(entry->CustomPicDir) / name, error);
  }
  LuaDLL::lua_pushboolean(L, exists);
}

// ---- user language ----

void GetUserLanguageCode(lua_State* L, const ModuleCall&) {
  EntryPoint* entry = Entry();
  // Without an EntryPoint the scripts get an empty string, not nil.
  const std::string code = entry != nullptr ? entry->GetUserLanguageCode() : std::string();
  LuaDLL::lua_pushlstring(L, code.data(), code.size());
}

// Writes nothing and answers false whatever the arguments are.
void WriteUserLanguageCode(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, false); }

void SetEncryptKey(lua_State*, const ModuleCall& call) {
  // Set before the language code is read below, and set even when there is no EntryPoint; keep
  // this order.
  Util::SetEncryptKey(call.IsNil(1) ? std::string() : call.String(1));
  EntryPoint* entry = Entry();
  if (entry == nullptr) return;
  const std::string code = entry->ReadUserLanguageCode().value_or("");
  // The stored code already matches the one in memory, so neither the file nor the cached value is
  // touched.
  if (!code.empty() && code == entry->StrLanguageCode) return;
  // Reached when the stored code is missing or differs from the one in memory. The file is removed
  // unless it holds "CN": a stored "CN" against "EN" in memory keeps its file, while a stored "EN"
  // against "CN" loses it.
  if (code.empty() || code != "CN") {
    std::error_code error;
    fs::remove(fs::path(entry->DocPath) / "userlanguage.txt", error);
  }
  // The cached code is dropped first so that GetUserLanguageCode has to work it out afresh; its
  // return value is not needed here.
  entry->StrLanguageCode.clear();
  entry->GetUserLanguageCode();
}

// In these constants the number before the handler is 1 where the handler pushes a result and 0
// where it pushes none. Keep the two in step when a handler changes. The constants have to be at
// namespace scope, because the rows below take them as template arguments.
constexpr ModuleFunction kCheckUserDataDir{"CheckUserDataDir", {""}, "", 0, &CheckUserDataDir};
constexpr ModuleFunction kShowAlertView{"ShowAlertView", {"ss"}, "", 0, &ShowAlertView};
constexpr ModuleFunction kCleanLocalNotification{"CleanLocalNotification", {"*"}, "", 0, &CleanLocalNotification};
constexpr ModuleFunction kGameNotice{"GameNotice", {"F"}, "", 0, &GameNotice};
constexpr ModuleFunction kRegisterPermission{"RegisterLocalNotificationPermission", {"*"}, "", 0,
                                             &RegisterLocalNotificationPermission};
constexpr ModuleFunction kRegisterMessage{"RegisterLocalNotificationMessage", {"*"}, "", 0,
                                          &RegisterLocalNotificationMessage};
constexpr ModuleFunction kUpdatePathID{"UpdatePathID", {"ss"}, "", 0, &UpdatePathID};
constexpr ModuleFunction kSwitch2BackupPathID{"Switch2BackupPathID", {""}, "", 0, &Switch2BackupPathID};
constexpr ModuleFunction kGetClientTime{"GetClientTime", {""}, "0", 1, &GetClientTime};
constexpr ModuleFunction kGetServerTime{"GetServerTime", {""}, "0", 1, &GetServerTime};
constexpr ModuleFunction kGetCurrentSecondTime{"GetCurrentSecondTime", {""}, "0", 1, &GetCurrentSecondTime};
constexpr ModuleFunction kGetDateTimeNowTicks{"GetDateTimeNowTicks", {""}, "0", 1, &GetDateTimeNowTicks};
constexpr ModuleFunction kSetServerTimeGap{"SetServerTimeGap", {"n"}, "", 0, &SetServerTimeGap};
constexpr ModuleFunction kUploadPicture{"UploadPicture", {"ssF"}, "", 0, &UploadPicture};
constexpr ModuleFunction kDownloadPicture{"DownloadPicture", {"sF"}, "", 0, &DownloadPicture};
constexpr ModuleFunction kRequestServerList{"RequestServerList", {"F"}, "", 0, &RequestServerList};
constexpr ModuleFunction kGetServerList{"GetServerList", {"*"}, "n", 1, &GetServerList};
constexpr ModuleFunction kRequestAccountRoleList{"RequestAccountRoleList", {"sF"}, "", 0, &RequestAccountRoleList};
constexpr ModuleFunction kGetAccountRoleList{"GetAccountRoleList", {""}, "n", 1, &GetAccountRoleList};
constexpr ModuleFunction kGetOrderZoneId{"GetOrderZoneId", {""}, "m", 1, &GetOrderZoneId};
constexpr ModuleFunction kGetSpecialLevel{"GetSpecialLevel", {""}, "0", 1, &GetSpecialLevel};
constexpr ModuleFunction kIsCustomPicFileExist{"IsCustomPicFileExist", {"s"}, "f", 1, &IsCustomPicFileExist};
constexpr ModuleFunction kGetUserLanguageCode{"GetUserLanguageCode", {"*"}, "e", 1, &GetUserLanguageCode};
constexpr ModuleFunction kWriteUserLanguageCode{"WriteUserLanguageCode", {"*"}, "f", 1, &WriteUserLanguageCode};
void ContinueLogoMaskFade(lua_State*, const ModuleCall&) {
  EntryPoint* entry = Entry();
  engine::SceneObject* mask = entry != nullptr ? entry->ImgLogoMask() : nullptr;
  // Null is passed along the chain, so a missing EntryPoint, mask or Image component ends in the
  // one quiet return below.
  auto* image = mask != nullptr ? mask->GetComponent<engine::ui::Image>() : nullptr;
  if (image == nullptr) return;
  if (ScreenFadeEffectManager* fader = ScreenFadeEffectManager::Instance()) fader->StartFade(0.3f, 0.0f, 1.0f, image);
}

void OpenOrCloseLoginLogo(lua_State* L, const ModuleCall& call) {
  // Only a real boolean is accepted. Lua's truthiness does not apply, so nil or 1 is logged and
  // the panel stays as it is.
  if (call.Count() != 1 || !LuaDLL::lua_isboolean(L, 1)) {
    NiloDebuger::LogError("OpenOrCloseLoginLogo: param 1 must be boolean");
    return;
  }
  if (EntryPoint* entry = Entry()) entry->EnablePanelLogo(call.Bool(1));
}

constexpr ModuleFunction kContinueLogoMaskFade{"ContinueLogoMaskFade", {"*"}, "", 0, &ContinueLogoMaskFade};
constexpr ModuleFunction kOpenOrCloseLoginLogo{"OpenOrCloseLoginLogo", {"*"}, "", 0, &OpenOrCloseLoginLogo};
constexpr ModuleFunction kSetEncryptKey{"SetEncryptKey", {"!a"}, "", 0, &SetEncryptKey};

// A constant above reaches the scripts through its row here, so a new function needs its handler,
// its constant and a row.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kCheckUserDataDir>(),
    ModuleBinder::Row<kGameUtilModule, kShowAlertView>(),
    ModuleBinder::Row<kGameUtilModule, kCleanLocalNotification>(),
    ModuleBinder::Row<kGameUtilModule, kGameNotice>(),
    ModuleBinder::Row<kGameUtilModule, kRegisterPermission>(),
    ModuleBinder::Row<kGameUtilModule, kRegisterMessage>(),
    ModuleBinder::Row<kGameUtilModule, kUpdatePathID>(),
    ModuleBinder::Row<kGameUtilModule, kSwitch2BackupPathID>(),
    ModuleBinder::Row<kGameUtilModule, kGetClientTime>(),
    ModuleBinder::Row<kGameUtilModule, kGetServerTime>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentSecondTime>(),
    ModuleBinder::Row<kGameUtilModule, kGetDateTimeNowTicks>(),
    ModuleBinder::Row<kGameUtilModule, kSetServerTimeGap>(),
    ModuleBinder::Row<kGameUtilModule, kUploadPicture>(),
    ModuleBinder::Row<kGameUtilModule, kDownloadPicture>(),
    ModuleBinder::Row<kGameUtilModule, kRequestServerList>(),
    ModuleBinder::Row<kGameUtilModule, kGetServerList>(),
    ModuleBinder::Row<kGameUtilModule, kRequestAccountRoleList>(),
    ModuleBinder::Row<kGameUtilModule, kGetAccountRoleList>(),
    ModuleBinder::Row<kGameUtilModule, kGetOrderZoneId>(),
    ModuleBinder::Row<kGameUtilModule, kGetSpecialLevel>(),
    ModuleBinder::Row<kGameUtilModule, kIsCustomPicFileExist>(),
    ModuleBinder::Row<kGameUtilModule, kGetUserLanguageCode>(),
    ModuleBinder::Row<kGameUtilModule, kWriteUserLanguageCode>(),
    ModuleBinder::Row<kGameUtilModule, kSetEncryptKey>(),
    ModuleBinder::Row<kGameUtilModule, kContinueLogoMaskFade>(),
    ModuleBinder::Row<kGameUtilModule, kOpenOrCloseLoginLogo>(),
};

}  // namespace

// The span points at a constexpr array with static storage, so callers may keep it.
std::span<const LuaMethod> LoginGameUtil::Rows() { return kRows; }

}  // namespace client
