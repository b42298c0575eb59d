// The SDK object against the recording Java side: login and logout messages, role upload and
// purchase, break points and their event texts, and message delivery through the bridge object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "LogCapture.h"
#include "engine/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/AndroidUtil.h"
#include "session/sdk/PVSorrel.h"
#include "session/sdk/PlatformControl.h"
#include "support/FrameHarness.h"

namespace {

using namespace client::SDK;
using platform::JavaArgs;
using platform::JavaValue;

constexpr const char* kDeviceId = "dev-42";

struct LoginSeen {
  LOGIN_STATE state;
  USER_INFO user;
};

// Gives each test an initialised, logged-out SDK object whose Java calls are recorded and whose
// login and logout handlers append to vectors. Messages from Java are imitated by calling
// DoLoginCallBack and DoLogoutCallBack directly.
class PVSorrelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto bridge = std::make_unique<platform::RecordingJavaBridge>();
    // Install takes ownership, so the raw pointer is taken first. It must not be used after
    // TearDown installs null.
    java = bridge.get();
    platform::JavaBridge::Install(std::move(bridge));
    platform::JavaAnswer udid;
    udid.result = std::string(kDeviceId);
    java->SetAnswer(client::AndroidUtil::kOpenUdidClass, "GetOpenUDID", udid);
    sdk.InitSDK(nullptr);
    sdk.RegisterCallback([this](LOGIN_STATE state, const USER_INFO& user) { logins.push_back({state, user}); },
                         [this](LOGOUT_STATE state) { logouts.push_back(state); }, nullptr);
  }
  void TearDown() override { platform::JavaBridge::Install(nullptr); }

  // The SDK class's calls since the last look, as "Method(args)".
  std::vector<std::string> SdkCalls() {
    // Calls to other Java classes, such as the device id query, are left out, but the clear drops
    // them too. A second look without new calls therefore gives an empty list.
    std::vector<std::string> calls;
    for (const auto& call : java->Calls()) {
      if (call.className == PVSorrel::kClassName) calls.push_back(call.method + "(" + platform::DescribeArgs(call.args) + ")");
    }
    java->ClearCalls();
    return calls;
  }
  void LogIn(const char* uid = "123") {
    sdk.DoLoginCallBack(std::string(R"({"code":200,"loginInfo":{"uid":")") + uid + R"(","token":"tk"}})");
  }
  ROLE_INFO Role() const { return ROLE_INFO(1, 5001, "Ann", 12, 3, 7, "S7", "Guild", 1.5e9, 1.6e9); }

  platform::RecordingJavaBridge* java = nullptr;
  PVSorrel sdk;
  std::vector<LoginSeen> logins;
  std::vector<LOGOUT_STATE> logouts;
  client::testing_support::LogCapture log;
};

TEST_F(PVSorrelTest, LoginAndLogoutMessages) {
  struct Case {
    const char* name;
    bool login;  // a login message, else a logout message
    const char* text;
    int handlerState;  // -1: no handler call
    bool loggedInAfter;
    const char* userId;
  };
  const Case cases[] = {
      {"200 with loginInfo", true, R"({"code":200,"message":"ok","loginInfo":{"uid":"123","token":"tk"}})", 0, true,
       "123"},
      {"200 without loginInfo", true, R"({"code":200})", -1, false, ""},
      {"500", true, R"({"code":500,"loginInfo":{"uid":"9","token":"t"}})", 99, false, ""},
      {"empty", true, "", -1, false, ""},
      {"not JSON", true, "{code:200", -1, false, ""},
      {"a code of the wrong type", true, R"({"code":"200","loginInfo":{"uid":"1"}})", -1, false, ""},
      {"300 logout", false, R"({"code":300,"message":"bye"})", 0, false, ""},
      {"301 logout", false, R"({"code":301})", 1, true, "123"},
      {"unreadable logout", false, "[]", -1, true, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // InitSDK returns the object to the logged-out state but keeps the handlers registered in
    // SetUp, so the cases do not depend on each other.
    sdk.InitSDK(nullptr);
    // A logout message goes to a logged-in object, since only then does it show that 301 and
    // unreadable text leave the login in place while 300 ends it.
    if (!c.login) LogIn();
    logins.clear();
    logouts.clear();
    if (c.login) {
      sdk.DoLoginCallBack(c.text);
      ASSERT_EQ(logins.size(), c.handlerState < 0 ? 0u : 1u);
      if (c.handlerState >= 0) {
        EXPECT_EQ(logins[0].state, c.handlerState);
      }
      EXPECT_TRUE(logouts.empty());
    } else {
      sdk.DoLogoutCallBack(c.text);
      ASSERT_EQ(logouts.size(), c.handlerState < 0 ? 0u : 1u);
      if (c.handlerState >= 0) {
        EXPECT_EQ(logouts[0], c.handlerState);
      }
    }
    EXPECT_EQ(sdk.IsLogined(), c.loggedInAfter);
    EXPECT_EQ(sdk.UserId(), c.userId);
  }
  // The unreadable logout text must not be echoed in this log line, while the failure to read a
  // login message must be reported.
  EXPECT_FALSE(log.AnyContains("[Sorrel]DoLogoutCallBack param: []"));
  EXPECT_TRUE(log.AnyContains("the login message cannot be read"));
}

TEST_F(PVSorrelTest, SuccessfulLoginFillsTheUserRecord) {
  LogIn();
  ASSERT_EQ(logins.size(), 1u);
  // This refers into logins, so it must not be used after the next login message: push_back may
  // move the elements.
  const USER_INFO& user = logins[0].user;
  EXPECT_EQ(logins[0].state, PV_LOGIN_SUCCEED);
  EXPECT_EQ(user.strUserName, "");
  EXPECT_EQ(user.strAccessToken, "tk");
  EXPECT_EQ(user.strUserID, "123");
  EXPECT_FALSE(user.bGuest);
  sdk.DoLoginCallBack(R"({"code":500})");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].user.strUserID, "") << "a failed login reports an empty record";
  EXPECT_TRUE(sdk.IsLogined()) << "a failed login leaves the state as it was";
}

// Goes through four states in order: logged out, logged in without a role, logged in with a role,
// and logged out again. SdkCalls empties the record each time, so each comparison covers one state
// alone.
TEST_F(PVSorrelTest, JavaCallsFollowTheLoginState) {
  const ROLE_INFO role = Role();
  const BUY_INFO buy{4, "order-1", "gem.10", "tx", "receipt"};
  sdk.Logout(false);
  sdk.UploadRoleInfo(&role);
  sdk.Buy(&buy);
  sdk.Login();
  EXPECT_EQ(SdkCalls(), std::vector<std::string>{"PlatformLogin()"}) << "logged out: only a login goes out";

  LogIn();
  sdk.Login();
  // Null pointers are ignored; the real purchase after them is held back because no role has been
  // uploaded.
  sdk.UploadRoleInfo(nullptr);
  sdk.Buy(nullptr);
  sdk.Buy(&buy);
  EXPECT_TRUE(SdkCalls().empty()) << "no second login, no role yet, so no purchase";

  sdk.UploadRoleInfo(&role);
  sdk.Buy(&buy);
  const std::string json = role.ToJson();
  // A purchase sends the uploaded role's JSON, "order-1" and "gem.10". The buy record's "tx" and
  // "receipt" are not passed on; two empty texts go out after the first three arguments.
  EXPECT_EQ(SdkCalls(), (std::vector<std::string>{
                            "UploadRoleInfo(" + platform::DescribeValue(json) + ")",
                            "PlatformPay(" + platform::DescribeValue(json) + ", \"order-1\", \"gem.10\", \"\", \"\")"}));
  EXPECT_FALSE(log.Has("[Sorrel]UploadRoleInfo Start, RoleInfo Json:" + json));

  sdk.DoLogoutCallBack(R"({"code":300})");
  EXPECT_EQ(sdk.CurrentRole(), nullptr);
  sdk.Buy(&buy);
  sdk.LogoutDirectly();
  EXPECT_TRUE(SdkCalls().empty()) << "a logout forgets the role, so a purchase sends nothing";
}

TEST_F(PVSorrelTest, RoleJsonKeepsTheTenFieldsInOrder) {
  const ROLE_INFO role(2, 77, "A \"quoted\" \\ 名字", 30, 1, 9, "Zone \"9\"", "", 1700000000.25, 0);
  // ordered_json keeps the keys in text order; plain nlohmann::json would sort them and hide a
  // change of order.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(role.ToJson());
  std::vector<std::string> keys;
  for (const auto& item : parsed.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"sendType", "playerId", "roleName", "roleLevel", "vipLevel", "serverId",
                                            "serverName", "laborUnion", "roleCreateTime", "roleLevelMTime"}));
  EXPECT_EQ(parsed["roleName"], "A \"quoted\" \\ 名字");
  EXPECT_EQ(parsed["serverName"], "Zone \"9\"");
  EXPECT_EQ(parsed["playerId"], 77);
  EXPECT_EQ(parsed["roleCreateTime"], 1700000000.25);
  // A script's byte string that is not UTF-8 still gives valid JSON.
  const ROLE_INFO bytes(0, 0, std::string("\xff\xfe", 2), 0, 0, 0, "", "", 0, 0);
  // With exceptions off, parse returns a discarded value for invalid text, which includes raw
  // bytes that are not UTF-8.
  EXPECT_FALSE(nlohmann::json::parse(bytes.ToJson(), nullptr, false).is_discarded());
}

TEST_F(PVSorrelTest, BreakPointsSendTheirEvents) {
  LogIn("123");
  struct Case {
    POINT_STATE state;
    std::vector<std::string> calls;
  };
  const std::string device = std::string("\"") + kDeviceId + "\"";
  const std::string base = std::string(R"({"devModelId":")") + kDeviceId + "\"";
  const auto track = [](const std::string& name, const std::string& json) {
    return "Track(\"" + name + "\", " + platform::DescribeValue(json) + ")";
  };
  // While no role is known, events go out under the device id, and loginGame falls back to an
  // empty gameWorld and level 0. The loginSDK and loginSuccess events add the uid. States with an
  // empty list, among them the value 40 that is cast in, must send nothing.
  const Case cases[] = {
      {Game_Start, {"EventLogin(" + device + ")", track("titleLog", base + "}")}},
      {Game_Start_Download_CDN, {"EventLogin(" + device + ")", track("updateStart", base + "}")}},
      {Game_End_Update, {"EventLogin(" + device + ")", track("updateFinish", base + "}")}},
      {Game_Account_Login_Succeed, {"EventLogin(" + device + ")", track("loginSDK", base + R"(,"uid":"123"})")}},
      {Game_User_Login_Succeed, {"EventLogin(" + device + ")", track("loginSuccess", base + R"(,"uid":"123"})")}},
      {Game_Role_Login_Succeed,
       {"EventLogin(" + device + ")", track("loginGame", base + R"(,"gameWorld":"","playerLv":0})")}},
      {Game_Check_Update, {}},
      {Game_Start_Update, {}},
      {Game_Role_Login_Fail, {}},
      {static_cast<POINT_STATE>(40), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    java->ClearCalls();
    sdk.SetBreakPoint(c.state);
    EXPECT_EQ(SdkCalls(), c.calls);
  }

  const ROLE_INFO role = Role();
  sdk.UploadRoleInfo(&role);
  // Drops the UploadRoleInfo call, leaving just the break point's calls: the player id now
  // replaces the device id, and server 7 and level 12 fill the event.
  java->ClearCalls();
  sdk.SetBreakPoint(Game_Role_Login_Succeed);
  EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"EventLogin(\"5001\")",
                                                  track("loginGame", base + R"(,"gameWorld":"7","playerLv":12})")}));
}

TEST_F(PVSorrelTest, TextBreakPoints) {
  // The fields between the stars are event name, player level, server, task id, action and player
  // id. So 12 becomes the number playerLv, 3 the text gameWorld, and 77 the EventLogin argument.
  // No login or uploaded role is needed.
  sdk.SetBreakPoint(std::string_view("quest*12*3*1001*accept*77"));
  EXPECT_EQ(SdkCalls(),
            (std::vector<std::string>{
                "EventLogin(\"77\")",
                "Track(\"quest\", " +
                    platform::DescribeValue(std::string(R"({"devModelId":")") + kDeviceId +
                                            R"(","gameWorld":"3","taskid":"1001","action":"accept","playerLv":12})") +
                    ")"}));
  // In turn: empty text, five fields, a level that is not a number, a level beyond 32 bits and an
  // empty level. Each must be refused as a whole, before EventLogin goes out.
  for (const char* bad : {"", "quest*12*3*1001*accept", "quest*x1*3*1001*accept*77", "quest*99999999999*3*1*a*7",
                          "quest**3*1001*accept*77"}) {
    SCOPED_TRACE(bad);
    sdk.SetBreakPoint(std::string_view(bad));
    EXPECT_TRUE(SdkCalls().empty());
  }
  EXPECT_TRUE(log.AnyContains("has 5 fields, 6 are needed"));
  EXPECT_TRUE(log.AnyContains("the player level \"x1\" is not a number"));
}

TEST_F(PVSorrelTest, OneShotDelegatesAreCalledOrDroppedAtOnce) {
  PVSorrel fresh;
  int calls = 0;
  // Serves as a reference counter: its use_count tells how many copies of a delegate are still
  // alive.
  const auto counted = std::make_shared<int>(0);
  // A delegate that owns a share of `counted`, the way a script callback owns its reference.
  const auto owning = [&calls, counted](bool) { ++calls; };
  fresh.Init(owning);
  fresh.ShowCustomerCenter([counted](const std::string&) {});
  fresh.EnablePush(true, 1, owning);
  fresh.GoogleGameLogin(owning);
  EXPECT_EQ(calls, 0) << "before InitSDK, Init never answers";
  EXPECT_EQ(counted.use_count(), 2) << "only the lambda above still holds it: the SDK kept none";
  fresh.InitSDK(nullptr);
  // Once the object is initialised, Init answers within the call; the InitSDK below does the same,
  // with code 99.
  fresh.Init(owning);
  EXPECT_EQ(calls, 1);

  int inited = -1, code = -1;
  fresh.InitSDK([&](INITED_STATE state, std::int32_t result) {
    inited = state;
    code = result;
  });
  EXPECT_EQ(inited, PV_INITED_SUCCEED);
  EXPECT_EQ(code, 99);
  EXPECT_EQ(fresh.GetPlatformType(), PLATFORM_SORREL_ANDROID);
  fresh.RegisterCallback([counted](LOGIN_STATE, const USER_INFO&) {}, nullptr, nullptr);
  EXPECT_EQ(counted.use_count(), 3);
  fresh.RegisterCallback(nullptr, nullptr, nullptr);
  EXPECT_EQ(counted.use_count(), 2) << "a replaced handler is released";
}

TEST_F(PVSorrelTest, FailingJavaSideIsLoggedAndTheClientGoesOn) {
  platform::JavaAnswer failing;
  failing.error = "no SDK";
  java->SetAnswer(std::string(PVSorrel::kClassName), "PlatformLogin", failing);
  // A new object still uses the bridge installed by SetUp, so its login meets the failing answer.
  // The error must end up in the log and not as an exception in the caller.
  PVSorrel fresh;
  fresh.InitSDK(nullptr);
  EXPECT_NO_THROW(fresh.Login());
  EXPECT_TRUE(log.AnyContains("[Sorrel]PlatformLogin failed: no SDK"));
}

// The facade's calls whose target differs from their name.
TEST(PlatformControlTest, StateChangesLogoutAndExitReachTheirOperations) {
  // Stands in for the shared SDK object and notes which virtual method each facade call ends in.
  class Noting final : public PVSorrel {
   public:
    void Pause() override { noted.push_back("Pause"); }
    void Resume() override { noted.push_back("Resume"); }
    void Exit() override { noted.push_back("Exit"); }
    void Logout(bool clean) override { noted.push_back(clean ? "Logout clean" : "Logout"); }
    std::vector<std::string> noted;
  };
  auto owned = std::make_unique<Noting>();
  // Taken before ownership moves; it stays valid until ReplaceInstance(nullptr) at the end.
  Noting& sdk = *owned;
  PVPlatformBase::ReplaceInstance(std::move(owned));
  PlatformControl::OnApplicationStateChange(true);
  PlatformControl::OnApplicationStateChange(false);
  PlatformControl::Logout();
  PlatformControl::ExitGame();
  bool ran = false;
  PlatformControl::MirabAndroidPermissionManage([&] { ran = true; });
  EXPECT_EQ(sdk.noted, (std::vector<std::string>{"Pause", "Resume", "Logout", "Exit"}));
  EXPECT_TRUE(ran);
  PVPlatformBase::ReplaceInstance(nullptr);
}

// The bridge object hands each message to the shared object, in a later frame, and a handler
// that throws costs its own message only.
TEST(AndroidBridgeTest, MessagesReachTheSharedSdkAndHandlerErrorsAreLogged) {
  client::testing_support::LogCapture log;
  platform::JavaBridge::Install(std::make_unique<platform::RecordingJavaBridge>());
  // Drops a shared object left by another test, so ShareInstance makes a new one that is not yet
  // initialised.
  PVPlatformBase::ReplaceInstance(nullptr);
  support::FrameHarness h;
  // Messages are addressed by object name, so this must match the name given to PostMessage.
  h.CreateObject("AndroidBridge").AddComponent<client::AndroidBridge>();
  PVPlatformBase& shared = PVPlatformBase::ShareInstance();
  EXPECT_EQ(&shared, &PVPlatformBase::ShareInstance());
  EXPECT_FALSE(PlatformControl::IsInited());
  shared.InitSDK(nullptr);
  std::vector<std::string> seen;
  PlatformControl::RegisterCallback(
      [&](LOGIN_STATE state, const USER_INFO& user) {
        // Code 500 is not a success, so the first message throws; the second must still arrive and
        // add "login 7".
        if (state != PV_LOGIN_SUCCEED) throw std::runtime_error("script error in the login callback");
        seen.push_back("login " + user.strUserID);
      },
      [&](LOGOUT_STATE state) { seen.push_back("logout " + std::to_string(state)); }, nullptr);

  h.Engine().PostMessage("AndroidBridge", "PlatformSDKLoginCallBack", R"({"code":500})");
  h.Engine().PostMessage("AndroidBridge", "PlatformSDKLoginCallBack", R"({"code":200,"loginInfo":{"uid":"7"}})");
  h.Engine().PostMessage("AndroidBridge", "PlatformSDKPayCallBack", R"({"code":0})");
  h.Engine().PostMessage("AndroidBridge", "PlatformSDKLogoutCallBack", R"({"code":300})");
  EXPECT_TRUE(seen.empty());
  h.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"login 7", "logout 0"}));
  EXPECT_TRUE(log.AnyContains("AndroidBridge.PlatformSDKLoginCallBack: script error in the login callback"));
  EXPECT_TRUE(h.Engine().IsPlaying());

  // The handlers capture seen by reference, so they must be released before it goes out of scope.
  PlatformControl::RegisterCallback(nullptr, nullptr, nullptr);
  PVPlatformBase::ReplaceInstance(nullptr);
  platform::JavaBridge::Install(nullptr);
}

}  // namespace
