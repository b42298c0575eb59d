#include "diagnostics/testpages/TestSorrel.h"

#include "ButtonPage.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"

namespace client::Test {

TestSorrel::TestSorrel() { RegisterType(); }

void TestSorrel::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<TestSorrel>("Test.TestSorrel");
    return true;
  }();
  (void)registered;
}

void TestSorrel::Awake() {
  _Manager = dynamic_cast<SDK::PVSorrel*>(&SDK::PVPlatformBase::ShareInstance());
  if (_Manager == nullptr) {
    SetEnabled(false);
    return;
  }
  const ButtonPage page = ButtonPage::Measure(GetEngine().GetSystemInfo());
  _TextStyle = page.textStyle;
  _MaxWidth = page.maxWidth;
  _ShowRect = page.showRect;
  _BtnLayoutOption = page.buttonOptions;
  // The SDK keeps the handlers past the page: they reach the page only while it exists.
  const engine::Handle<TestSorrel> self(this);
  _Manager->RegisterCallback(
      [self](SDK::LOGIN_STATE state, const SDK::USER_INFO& user) {
        if (TestSorrel* page = self.Get()) page->OnLogin(state, user);
      },
      [self](SDK::LOGOUT_STATE state) {
        if (TestSorrel* page = self.Get()) page->OnLogout(state);
      },
      nullptr);
  engine::Log::Warning("TestSorrel Awake");
}

void TestSorrel::OnGUI() {
  engine::Gui& gui = GetEngine().GetGui();
  gui.BeginArea(_ShowRect);
  gui.Space(20.0f);
  LoginTest();
  gui.EndArea();
}

void TestSorrel::LoginTest() {
  engine::Gui& gui = GetEngine().GetGui();
  if (!_UserInfo) {
    if (gui.Button("Parvel Login", _BtnLayoutOption, _TextStyle)) {
      if (SDK::PVSorrel* manager = Manager()) manager->Login();
    }
    return;
  }
  // A copy: the SDK may answer the logout at once and drop the record while it is drawn.
  const SDK::USER_INFO user = *_UserInfo;
  if (gui.Button("Parvel Logout", _BtnLayoutOption, _TextStyle)) {
    if (SDK::PVSorrel* manager = Manager()) manager->Logout(false);
  }
  gui.Space(10.0f);
  engine::GuiOptions text;
  text.width = _MaxWidth;
  gui.Label("PlayerId:", {}, _TextStyle);
  gui.TextArea(user.strUserID, text);
  gui.Label("IsGuest", {}, _TextStyle);
  gui.TextArea(user.bGuest ? "True" : "False", text);
}

SDK::PVSorrel* TestSorrel::Manager() const {
  if (_Manager == nullptr) return nullptr;
  // A test may put another SDK object in the shared place; the old one is gone then.
  return &SDK::PVPlatformBase::ShareInstance() == _Manager ? _Manager : nullptr;
}

void TestSorrel::OnLogin(SDK::LOGIN_STATE state, const SDK::USER_INFO& user) {
  if (state == SDK::PV_LOGIN_SUCCEED) _UserInfo = user;
}

void TestSorrel::OnLogout(SDK::LOGOUT_STATE state) {
  if (state == SDK::PV_LOGOUT_SUCCEED) _UserInfo.reset();
}

}  // namespace client::Test
