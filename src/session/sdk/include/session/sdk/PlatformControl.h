// The scripts' door to the SDK: every call goes to the shared object of
// PVPlatformBase::ShareInstance. The Lua module turns script functions into the delegates passed
// here; a delegate the SDK does not keep is released when the call returns.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "session/sdk/PVPlatformBase.h"

namespace client::SDK {

class PlatformControl {
 public:
  static bool IsInited();
  static bool IsLogined();
  static void Init(PV_RESULT_NOTIFICATION_DELEGATE f);
  static void RegisterCallback(PV_LOGIN_NOTIFICATION_DELEGATE fLogin, PV_LOGOUT_NOTIFICATION_DELEGATE fLogout,
                               PV_BUY_NOTIFICATION_DELEGATE fBuy);
  static PLATFORM_TYPE GetPlatformType();
  static void Login();
  static void Login(std::int32_t type);
  static void CheckLoginStatus();
  static void CheckAutoLogin();
  static void Logout();
  static void LogoutDirectly();
  static void AccountConversion(PV_RESULT_NOTIFICATION_DELEGATE f);
  static void Unregister(PV_RESULT_NOTIFICATION_DELEGATE f);
  static void ShowCoupon(PV_RESULT_NOTIFICATION_DELEGATE f);
  static void GoogleGameLogin(PV_RESULT_NOTIFICATION_DELEGATE f);
  static void GoogleGameLogout(PV_RESULT_NOTIFICATION_DELEGATE f);
  static void EnablePush(bool enable, std::int32_t type, PV_RESULT_NOTIFICATION_DELEGATE f);
  static bool GetPushStatus(std::int32_t type);
  static void ShowCustomerCenter(PV_URL_NOTIFICATION_DELEGATE f);
  static void ShowAnnouncement(PV_URL_NOTIFICATION_DELEGATE f);
  static void ShowPromotion(PV_URL_NOTIFICATION_DELEGATE f);
  static void ShowGachaOdds(PV_URL_NOTIFICATION_DELEGATE f);
  static void ShowInAppWeb(std::string_view url, PV_URL_NOTIFICATION_DELEGATE f);
  static void ShowFeskCafe(std::string_view url, PV_URL_NOTIFICATION_DELEGATE f);
  static std::string GetCustomData(std::string_view key);
  static bool IsGoogleGameLogined();
  static void ShowGoogleAchievementView();
  static void CompleteGoogleAchievement(std::string_view id);
  static void SetGoogleAchievementCompletionLevel(std::string_view id, std::int32_t level);
  static std::string GetLoginJson();
  static void UploadRoleInfo(std::int32_t sendType, std::int32_t playerId, std::string roleName, std::int32_t roleLevel,
                             std::int32_t vipLevel, std::int32_t serverId, std::string serverName,
                             std::string laborUnion, double roleCreateTime, double roleLevelMTime);
  static void SetBreakPoint(std::int32_t point);
  static void SetBreakPoint(std::string_view text);
  static bool IsPlatformExitGame();
  static void ExitGame();
  static void OnApplicationStateChange(bool paused);
  // No platform of this client asks for permissions first: the action runs at once.
  static void MirabAndroidPermissionManage(const std::function<void()>& action);
  static void OnPlatformResume(bool) {}
  static void OnPlatformSwitchAccount(bool) {}
};

}  // namespace client::SDK

namespace client {
using SDK::PlatformControl;
}
