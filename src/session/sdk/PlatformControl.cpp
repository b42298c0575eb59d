#include "session/sdk/PlatformControl.h"

#include <exception>

#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "session/sdk/AndroidBridge.h"

namespace client::SDK {
namespace {

PVPlatformBase& Sdk() { return PVPlatformBase::ShareInstance(); }

}  // namespace

bool PlatformControl::IsInited() { return Sdk().IsInited(); }
bool PlatformControl::IsLogined() { return Sdk().IsLogined(); }
void PlatformControl::Init(PV_RESULT_NOTIFICATION_DELEGATE f) { Sdk().Init(std::move(f)); }
void PlatformControl::RegisterCallback(PV_LOGIN_NOTIFICATION_DELEGATE fLogin, PV_LOGOUT_NOTIFICATION_DELEGATE fLogout,
                                       PV_BUY_NOTIFICATION_DELEGATE fBuy) {
  Sdk().RegisterCallback(std::move(fLogin), std::move(fLogout), std::move(fBuy));
}
PLATFORM_TYPE PlatformControl::GetPlatformType() { return Sdk().GetPlatformType(); }
void PlatformControl::Login() { Sdk().Login(); }
void PlatformControl::Login(std::int32_t type) { Sdk().Login(type); }
void PlatformControl::CheckLoginStatus() { Sdk().CheckLoginStatus(); }
void PlatformControl::CheckAutoLogin() { Sdk().CheckAutoLogin(); }
void PlatformControl::Logout() { Sdk().Logout(false); }
void PlatformControl::LogoutDirectly() { Sdk().LogoutDirectly(); }
void PlatformControl::AccountConversion(PV_RESULT_NOTIFICATION_DELEGATE f) { Sdk().AccountConversion(std::move(f)); }
void PlatformControl::Unregister(PV_RESULT_NOTIFICATION_DELEGATE f) { Sdk().Unregister(std::move(f)); }
void PlatformControl::ShowCoupon(PV_RESULT_NOTIFICATION_DELEGATE f) { Sdk().ShowCoupon(std::move(f)); }
void PlatformControl::GoogleGameLogin(PV_RESULT_NOTIFICATION_DELEGATE f) { Sdk().GoogleGameLogin(std::move(f)); }
void PlatformControl::GoogleGameLogout(PV_RESULT_NOTIFICATION_DELEGATE f) { Sdk().GoogleGameLogout(std::move(f)); }
void PlatformControl::EnablePush(bool enable, std::int32_t type, PV_RESULT_NOTIFICATION_DELEGATE f) {
  Sdk().EnablePush(enable, type, std::move(f));
}
bool PlatformControl::GetPushStatus(std::int32_t type) { return Sdk().GetPushStatus(type); }
void PlatformControl::ShowCustomerCenter(PV_URL_NOTIFICATION_DELEGATE f) { Sdk().ShowCustomerCenter(std::move(f)); }
void PlatformControl::ShowAnnouncement(PV_URL_NOTIFICATION_DELEGATE f) { Sdk().ShowAnnouncement(std::move(f)); }
void PlatformControl::ShowPromotion(PV_URL_NOTIFICATION_DELEGATE f) { Sdk().ShowPromotion(std::move(f)); }
void PlatformControl::ShowGachaOdds(PV_URL_NOTIFICATION_DELEGATE f) { Sdk().ShowGachaOdds(std::move(f)); }
void PlatformControl::ShowInAppWeb(std::string_view url, PV_URL_NOTIFICATION_DELEGATE f) {
  Sdk().ShowInAppWeb(url, std::move(f));
}
void PlatformControl::ShowFeskCafe(std::string_view url, PV_URL_NOTIFICATION_DELEGATE f) {
  Sdk().ShowFeskCafe(url, std::move(f));
}
std::string PlatformControl::GetCustomData(std::string_view key) { return Sdk().GetCustomData(key); }
bool PlatformControl::IsGoogleGameLogined() { return Sdk().IsGoogleGameLogined(); }
void PlatformControl::ShowGoogleAchievementView() { Sdk().ShowGoogleAchievementView(); }
void PlatformControl::CompleteGoogleAchievement(std::string_view id) { Sdk().CompleteGoogleAchievement(id); }
void PlatformControl::SetGoogleAchievementCompletionLevel(std::string_view id, std::int32_t level) {
  Sdk().SetGoogleAchievementCompletionLevel(id, level);
}
std::string PlatformControl::GetLoginJson() { return Sdk().GetLoginJson(); }

void PlatformControl::UploadRoleInfo(std::int32_t sendType, std::int32_t playerId, std::string roleName,
                                     std::int32_t roleLevel, std::int32_t vipLevel, std::int32_t serverId,
                                     std::string serverName, std::string laborUnion, double roleCreateTime,
                                     double roleLevelMTime) {
  const ROLE_INFO role(sendType, playerId, std::move(roleName), roleLevel, vipLevel, serverId, std::move(serverName),
                       std::move(laborUnion), roleCreateTime, roleLevelMTime);
  Sdk().UploadRoleInfo(&role);
}

void PlatformControl::SetBreakPoint(std::int32_t point) { Sdk().SetBreakPoint(static_cast<POINT_STATE>(point)); }
void PlatformControl::SetBreakPoint(std::string_view text) { Sdk().SetBreakPoint(text); }
bool PlatformControl::IsPlatformExitGame() { return Sdk().IsPlatformExitGame(); }
void PlatformControl::ExitGame() { Sdk().Exit(); }

void PlatformControl::OnApplicationStateChange(bool paused) {
  if (paused) {
    Sdk().Pause();
  } else {
    Sdk().Resume();
  }
}

void PlatformControl::MirabAndroidPermissionManage(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace client::SDK

namespace client {

void AndroidBridge::OnMessage(std::string_view method, std::string_view text) {
  try {
    if (method == "PlatformSDKLoginCallBack") {
      PlatformSDKLoginCallBack(text);
    } else if (method == "PlatformSDKLogoutCallBack") {
      PlatformSDKLogoutCallBack(text);
    } else if (method == "PlatformSDKExitCallBack") {
      PlatformSDKExitCallBack(text);
    } else if (method == "PlatformSDKPayCallBack") {
      PlatformSDKPayCallBack(text);
    } else {
      // The log facade drops warnings; lost or refused input still leaves a trace here.
      engine::Log::Warning("AndroidBridge: no handler for the message " + std::string(method));
    }
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("AndroidBridge.{0}: {1}", method, error.what());
  }
}

void AndroidBridge::PlatformSDKLoginCallBack(std::string_view text) { PVPlatformBase::ShareInstance().DoLoginCallBack(text); }
void AndroidBridge::PlatformSDKLogoutCallBack(std::string_view text) {
  PVPlatformBase::ShareInstance().DoLogoutCallBack(text);
}
void AndroidBridge::PlatformSDKExitCallBack(std::string_view text) { PVPlatformBase::ShareInstance().DoExitCallBack(text); }
void AndroidBridge::PlatformSDKPayCallBack(std::string_view text) { PVPlatformBase::ShareInstance().DoExitCallBack(text); }

}  // namespace client
