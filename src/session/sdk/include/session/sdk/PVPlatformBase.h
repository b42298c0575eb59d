// The publisher's account and payment SDK as the client sees it: one shared object per process
// behind an interface whose operations most platforms leave empty. Scripts reach it through
// PlatformControl; start-up, the server configuration reader and the updater call it directly.
// Results come back through the delegates below, always on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace client::SDK {

enum PLATFORM_TYPE : std::int32_t {
  PLATFORM_ANY = 0,
  PLATFORM_MIRAB_IOS = 1,
  PLATFORM_MIRAB_ANDROID = 2,
  PLATFORM_DULVANE_IOS = 11,
  PLATFORM_DULVANE_ANDROID = 12,
  PLATFORM_PARVEL_IOS = 21,
  PLATFORM_PARVEL_ANDROID = 22,
  PLATFORM_SORREL_IOS = 31,
  PLATFORM_SORREL_ANDROID = 32,
};
// The enumerator's name, for the start-up log ("PLATFORM_SORREL_ANDROID"); the number otherwise.
std::string ToString(PLATFORM_TYPE type);

enum INITED_STATE : std::int32_t { PV_INITED_SUCCEED = 0, PV_INITED_FAIL = 1 };
enum LOGIN_STATE : std::int32_t {
  PV_LOGIN_SUCCEED = 0,
  PV_LOGIN_USER_CANCEL = 1,
  PV_LOGIN_APP_KEY_INVALID = 2,
  PV_LOGIN_APP_ID_INVALID = 3,
  PV_LOGIN_HAS_ASSOCIATE = 4,
  PV_LOGIN_TIME_OUT = 5,
  PV_LOGIN_UNKOWN_ERROR = 99,
};
enum LOGOUT_STATE : std::int32_t { PV_LOGOUT_SUCCEED = 0, PV_LOGOUT_FAIL = 1 };
enum BUY_STATE : std::int32_t {
  PV_BUY_SUCCEED = 0,
  PV_BUY_USER_CANCEL = 1,
  PV_BUY_NETWORK_FAILED = 2,
  PV_BUY_PAY_FAILED = 3,
  PV_BUY_UNKOWN_ERROR = 99,
};

// The client's progress points the analytics follow. The host sends 0, 1, 2, 6 and 7 itself.
enum POINT_STATE : std::int32_t {
  Game_Start = 0,
  Game_Check_Update = 1,
  Game_Check_Update_Fail = 2,
  Game_Popup_Download_CDN = 3,
  Game_Start_Download_CDN = 4,
  Game_End_Download_CDN = 5,
  Game_Start_Update = 6,
  Game_End_Update = 7,
  Game_Account_Login = 8,
  Game_Account_Login_Succeed = 9,
  Game_Get_Announcement = 10,
  Game_Get_Server_List = 11,
  Game_Select_Server = 12,
  Game_User_Login = 13,
  Game_User_Login_Succeed = 14,
  Game_User_Login_Fail = 15,
  Game_Start_Create_Role = 16,
  Game_Create_Role = 17,
  Game_Create_Role_Succeed = 18,
  Game_Create_Role_Fail = 19,
  Game_Role_Login = 20,
  Game_Role_Login_Succeed = 21,
  Game_Role_Login_Fail = 22,
};

struct USER_INFO {
  std::string strUserName;
  std::string strNickName;
  std::string strAccessToken;
  std::string strUserID;
  std::string strGameID;
  std::string strChannelID;
  bool bGuest = false;
};

struct BUY_INFO {
  std::int32_t iBillingType = 0;
  std::string strOrderId;
  std::string strProductId;
  std::string strTransactionId;
  std::string strReceipt;
};

// The current role as the SDK receives it: these ten fields, in this order.
struct ROLE_INFO {
  ROLE_INFO() = default;
  ROLE_INFO(std::int32_t sendType, std::int32_t playerId, std::string roleName, std::int32_t roleLevel,
            std::int32_t vipLevel, std::int32_t serverId, std::string serverName, std::string laborUnion,
            double roleCreateTime, double roleLevelMTime);

  std::int32_t sendType = 0;
  std::int32_t playerId = 0;
  std::string roleName;
  std::int32_t roleLevel = 0;
  std::int32_t vipLevel = 0;
  std::int32_t serverId = 0;
  std::string serverName;
  std::string laborUnion;
  double roleCreateTime = 0;
  double roleLevelMTime = 0;

  // Texts that are not valid UTF-8 (a script's byte string) are written with replacement
  // characters rather than making the upload fail.
  std::string ToJson() const;
};

// Nothing in the client reads or writes it; it is kept for the platforms that fill it.
class AccountManager {
 public:
  static AccountManager& Instance();
  USER_INFO UserInfo;
};

using PV_RESULT_NOTIFICATION_DELEGATE = std::function<void(bool isSuccessful)>;
using PV_INITED_NOTIFICATION_DELEGATE = std::function<void(INITED_STATE iState, std::int32_t resultCode)>;
using PV_LOGIN_NOTIFICATION_DELEGATE = std::function<void(LOGIN_STATE iState, const USER_INFO& pUser)>;
using PV_LOGOUT_NOTIFICATION_DELEGATE = std::function<void(LOGOUT_STATE iState)>;
using PV_BUY_NOTIFICATION_DELEGATE = std::function<void(BUY_STATE iState, const BUY_INFO& pProduct)>;
using PV_URL_NOTIFICATION_DELEGATE = std::function<void(const std::string& url)>;

// Analytics event records, written with the base field first and then each level's own fields.
struct BaseEventProperties {
  // Takes the device id at creation.
  BaseEventProperties();
  virtual ~BaseEventProperties() = default;
  virtual void Reset() { devModelId.clear(); }
  virtual void Write(nlohmann::ordered_json& out) const { out["devModelId"] = devModelId; }
  std::string ToJson() const;

  std::string devModelId;
};
struct GameStartEventProperties : BaseEventProperties {};
struct UpdateStartEventProperties : BaseEventProperties {};
struct UpdateFinishEventProperties : BaseEventProperties {};
struct LoginSDKSuccessEventProperties : BaseEventProperties {
  void Reset() override;
  void Write(nlohmann::ordered_json& out) const override;
  std::string uid;
};
struct LoginServerSuccessEventProperties : BaseEventProperties {
  void Reset() override;
  void Write(nlohmann::ordered_json& out) const override;
  std::string uid;
};
struct LoginGameSuccessEventProperties : BaseEventProperties {
  void Reset() override;
  void Write(nlohmann::ordered_json& out) const override;
  std::string gameWorld;
  std::int32_t playerLv = 0;
};
struct TaskStartEventProperties : BaseEventProperties {
  void Reset() override;
  void Write(nlohmann::ordered_json& out) const override;
  std::string gameWorld;
  std::string taskid;
  std::string action;
  std::int32_t playerLv = 0;
};

class PVPlatformBase {
 public:
  virtual ~PVPlatformBase() = default;

  // The shared object: a PVSorrel made on the first call.
  static PVPlatformBase& ShareInstance();
  // Puts `instance` in the shared object's place (null: the next ShareInstance makes a fresh
  // PVSorrel) and answers the one it replaces; for tests that script the SDK's answers.
  static std::unique_ptr<PVPlatformBase> ReplaceInstance(std::unique_ptr<PVPlatformBase> instance);

  bool IsInited() const { return _IsInited; }
  bool IsLogined() const { return _IsLogined; }
  std::string GetPlatformAppKey() const;
  std::int32_t GetPlatformAppId() const;

  virtual PLATFORM_TYPE GetPlatformType() const { return PLATFORM_ANY; }
  virtual void InitPurchaseVerifyUrl(std::string_view url) = 0;
  virtual void ProcessPurchaseCache() = 0;
  virtual void Login() = 0;
  virtual void LoginEx() = 0;
  virtual void Logout(bool bCleanAutoLogin) = 0;
  virtual void Unregister(PV_RESULT_NOTIFICATION_DELEGATE fnResult) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Exit() = 0;
  virtual void SwitchAccount() = 0;
  virtual void ManageAccount() = 0;
  virtual void Buy(const BUY_INFO* info) = 0;
  virtual void InitSDK(PV_INITED_NOTIFICATION_DELEGATE fnInit) = 0;
  virtual void Init(PV_RESULT_NOTIFICATION_DELEGATE fnResult) = 0;
  virtual void RegisterCallback(PV_LOGIN_NOTIFICATION_DELEGATE login, PV_LOGOUT_NOTIFICATION_DELEGATE logout,
                                PV_BUY_NOTIFICATION_DELEGATE buy) = 0;
  virtual void DoLoginCallBack(std::string_view) {}
  virtual void DoLogoutCallBack(std::string_view) {}
  virtual void DoExitCallBack(std::string_view) {}
  virtual void CheckLoginStatus() {}
  virtual void CheckAutoLogin() {}
  virtual void Login(std::int32_t) {}
  virtual void LogoutDirectly() {}
  // The base bodies take their delegate by value and never keep it, so a script's one-shot
  // callback is released as soon as the call returns instead of waiting for an answer that
  // cannot come.
  virtual void EnablePush(bool, std::int32_t, PV_RESULT_NOTIFICATION_DELEGATE) {}
  virtual bool GetPushStatus(std::int32_t) { return false; }
  virtual void ShowCustomerCenter(PV_URL_NOTIFICATION_DELEGATE) {}
  virtual void ShowAnnouncement(PV_URL_NOTIFICATION_DELEGATE) {}
  virtual void ShowInAppWeb(std::string_view, PV_URL_NOTIFICATION_DELEGATE) {}
  virtual void ShowFeskCafe(std::string_view, PV_URL_NOTIFICATION_DELEGATE) {}
  virtual void ShowPromotion(PV_URL_NOTIFICATION_DELEGATE) {}
  virtual void ShowGachaOdds(PV_URL_NOTIFICATION_DELEGATE) {}
  virtual void ShowCoupon(PV_RESULT_NOTIFICATION_DELEGATE) {}
  virtual void ReProcessingOrder() {}
  virtual void InitializeIAP(std::int32_t) {}
  virtual std::string GetCDNAddress() { return ""; }
  virtual std::string GetGameServerAddress() { return ""; }
  virtual std::string GetDynamicServerAddress() { return ""; }
  virtual std::string GetCustomData(std::string_view) { return ""; }
  virtual void AccountConversion(PV_RESULT_NOTIFICATION_DELEGATE) {}
  virtual bool IsGoogleGameLogined() { return false; }
  virtual void GoogleGameLogin(PV_RESULT_NOTIFICATION_DELEGATE) {}
  virtual void GoogleGameLogout(PV_RESULT_NOTIFICATION_DELEGATE) {}
  virtual void ShowGoogleAchievementView() {}
  virtual void CompleteGoogleAchievement(std::string_view) {}
  virtual void SetGoogleAchievementCompletionLevel(std::string_view, std::int32_t) {}
  virtual void UploadRoleInfo(const ROLE_INFO*) {}
  virtual bool IsPlatformExitGame() { return false; }
  virtual std::string GetLoginJson() { return ""; }
  virtual void SetBreakPoint(POINT_STATE) {}
  virtual void SetBreakPoint(std::string_view) {}
  virtual std::string GetErrStr(std::int32_t) { return ""; }
  virtual void SetPostType(std::string_view) {}
  virtual void ShowQA() {}

 protected:
  bool _IsInited = false;
  bool _IsLogined = false;
};

}  // namespace client::SDK

namespace client {
using SDK::PVPlatformBase;
}
