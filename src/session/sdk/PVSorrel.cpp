#include "session/sdk/PVSorrel.h"

#include <charconv>
#include <vector>

#include "core/NiloDebuger.h"
#include "platform/JavaBridge.h"

namespace client::SDK {
namespace {

using Json = nlohmann::json;

// A field that is absent reads as its default; one of another type makes the message unreadable.
bool ReadInt(const Json& object, const char* key, std::int32_t& out) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return true;
  if (!found->is_number_integer()) return false;
  out = found->get<std::int32_t>();
  return true;
}

bool ReadString(const Json& object, const char* key, std::string& out) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

std::optional<Json> ParseObject(std::string_view text) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

std::vector<std::string_view> SplitAtStars(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t star = text.find('*', start);
    fields.push_back(text.substr(start, star == std::string_view::npos ? std::string_view::npos : star - start));
    if (star == std::string_view::npos) return fields;
    start = star + 1;
  }
}

}  // namespace

std::optional<PVSorrel::PVLoginResult> PVSorrel::ParseLoginResult(std::string_view text) {
  const std::optional<Json> json = ParseObject(text);
  if (!json) return std::nullopt;
  PVLoginResult result;
  if (!ReadInt(*json, "code", result.code) || !ReadString(*json, "message", result.message)) return std::nullopt;
  const auto info = json->find("loginInfo");
  if (info != json->end() && !info->is_null()) {
    if (!info->is_object()) return std::nullopt;
    PVLoginInfo loginInfo;
    if (!ReadString(*info, "uid", loginInfo.uid) || !ReadString(*info, "token", loginInfo.token)) return std::nullopt;
    result.loginInfo = std::move(loginInfo);
  }
  return result;
}

std::optional<PVSorrel::PVCallbackResult> PVSorrel::ParseCallbackResult(std::string_view text) {
  const std::optional<Json> json = ParseObject(text);
  if (!json) return std::nullopt;
  PVCallbackResult result;
  if (!ReadInt(*json, "code", result.code) || !ReadString(*json, "message", result.message)) return std::nullopt;
  return result;
}

void PVSorrel::LogResult(std::string_view prefix, std::string_view name, std::int32_t code) {
  NiloDebuger::LogWarningFormat("{0}{1}, result code:{2}", prefix, name, code);
}

void PVSorrel::CallJava(std::string_view method, const platform::JavaArgs& args) {
  try {
    platform::JavaBridge::Current().CallVoid(kClassName, method, args);
  } catch (const platform::JavaException& error) {
    NiloDebuger::LogErrorFormat("{0}{1} failed: {2}", kPlatformPrefix, method, error.what());
  }
}

void PVSorrel::InitSDK(PV_INITED_NOTIFICATION_DELEGATE fnInit) {
  _IsLogined = false;
  _CurRoleInfo.reset();
  _UserId.clear();
  _IsInited = true;
  if (fnInit) fnInit(PV_INITED_SUCCEED, 99);
}

void PVSorrel::Init(PV_RESULT_NOTIFICATION_DELEGATE fnResult) {
  if (fnResult && _IsInited) fnResult(true);
}

void PVSorrel::RegisterCallback(PV_LOGIN_NOTIFICATION_DELEGATE login, PV_LOGOUT_NOTIFICATION_DELEGATE logout,
                                PV_BUY_NOTIFICATION_DELEGATE buy) {
  // The handlers they replace (and the script functions those hold) are released here.
  _LoginCallback = std::move(login);
  _LogoutCallback = std::move(logout);
  _BuyCallback = std::move(buy);
}

void PVSorrel::Login() {
  if (!_IsLogined) CallJava("PlatformLogin");
}

void PVSorrel::Logout(bool) {
  if (_IsLogined) CallJava("PlatformLogout");
}

void PVSorrel::LogoutDirectly() {
  if (_IsLogined) CallJava("PlatformLogout");
}

void PVSorrel::DoLoginCallBack(std::string_view param) {
  const std::optional<PVLoginResult> result = ParseLoginResult(param);
  if (!result) {
    NiloDebuger::LogErrorFormat("{0}DoLoginCallBack: the login message cannot be read ({1} bytes)", kPlatformPrefix,
                                param.size());
    return;
  }
  // Copied first: a handler that registers new callbacks must not destroy the one running.
  const PV_LOGIN_NOTIFICATION_DELEGATE handler = _LoginCallback;
  if (result->code != kLoginSucceedCode) {
    if (handler) handler(PV_LOGIN_UNKOWN_ERROR, USER_INFO{});
    return;
  }
  if (!result->loginInfo) {
    NiloDebuger::LogErrorFormat("{0}DoLoginCallBack: a successful login without loginInfo", kPlatformPrefix);
    return;
  }
  USER_INFO user;
  user.strUserID = result->loginInfo->uid;
  user.strAccessToken = result->loginInfo->token;
  user.bGuest = false;
  _IsLogined = true;
  _UserId = result->loginInfo->uid;
  if (handler) handler(PV_LOGIN_SUCCEED, user);
}

void PVSorrel::DoLogoutCallBack(std::string_view param) {
  NiloDebuger::LogWarningFormat("{0}DoLogoutCallBack param: {1}", kPlatformPrefix, param);
  const std::optional<PVCallbackResult> result = ParseCallbackResult(param);
  if (!result) {
    NiloDebuger::LogErrorFormat("{0}DoLogoutCallBack: the logout message cannot be read", kPlatformPrefix);
    return;
  }
  const PV_LOGOUT_NOTIFICATION_DELEGATE handler = _LogoutCallback;
  if (result->code != kLogoutSucceedCode) {
    if (handler) handler(PV_LOGOUT_FAIL);
    return;
  }
  _IsLogined = false;
  _CurRoleInfo.reset();
  _UserId.clear();
  if (handler) handler(PV_LOGOUT_SUCCEED);
}

void PVSorrel::UploadRoleInfo(const ROLE_INFO* role) {
  if (role == nullptr || !_IsLogined) return;
  _CurRoleInfo = *role;
  const std::string json = role->ToJson();
  NiloDebuger::LogWarningFormat("{0}UploadRoleInfo Start, RoleInfo Json:{1}", kPlatformPrefix, json);
  CallJava("UploadRoleInfo", {json});
}

void PVSorrel::Buy(const BUY_INFO* info) {
  if (info == nullptr || !_CurRoleInfo) return;
  CallJava("PlatformPay", {_CurRoleInfo->ToJson(), info->strOrderId, info->strProductId, std::string(), std::string()});
}

void PVSorrel::ShowCustomerCenter(PV_URL_NOTIFICATION_DELEGATE) {
  // The account centre never reports back, so the delegate is dropped with this call.
  CallJava("OpenAccountCenter");
}

void PVSorrel::ShowQA() { CallJava("OpenCustomerService", {_CurRoleInfo ? _CurRoleInfo->ToJson() : std::string()}); }

void PVSorrel::SetBreakPoint(POINT_STATE state) {
  // The login id is the device id the new record took, unless a role says who logs in.
  std::optional<std::string> roleLoginId;
  const char* name = nullptr;
  switch (state) {
    case Game_Start:
      _Properties = std::make_unique<GameStartEventProperties>();
      name = "titleLog";
      break;
    case Game_Start_Download_CDN:
      _Properties = std::make_unique<UpdateStartEventProperties>();
      name = "updateStart";
      break;
    case Game_End_Update:
      _Properties = std::make_unique<UpdateFinishEventProperties>();
      name = "updateFinish";
      break;
    case Game_Account_Login_Succeed: {
      auto properties = std::make_unique<LoginSDKSuccessEventProperties>();
      properties->uid = _UserId;
      _Properties = std::move(properties);
      name = "loginSDK";
      break;
    }
    case Game_User_Login_Succeed: {
      auto properties = std::make_unique<LoginServerSuccessEventProperties>();
      properties->uid = _UserId;
      _Properties = std::move(properties);
      name = "loginSuccess";
      break;
    }
    case Game_Role_Login_Succeed: {
      auto properties = std::make_unique<LoginGameSuccessEventProperties>();
      if (_CurRoleInfo) {
        properties->gameWorld = std::to_string(_CurRoleInfo->serverId);
        properties->playerLv = _CurRoleInfo->roleLevel;
        roleLoginId = std::to_string(_CurRoleInfo->playerId);
      }
      _Properties = std::move(properties);
      name = "loginGame";
      break;
    }
    default:
      return;
  }
  SendTrackEvent(roleLoginId.value_or(_Properties->devModelId), name);
}

void PVSorrel::SetBreakPoint(std::string_view text) {
  if (text.empty()) return;
  const std::vector<std::string_view> fields = SplitAtStars(text);
  if (fields.size() < 6) {
    NiloDebuger::LogErrorFormat("{0}SetBreakPoint: \"{1}\" has {2} fields, 6 are needed", kPlatformPrefix, text,
                                fields.size());
    return;
  }
  std::int32_t playerLv = 0;
  const std::string_view level = fields[1];
  const auto [end, error] = std::from_chars(level.data(), level.data() + level.size(), playerLv);
  if (error != std::errc() || end != level.data() + level.size() || level.empty()) {
    NiloDebuger::LogErrorFormat("{0}SetBreakPoint: the player level \"{1}\" is not a number", kPlatformPrefix, level);
    return;
  }
  auto properties = std::make_unique<TaskStartEventProperties>();
  properties->playerLv = playerLv;
  properties->gameWorld = fields[2];
  properties->taskid = fields[3];
  properties->action = fields[4];
  _Properties = std::move(properties);
  SendTrackEvent(std::string(fields[5]), fields[0]);
}

void PVSorrel::SendTrackEvent(const std::string& loginId, std::string_view name) {
  if (!_Properties) return;
  const std::string json = _Properties->ToJson();
  CallJava("EventLogin", {loginId});
  CallJava("Track", {std::string(name), json});
}

}  // namespace client::SDK
