// The SDK object this client always runs: it calls the publisher's Java class with JSON texts and
// hears back through engine messages to the "AndroidBridge" scene object. It keeps the login
// state, the logged-in uid and the role the scripts last uploaded, and turns the client's progress
// points into tracking events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JavaValue.h"
#include "session/sdk/PVPlatformBase.h"

namespace client::SDK {

class PVSorrel : public PVPlatformBase {
 public:
  static constexpr std::string_view kClassName = "com.velmarstudio.sorrel.SorrelSDK";
  static constexpr std::string_view kPlatformPrefix = "[Sorrel]";
  static constexpr std::int32_t kLoginSucceedCode = 200;
  static constexpr std::int32_t kLogoutSucceedCode = 300;

  struct PVLoginInfo {
    std::string uid;
    std::string token;
  };
  struct PVLoginResult {
    std::int32_t code = 0;
    std::string message;
    std::optional<PVLoginInfo> loginInfo;
  };
  struct PVCallbackResult {
    std::int32_t code = 0;
    std::string message;
  };
  // Missing fields read as 0 or empty; a text that is not a JSON object, or a field of another
  // type, reads as nothing.
  static std::optional<PVLoginResult> ParseLoginResult(std::string_view text);
  static std::optional<PVCallbackResult> ParseCallbackResult(std::string_view text);

  PLATFORM_TYPE GetPlatformType() const override { return PLATFORM_SORREL_ANDROID; }
  void InitPurchaseVerifyUrl(std::string_view) override {}
  void ProcessPurchaseCache() override {}
  void Login() override;
  void LoginEx() override {}
  void Logout(bool bCleanAutoLogin) override;
  void Unregister(PV_RESULT_NOTIFICATION_DELEGATE) override {}
  void Pause() override {}
  void Resume() override {}
  void Exit() override {}
  void SwitchAccount() override {}
  void ManageAccount() override {}
  void Buy(const BUY_INFO* info) override;
  void InitSDK(PV_INITED_NOTIFICATION_DELEGATE fnInit) override;
  void Init(PV_RESULT_NOTIFICATION_DELEGATE fnResult) override;
  void RegisterCallback(PV_LOGIN_NOTIFICATION_DELEGATE login, PV_LOGOUT_NOTIFICATION_DELEGATE logout,
                        PV_BUY_NOTIFICATION_DELEGATE buy) override;
  void DoLoginCallBack(std::string_view param) override;
  void DoLogoutCallBack(std::string_view param) override;
  void DoExitCallBack(std::string_view) override {}
  void LogoutDirectly() override;
  void ShowCustomerCenter(PV_URL_NOTIFICATION_DELEGATE fnUrl) override;
  void ShowAnnouncement(PV_URL_NOTIFICATION_DELEGATE) override {}
  void UploadRoleInfo(const ROLE_INFO* role) override;
  bool IsPlatformExitGame() override { return false; }
  void SetBreakPoint(POINT_STATE state) override;
  void SetBreakPoint(std::string_view text) override;
  void ShowQA() override;

  const std::string& UserId() const { return _UserId; }
  const ROLE_INFO* CurrentRole() const { return _CurRoleInfo ? &*_CurRoleInfo : nullptr; }
  const BaseEventProperties* LastProperties() const { return _Properties.get(); }
  bool HasBuyCallback() const { return static_cast<bool>(_BuyCallback); }

  static void LogResult(std::string_view prefix, std::string_view name, std::int32_t code);

 private:
  void SendTrackEvent(const std::string& loginId, std::string_view name);
  // The SDK's calls answer nothing, so a failing Java side is logged and the client goes on.
  void CallJava(std::string_view method, const platform::JavaArgs& args = {});

  PV_LOGIN_NOTIFICATION_DELEGATE _LoginCallback;
  PV_LOGOUT_NOTIFICATION_DELEGATE _LogoutCallback;
  // Kept for the platform that reports purchases; nothing here calls it.
  PV_BUY_NOTIFICATION_DELEGATE _BuyCallback;
  std::optional<ROLE_INFO> _CurRoleInfo;
  std::unique_ptr<BaseEventProperties> _Properties;
  std::string _UserId;
};

}  // namespace client::SDK
