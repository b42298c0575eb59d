// The login page over the real SDK object against the recording Java side, and the common page's
// four buttons, both pressed through the immediate-mode GUI.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "diagnostics/testpages/CrashReporter.h"
#include "diagnostics/testpages/ProbeExceptions.h"
#include "diagnostics/testpages/TestCommon.h"
#include "diagnostics/testpages/TestSorrel.h"
#include "engine/Engine.h"
#include "engine/Gui.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/PVSorrel.h"
#include "support/FrameHarness.h"

namespace client::Test {
namespace {

using engine::GuiControl;
using engine::GuiControlKind;
using engine::GuiTarget;

// A platform that is not the publisher's: the login page has nothing to test on it.
class OtherPlatform final : public SDK::PVPlatformBase {
 public:
  void InitPurchaseVerifyUrl(std::string_view) override {}
  void ProcessPurchaseCache() override {}
  void Login() override {}
  void LoginEx() override {}
  void Logout(bool) override {}
  void Unregister(SDK::PV_RESULT_NOTIFICATION_DELEGATE) override {}
  void Pause() override {}
  void Resume() override {}
  void Exit() override {}
  void SwitchAccount() override {}
  void ManageAccount() override {}
  void Buy(const SDK::BUY_INFO*) override {}
  void InitSDK(SDK::PV_INITED_NOTIFICATION_DELEGATE) override {}
  void Init(SDK::PV_RESULT_NOTIFICATION_DELEGATE) override {}
  void RegisterCallback(SDK::PV_LOGIN_NOTIFICATION_DELEGATE, SDK::PV_LOGOUT_NOTIFICATION_DELEGATE,
                        SDK::PV_BUY_NOTIFICATION_DELEGATE) override {
    ++registrations;
  }
  int registrations = 0;
};

class PagesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    h.Engine().GetSystemInfo().screenWidth = 1200;
    h.Engine().GetSystemInfo().screenHeight = 900;
  }
  engine::Gui& gui() { return h.Engine().GetGui(); }
  void Press(const std::string& text) {
    gui().Press(GuiTarget{GuiControlKind::Button, text, 0});
    h.Step();
  }
  std::vector<std::string> Drawn() {
    std::vector<std::string> drawn;
    for (const GuiControl& control : gui().LastPass()) {
      drawn.push_back(std::string(engine::GuiControlKindName(control.kind)) + " " + control.text);
    }
    return drawn;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& logged : h.LogLines()) n += logged == line ? 1 : 0;
    return n;
  }

  support::FrameHarness h;
};

class LoginPageTest : public PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    auto bridge = std::make_unique<platform::RecordingJavaBridge>();
    java = bridge.get();
    platform::JavaBridge::Install(std::move(bridge));
    auto owned = std::make_unique<SDK::PVSorrel>();
    sdk = owned.get();
    SDK::PVPlatformBase::ReplaceInstance(std::move(owned));
    page = &h.CreateObject("LoginPage").AddComponent<TestSorrel>();
    h.Step();
  }
  void TearDown() override {
    SDK::PVPlatformBase::ReplaceInstance(nullptr);
    platform::JavaBridge::Install(nullptr);
  }
  std::vector<std::string> SdkCalls() {
    std::vector<std::string> calls;
    for (const auto& call : java->Calls()) {
      if (call.className == SDK::PVSorrel::kClassName) calls.push_back(call.method);
    }
    java->ClearCalls();
    return calls;
  }
  void LogIn(const char* uid) {
    sdk->DoLoginCallBack(std::string(R"({"code":200,"loginInfo":{"uid":")") + uid + R"(","token":"secret-token"}})");
  }

  platform::RecordingJavaBridge* java = nullptr;
  SDK::PVSorrel* sdk = nullptr;
  TestSorrel* page = nullptr;
};

TEST_F(LoginPageTest, AwakeMeasuresTheScreenAndRegistersWithTheSdk) {
  EXPECT_TRUE(page->Enabled());
  EXPECT_EQ(page->_Manager, sdk);
  EXPECT_EQ(page->_TextStyle.fontSize, 24);
  EXPECT_FLOAT_EQ(page->_MaxWidth, 400.0f);
  EXPECT_EQ(page->_ShowRect, (engine::GuiRect{400, 0, 1200, 900}));
  EXPECT_FLOAT_EQ(page->_BtnLayoutOption.minHeight, 100.0f);
  EXPECT_FALSE(page->_BtnLayoutOption.expandWidth);
  EXPECT_EQ(Count("Warning: TestSorrel Awake"), 1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Button Parvel Login"}));
  const GuiControl& button = gui().LastPass().front();
  EXPECT_FLOAT_EQ(button.rect.x, 400.0f);
  EXPECT_FLOAT_EQ(button.rect.y, 20.0f);
  EXPECT_GE(button.rect.height, 100.0f);
}

TEST_F(LoginPageTest, LogsInAndOutAsTheSdkReports) {
  Press("Parvel Login");
  EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"PlatformLogin"}));
  EXPECT_FALSE(page->IsLoggedIn()) << "logged in only when the SDK says so";

  LogIn("10001");
  h.Step();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Button Parvel Logout", "Label PlayerId:", "TextArea 10001",
                                               "Label IsGuest", "TextArea False"}));
  for (const GuiControl& control : gui().LastPass()) {
    EXPECT_EQ(control.text.find("secret-token"), std::string::npos) << "the access token is never shown";
  }

  Press("Parvel Logout");
  EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"PlatformLogout"}));
  sdk->DoLogoutCallBack(R"({"code":300,"message":"ok"})");
  h.Step();
  EXPECT_FALSE(page->IsLoggedIn());
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Button Parvel Login"}));
}

TEST_F(LoginPageTest, FailedAnswersChangeNothing) {
  sdk->DoLoginCallBack(R"({"code":500,"message":"no"})");
  EXPECT_FALSE(page->IsLoggedIn());
  const struct {
    SDK::LOGIN_STATE state;
    bool in;
  } logins[] = {{SDK::PV_LOGIN_USER_CANCEL, false}, {SDK::PV_LOGIN_TIME_OUT, false},
                {SDK::PV_LOGIN_UNKOWN_ERROR, false}, {SDK::PV_LOGIN_SUCCEED, true}};
  SDK::USER_INFO user;
  user.strUserID = "7";
  user.bGuest = true;
  for (const auto& c : logins) {
    SCOPED_TRACE(c.state);
    page->OnLogin(c.state, user);
    EXPECT_EQ(page->IsLoggedIn(), c.in);
  }
  page->OnLogout(SDK::PV_LOGOUT_FAIL);
  EXPECT_TRUE(page->IsLoggedIn()) << "a failed logout keeps the player";
  h.Step();
  EXPECT_EQ(Drawn().back(), "TextArea True");
  page->OnLogout(SDK::PV_LOGOUT_SUCCEED);
  EXPECT_FALSE(page->IsLoggedIn());
}

TEST_F(LoginPageTest, AnAnswerAfterThePageIsGoneReachesNothing) {
  engine::Object::Destroy(&page->GetSceneObject());
  h.Step();
  LogIn("5");  // must not touch the destroyed page
  EXPECT_EQ(sdk->UserId(), "5");
  sdk->DoLogoutCallBack(R"({"code":300,"message":"ok"})");
  EXPECT_FALSE(sdk->IsLogined());
}

TEST(LoginPageOtherPlatformTest, DisablesItselfOnAnotherSdk) {
  support::FrameHarness h;
  auto owned = std::make_unique<OtherPlatform>();
  OtherPlatform* other = owned.get();
  SDK::PVPlatformBase::ReplaceInstance(std::move(owned));
  TestSorrel& page = h.CreateObject("LoginPage").AddComponent<TestSorrel>();
  h.Step();
  EXPECT_FALSE(page.Enabled());
  EXPECT_EQ(page._Manager, nullptr);
  EXPECT_EQ(other->registrations, 0);
  EXPECT_FALSE(h.LogContains("TestSorrel Awake"));
  EXPECT_TRUE(h.Engine().GetGui().LastPass().empty());
  SDK::PVPlatformBase::ReplaceInstance(nullptr);
}

class CommonPageTest : public PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    page = &h.CreateObject("CommonPage").AddComponent<TestCommon>();
    h.Step();
  }
  TestCommon* page = nullptr;
};

TEST_F(CommonPageTest, DrawsFourTallButtonsInItsColumn) {
  EXPECT_EQ(Count("Warning: TestCommon Awake"), 1);
  EXPECT_EQ(page->_ShowRect, (engine::GuiRect{400, 0, 1200, 900}));
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Button ThrowException", "Button LogError", "Button LogWarning",
                                               "Button CauseCrash"}));
  float bottom = 0.0f;
  for (const GuiControl& button : gui().LastPass()) {
    SCOPED_TRACE(button.text);
    EXPECT_GE(button.rect.height, 100.0f);
    EXPECT_FLOAT_EQ(button.rect.x, 400.0f);
    EXPECT_GE(button.rect.y, bottom) << "stacked, not overlapping";
    EXPECT_EQ(button.style.fontSize, 24);
    bottom = button.rect.y + button.rect.height;
  }
  EXPECT_FLOAT_EQ(gui().LastPass().front().rect.y, 20.0f);
}

TEST_F(CommonPageTest, ButtonsThrowAndLogThroughTheClientLog) {
  Press("LogError");
  Press("LogWarning");
  EXPECT_EQ(Count("Error: OnClick LogError"), 1);
  EXPECT_EQ(Count("Warning: OnClick LogWarning"), 0) << "the log facade drops warnings";
  Press("ThrowException");
  int escaped = 0;
  for (const std::string& line : h.LogLines()) {
    escaped += line.starts_with("Exception: ") && line.find("Uncaught exception created from UI.") != std::string::npos;
  }
  EXPECT_EQ(escaped, 1);
  const std::vector<CrashReporter::Entry> recorded = CrashReporter::Instance().Entries();
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back().severity, CrashReporter::Severity::Exception);
  EXPECT_NE(recorded.back().text.find("Uncaught exception created from UI."), std::string::npos);
  EXPECT_THROW(TestCommon::ThrowException(), InvalidOperationException);
  // The page keeps drawing after the failure.
  h.Step();
  EXPECT_EQ(Drawn().size(), 4u);
}

}  // namespace
}  // namespace client::Test
