// The scripts' PlatformSDK module: argument checks and what each call hands the SDK, and the
// registry references of the script callbacks, which must not outlive the SDK's use of them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/PVSorrel.h"
#include "session/sdk/PlatformSDKWrap.h"

namespace client::test {
namespace {

using namespace SDK;

// The real SDK object, noting what the module hands to the calls whose base bodies are empty.
class NotingSdk final : public PVSorrel {
 public:
  using PVSorrel::Login;
  // Overriding one overload hides the base class's others of that name, so the using-declaration
  // above keeps them callable on a NotingSdk.
  void Login(std::int32_t type) override { noted.push_back("Login(" + std::to_string(type) + ")"); }
  // The two SetBreakPoint overloads write different prefixes, so a case shows which one the module
  // picked: a Lua number ends here, a Lua string in the text overload.
  void SetBreakPoint(POINT_STATE state) override { noted.push_back("BreakPoint " + std::to_string(state)); }
  void SetBreakPoint(std::string_view text) override { noted.push_back("BreakPoint text " + std::string(text)); }
  void Buy(const BUY_INFO* info) override {
    // The quotes make an empty transaction id visible. A purchase without a fourth argument is
    // noted as "Buy 2 o p ''".
    noted.push_back("Buy " + std::to_string(info->iBillingType) + " " + info->strOrderId + " " + info->strProductId +
                    " '" + info->strTransactionId + "'");
  }
  void InitializeIAP(std::int32_t n) override { noted.push_back("IAP " + std::to_string(n)); }
  void UploadRoleInfo(const ROLE_INFO* role) override { noted.push_back("Role " + role->ToJson()); }
  // Notes only whether a callback came along and never calls it.
  void ShowInAppWeb(std::string_view url, PV_URL_NOTIFICATION_DELEGATE f) override {
    noted.push_back("InAppWeb " + std::string(url) + (f ? " with callback" : " without callback"));
  }
  std::vector<std::string> noted;
};

// Counts the registry entries with a number as key and a function as value, which is the form
// luaL_ref gives a stored callback. A slot freed by luaL_unref holds a number for the free list
// instead of a function, so it drops out of the count.
int FunctionReferences(lua_State* L) {
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
    // lua_type looks without converting. Turning a numeric key into a string in place would
    // confuse the next lua_next.
    if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) == LUA_TFUNCTION) ++count;
    // Pops only the value. The key must stay on the stack, because lua_next continues from it.
    lua_pop(L, 1);
  }
  return count;
}

// Swaps the process-wide SDK instance and Java bridge for recording ones around each test. The
// base fixture is set up first and torn down last, so both swaps happen while its Lua state and
// log exist.
class PlatformSDKWrapTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    platform::JavaBridge::Install(std::make_unique<platform::RecordingJavaBridge>());
    auto noting = std::make_unique<NotingSdk>();
    // The plain pointer is taken before the move empties the unique_ptr. It doesn't own the object
    // and is good only until TearDown replaces the instance.
    sdk = noting.get();
    PVPlatformBase::ReplaceInstance(std::move(noting));
    Expose("PlatformSDK", PlatformSDKWrap::Rows());
    // Adds one entry to seen per call, its arguments joined by spaces. select('#') counts nil
    // arguments too, and tostring turns each into text table.concat accepts: note(true, nil) gives
    // "true nil".
    Run("seen = {}; function note(...) local t = {...}; for i = 1, select('#', ...) do t[i] = tostring(t[i]) end;"
        " seen[#seen + 1] = table.concat(t, ' ') end");
    // Drops the lines logged during set-up, so the first Take in a test returns only what the test
    // caused.
    log.Take();
  }
  void TearDown() override {
    PVPlatformBase::ReplaceInstance(nullptr);
    platform::JavaBridge::Install(nullptr);
    ModuleTest::TearDown();
  }
  // Joins the entries with ';' and empties the list, so each call reports what was noted since the
  // one before. No entry at all gives "".
  std::string Seen() {
    Run("joined = table.concat(seen, ';'); seen = {}");
    return std::get<std::string>(Value("joined"));
  }

  NotingSdk* sdk = nullptr;
};

TEST_F(PlatformSDKWrapTest, CallsReachTheSdkOrReportTheirParameterError) {
  // One Lua chunk with its expected effects: what the SDK received, what was logged, and what
  // note() saw of the returned values.
  struct Case {
    const char* chunk;
    std::vector<std::string> noted;
    // Matched as a part of the log line, so a row may give only the tail of the message.
    const char* error;  // "" when the call is good
    const char* results = "";
  };
  // Numbers bound for integer parameters lose their fraction: 3.7 arrives as 3 and a player id of
  // 2.9 as 2, while the role times keep theirs, as 10.5 shows. A refused getter still returns a
  // fallback, false for IsIapInitialized and -1 for GetPlatformType. The InitializeIAP message
  // names InitIAP, and the row expects that text.
  const Case cases[] = {
      {"PlatformSDK.Login(3.7)", {"Login(3)"}, ""},
      {"PlatformSDK.Login('x')", {}, "invalid arguments to method: PlatformSDK.Login count: 1"},
      {"PlatformSDK.SetBreakPoint(14)", {"BreakPoint 14"}, ""},
      {"PlatformSDK.SetBreakPoint('quest*1')", {"BreakPoint text quest*1"}, ""},
      {"PlatformSDK.SetBreakPoint()", {}, "invalid arguments to method: PlatformSDK.SetBreakPoint count: 0"},
      {"note(PlatformSDK.GetLoginJson(1))", {}, "invalid arguments to method: PlatformSDK.GetLoginJson count: 1", ""},
      {"note(PlatformSDK.IsIapInitialized())", {}, "", "true"},
      {"note(PlatformSDK.IsIapInitialized(1))", {}, "invalid arguments to method: PlatformSDK.IsIapInitialized count: 1",
       "false"},
      {"note(PlatformSDK.GetPlatformType())", {}, "", "32"},
      {"note(PlatformSDK.GetPlatformType(1))", {}, "invalid arguments to method: PlatformSDK.GetPlatformType count: 1",
       "-1"},
      {"PlatformSDK.SendSingularEvent('a')", {}, ""},
      {"PlatformSDK.SendSingularEvent('a', 'b', 'c', 'd', 'e', 'f', 'g')", {}, ""},
      {"PlatformSDK.SendSingularEvent('a', 'b')", {}, "invalid arguments to method: PlatformSDK.SendSingularEvent count: 2"},
      {"PlatformSDK.SendSingularEvent('a', 'b', 'c', 'd')", {}, "PlatformSDK.SendSingularEvent count: 4"},
      {"PlatformSDK.SendSingularEvent('a', 'b', 'c', 'd', 'e', 'f')", {}, "PlatformSDK.SendSingularEvent count: 6"},
      {"PlatformSDK.DoPurchase(2, 'o', 'p')", {"Buy 2 o p ''"}, ""},
      {"PlatformSDK.DoPurchase(2, 'o', 'p', 'tx')", {"Buy 2 o p 'tx'"}, ""},
      {"PlatformSDK.DoPurchase('2', 'o')", {}, "PlatformSDK.DoPurchase count: 2"},
      {"PlatformSDK.InitializeIAP(5.9)", {"IAP 5"}, ""},
      {"PlatformSDK.InitializeIAP('x')", {}, "invalid arguments to method: PlatformSDK.InitIAP count: 1"},
      {"PlatformSDK.ShowInAppWeb('https://a.example')", {"InAppWeb https://a.example without callback"}, ""},
      {"PlatformSDK.ShowInAppWeb('https://a.example', note)", {"InAppWeb https://a.example with callback"}, ""},
      {"PlatformSDK.UploadRoleInfo(1, 2, 'n', 4, 5, 6, 's', 'u', 9)", {}, "PlatformSDK.UploadRoleInfo count: 9"},
      {"PlatformSDK.UploadRoleInfo(1, 2.9, 'n', 4, 5, 6, 's', 'u', 9, 10.5)",
       {R"(Role {"sendType":1,"playerId":2,"roleName":"n","roleLevel":4,"vipLevel":5,"serverId":6,)"
        R"("serverName":"s","laborUnion":"u","roleCreateTime":9.0,"roleLevelMTime":10.5})"},
       ""},
      {"PlatformSDK.SetProductIds('x')", {}, "PlatformSDK.SetProductIds count: 1"},
      {"PlatformSDK.CleanPurchaseInfo(1); PlatformSDK.SetPostType(2); PlatformSDK.ProcessPurchaseCache()", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    sdk->noted.clear();
    // Expected for the bad calls too: a parameter error goes to the log and isn't raised in the
    // script, so the chunk runs to its end.
    EXPECT_EQ(ErrorOf(c.chunk), "");
    EXPECT_EQ(sdk->noted, c.noted);
    const std::vector<std::string> lines = log.Take();
    if (*c.error == '\0') {
      // The streamed text is evaluated only when the expectation fails, so front() is never called
      // on an empty list.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      // An ASSERT, because the next line indexes lines[0]. A failure here leaves the whole test
      // and skips the remaining cases.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
    EXPECT_EQ(Seen(), c.results);
  }
}

TEST_F(PlatformSDKWrapTest, OneShotCallbacksLeaveNoReferenceBehind) {
  // The registry may already hold functions from set-up, so every later count is compared with
  // this one instead of zero.
  const int baseline = FunctionReferences(L);
  // None of these can ever be answered: Init before InitSDK, and empty bodies.
  Run("local f = function(...) note('late', ...) end\n"
      "PlatformSDK.Initialize(f); PlatformSDK.ShowCustomerCenter(f); PlatformSDK.EnablePush(true, 1, f)\n"
      "PlatformSDK.GoogleGameLogin(f); PlatformSDK.AccountConversion(f); PlatformSDK.ShowCoupon(f)\n"
      "PlatformSDK.ShowPromotion(f); PlatformSDK.ShowFeskCafe('u', f)");
  EXPECT_EQ(FunctionReferences(L), baseline);
  EXPECT_EQ(Seen(), "");

  // From here on Initialize has a result to give. The callback runs inside the call, which is why
  // Seen() is read without stepping a frame.
  sdk->InitSDK(nullptr);
  Run("PlatformSDK.Initialize(function(ok) note('init', ok) end)");
  EXPECT_EQ(Seen(), "init true");
  EXPECT_EQ(FunctionReferences(L), baseline) << "released after its one call";

  Run("PlatformSDK.Initialize(function() error('init broke') end)");
  EXPECT_EQ(FunctionReferences(L), baseline) << "released even when the call fails";
  log.Take();

  Run("PlatformSDK.RegisterCallback(function(...) note('login', ...) end, function(...) note('logout', ...) end,"
      " function(...) note('buy', ...) end)");
  // One reference for each of the login, logout and purchase callbacks.
  EXPECT_EQ(FunctionReferences(L), baseline + 3);
  sdk->DoLoginCallBack(R"({"code":200,"loginInfo":{"uid":"10001","token":"tk"}})");
  sdk->DoLoginCallBack(R"({"code":500})");
  sdk->DoLogoutCallBack(R"({"code":300})");
  // Code 200 becomes state 0 and code 500 state 99. The missing name is passed as an empty string,
  // hence the two spaces before "tk"; in the failed login name, token and uid are all empty, which
  // leaves four spaces before "false".
  EXPECT_EQ(Seen(), "login 0  tk 10001 false;login 99    false;logout true");
  EXPECT_EQ(FunctionReferences(L), baseline + 3) << "registered callbacks stay for every result";
  Run("PlatformSDK.RegisterCallback(nil, nil, nil)");
  EXPECT_EQ(FunctionReferences(L), baseline) << "replaced callbacks are released";
}

TEST_F(PlatformSDKWrapTest, ALuaErrorInTheLoginCallbackIsLoggedAndTheFrameGoesOn) {
  // The posted messages are addressed by object name and method name, so the object must be called
  // exactly "AndroidBridge".
  harness.CreateObject("AndroidBridge").AddComponent<AndroidBridge>();
  sdk->InitSDK(nullptr);
  Run("PlatformSDK.RegisterCallback(function(state, name, token, uid) if state ~= 0 then error('bad login') end"
      " note('login', uid) end, nil, nil)");
  // The failing login goes first, so the second message shows that an error in one callback
  // doesn't keep the next from being delivered.
  harness.Engine().PostMessage("AndroidBridge", "PlatformSDKLoginCallBack", R"({"code":500})");
  harness.Engine().PostMessage("AndroidBridge", "PlatformSDKLoginCallBack", R"({"code":200,"loginInfo":{"uid":"7"}})");
  harness.Step();
  EXPECT_EQ(Seen(), "login 7");
  bool logged = false;
  for (const std::string& line : log.Take()) logged = logged || line.find("bad login") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_TRUE(harness.Engine().IsPlaying());
  EXPECT_EQ(harness.Step(3), 3);
  // Releases the registered function while the Lua state is still open.
  Run("PlatformSDK.RegisterCallback(nil, nil, nil)");
}

TEST_F(PlatformSDKWrapTest, AResultAfterTheLuaStateClosedIsDropped) {
  Run("PlatformSDK.RegisterCallback(function() note('late') end, nil, nil)");
  log.Take();
  // The SDK still holds the callback when its state closes, so the login result that follows must
  // be noticed and logged instead of calling into a closed state.
  LuaScriptMgr::Instance().Destroy();
  sdk->DoLoginCallBack(R"({"code":500})");
  bool dropped = false;
  for (const std::string& line : log.Take()) dropped = dropped || line.find("closed Lua state") != std::string::npos;
  EXPECT_TRUE(dropped);
  // Called on the SDK directly, because no Lua state is left to run a script that would clear the
  // callbacks.
  sdk->RegisterCallback(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace client::test
