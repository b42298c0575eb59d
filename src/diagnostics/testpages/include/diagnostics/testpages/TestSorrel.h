// A test-scene page for the publisher SDK's login: a login button while logged out, and the
// player's id and guest flag with a logout button once the SDK reports a login.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Gui.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PVSorrel.h"

namespace client::Test {

class TestSorrel final : public engine::Component {
 public:
  TestSorrel();
  static void RegisterType();

  // The SDK's answers, as registered with it.
  void OnLogin(SDK::LOGIN_STATE state, const SDK::USER_INFO& user);
  void OnLogout(SDK::LOGOUT_STATE state);

  // Draws the login button, or the player's id and guest flag with the logout button.
  void LoginTest();

  bool IsLoggedIn() const { return _UserInfo.has_value(); }
  // The SDK object the page registered with, while it is still the shared one; null otherwise.
  SDK::PVSorrel* Manager() const;

  engine::GuiStyle _TextStyle;
  float _MaxWidth = 0.0f;
  engine::GuiRect _ShowRect;
  engine::GuiOptions _BtnLayoutOption;
  SDK::PVSorrel* _Manager = nullptr;
  std::optional<SDK::USER_INFO> _UserInfo;
  std::int32_t count = 0;

 protected:
  void Awake() override;
  void OnGUI() override;
};

}  // namespace client::Test
