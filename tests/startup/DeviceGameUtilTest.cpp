// The scripts' device, folder, version, permission and network functions as they call them,
// on the desktop answers and on the Android paths against the recording Java layer.
#include <filesystem>

#include "StartupFixture.h"
#include "core/NiloDebuger.h"
#include "startup/DeviceGameUtil.h"
#include "update/Patcher.h"
#include "world/DynamicEffectManager.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/OSUtility.h"
#include "support/HttpPeers.h"

namespace client::test {
namespace {

// The Java class under which the recording bridge looks up the launcher's prepared answers; the
// name has to match the one the client calls.
constexpr const char* kMain = "com.velmarstudio.quen1.MainActivity";

// Runs the client through its whole start-up, so the tests can call the functions from the live
// script state just as the game's scripts do.
class DeviceGameUtilTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    AddEntryPoint();
    RunUntilStarted();
    // A fatal failure in SetUp keeps the test body from running, so no test calls into a client
    // that has not started.
    ASSERT_TRUE(entry->IsInited);
  }
  // The bridge, the platform and the test host are put back before the base fixture is taken down.
  // The recording bridge was given a pointer to the harness's engine, so it should not stay
  // installed beyond this point.
  void TearDown() override {
    platform::JavaBridge::Install(nullptr);
    harness->Engine().GetApplication().SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    DeviceGameUtil::TestVerifyHost.clear();
    StartupTest::TearDown();
  }

  // Evaluates one Lua expression and answers its text. tostring looks at its first argument only,
  // so a call with several results shows just the first, and nil becomes "nil". The texts in angle
  // brackets mark a chunk that gave no usable result.
  std::string Lua(const std::string& chunk) {
    const auto values = LuaScriptMgr::Instance().DoString("return tostring(" + chunk + ")");
    if (!values || values->empty()) return "<nothing>";
    if (const auto* text = std::get_if<std::string>(&(*values)[0])) return *text;
    return "<not a string>";
  }

  // For calls made for their effect. The result is dropped, so a test has to judge by the log or
  // by the state left behind.
  void Run(const std::string& chunk) { LuaScriptMgr::Instance().DoString(chunk); }

  // Switches the engine to Android and installs a bridge that records the Java calls. Ownership
  // moves to JavaBridge, so the reference is taken before the move and is valid only while this
  // bridge stays installed; TearDown removes it.
  platform::RecordingJavaBridge& UseAndroid() {
    harness->Engine().GetApplication().SetPlatform(engine::RuntimePlatform::Android);
    auto bridge = std::make_unique<platform::RecordingJavaBridge>(&harness->Engine());
    platform::RecordingJavaBridge& java = *bridge;
    platform::JavaBridge::Install(std::move(bridge));
    return java;
  }
};

TEST_F(DeviceGameUtilTest, DesktopAnswersAndBadCalls) {
  harness->Engine().GetSystemInfo().screenWidth = 1024;
  harness->Engine().GetSystemInfo().screenHeight = 576;
  harness->Engine().GetSystemInfo().deviceUniqueIdentifier = "desk-id";
  struct Case {
    std::string call;
    std::string answer;
    const char* error;  // a parameter error the call logs, or null
  };
  // A wrong argument count is logged with the number received, and the function still returns a
  // neutral value: nil, false or an empty string. Comparing with '' inside Lua tells an empty
  // string from nil. GetScreenSize keeps its two results even then, hence "2nil": the count 2
  // followed by a first value of nil. GetConfigPlatform accepts extra arguments without complaint.
  const Case cases[] = {
      {"GameUtil.GetConfigPlatform(1, 2)", "Android", nullptr},
      {"GameUtil.GetConfigDeployType()", "real", nullptr},
      {"GameUtil.GetRuntimePlatform()", "2", nullptr},
      {"GameUtil.GetRuntimePlatform(1)", "nil", "GameUtilWrap.GetRuntimePlatform count: 1"},
      {"select(2, GameUtil.GetScreenSize())", "576", nullptr},
      {"select('#', GameUtil.GetScreenSize(1)) .. tostring(GameUtil.GetScreenSize(1))", "2nil",
       "GameUtilWrap.GetScreenSize count: 1"},
      {"GameUtil.GetOpenUDID()", "desk-id", nullptr},
      {"GameUtil.GetOpenUDID(1) == ''", "true", "GameUtilWrap.GetOpenUDID count: 1"},
      {"GameUtil.DNSResolve('10.0.0.1')", "10.0.0.1", nullptr},
      {"GameUtil.DNSResolve() == ''", "true", "GameUtilWrap.DNSResolve count: 0"},
      {"GameUtil.ExistDirOnSDCard('a', 'b')", "false", "GameUtilWrap.existDirOnSDCard count: 2"},
      {"GameUtil.IsAppLowMemory('much')", "false", "GameUtilWrap.IsAppLowMemory count: 1"},
      {"GameUtil.IsAppLowMemory(0)", "false", nullptr},
      {"GameUtil.GetNetworkStatus(1)", "false", "GameUtilWrap.GetNetworkStatus count: 1"},
      {"GameUtil.GetBatteryLevel()", "-1", nullptr},
      {"GameUtil.GetBatteryStatus()", "0", nullptr},
      {"GameUtil.HasVideoPermission() and GameUtil.HasCameraPermission()", "true", nullptr},
      {"GameUtil.GetEmulatorName() == ''", "true", nullptr},
      {"GameUtil.GetTotalPss() > 0", "true", nullptr},
      {"GameUtil.GetPhysMemoryUsedSize() > 0 and GameUtil.GetVirtualMemoryUsedSize() >= GameUtil.GetPhysMemoryUsedSize()",
       "true", nullptr},
      {"GameUtil.GetDocumentPath() == '" + entry->DocPath + "'", "true", nullptr},
      {"GameUtil.GetCustomPicDir(1) == ''", "true", "GameUtilWrap.GetCustomPicDir count: 1"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, or the error of one bad call would be found again in the next row.
    harness->ClearLog();
    EXPECT_EQ(Lua(c.call), c.answer) << c.call;
    if (c.error != nullptr) {
      EXPECT_TRUE(harness->LogContains(std::string("invalid arguments to method: ") + c.error)) << c.call;
    } else {
      EXPECT_FALSE(harness->LogContains("invalid arguments to method")) << c.call;
    }
  }
}

TEST_F(DeviceGameUtilTest, MusicVolumeIsStoredBetweenRuns) {
  // Removing the stored file first makes the 0.5 below the default rather than a leftover.
  std::filesystem::remove(GamePersistentConfigParams::FilePath());
  EXPECT_EQ(Lua("GameUtil.ReadPersistentConfig()"), "0.5") << "no stored file";
  Run("GameUtil.WritePersistentConfig(0.25)");
  // The value in memory is changed after the write, so the 0.25 can only have come from the file.
  entry->GamePersistentConfigParams.BGMVolume = 1.0f;
  EXPECT_EQ(Lua("GameUtil.ReadPersistentConfig()"), "0.25");
}

TEST_F(DeviceGameUtilTest, LinksAndClipboardStayInsideTheDesktopClient) {
  Run("GameUtil.CopyTextToClipboard('room 7')");
  EXPECT_EQ(OSUtility::ClipboardText(), "room 7");
  // The log level is shared by the whole process; it is remembered here and put back at the end.
  // The checks in between do not abort the test, so the last line is reached even if one of them
  // fails.
  const LogLevel level = NiloDebuger::GameLogLevel();
  NiloDebuger::SetGameLogLevel(LogLevel::Log);
  harness->ClearLog();
  Run("GameUtil.OpenUrl('https://example.com/news')");
  EXPECT_TRUE(harness->LogContains("OpenUrl: https://example.com/news"));
  // A javascript address is refused, and the check after the refusal makes sure it was not opened
  // as well.
  Run("GameUtil.OpenUrl('javascript:alert(1)')");
  EXPECT_TRUE(harness->LogContains("refusing to open 'javascript:alert(1)'"));
  EXPECT_FALSE(harness->LogContains("OpenUrl: javascript"));
  NiloDebuger::SetGameLogLevel(level);
}

TEST_F(DeviceGameUtilTest, AndroidPathsReachTheLauncher) {
  auto& java = UseAndroid();
  // The answer depends on the permission code in the first argument: 4, the camera, is granted and
  // every other code is refused.
  java.SetAnswer(kMain, "hasPermission", [](const platform::JavaArgs& args) {
    // Only the camera is granted.
    return platform::JavaAnswer{platform::JavaValue(std::get<int32_t>(args.at(0)) == 4), {}, {}};
  });
  // The separators are removed and the letters lowered, so "AA:BB-CC" must come back as "aabbcc".
  java.SetAnswer(kMain, "getMAC", platform::JavaAnswer{platform::JavaValue(std::string("AA:BB-CC")), {}, {}});
  // On Android the used memory is the total less the free part: 9000 - 2000 = 7000.
  java.SetAnswer("java.lang.Runtime", "totalMemory", platform::JavaAnswer{platform::JavaValue(int64_t{9000}), {}, {}});
  java.SetAnswer("java.lang.Runtime", "freeMemory", platform::JavaAnswer{platform::JavaValue(int64_t{2000}), {}, {}});
  harness->Engine().GetSystemInfo().deviceUniqueIdentifier = "engine-id";
  EXPECT_EQ(Lua("GameUtil.GetRuntimePlatform()"), "11");
  EXPECT_EQ(Lua("GameUtil.HasCameraPermission()"), "true");
  EXPECT_EQ(Lua("GameUtil.HasPhotoPermission()"), "false");
  EXPECT_EQ(Lua("GameUtil.HasVideoPermission()"), "false");
  EXPECT_EQ(Lua("GameUtil.GetResponseMACString()"), "aabbcc");
  EXPECT_EQ(Lua("GameUtil.GetPhysMemoryUsedSize()"), "7000");
  // The launcher answers no id, so the engine's stands in.
  EXPECT_EQ(Lua("GameUtil.GetOpenUDID()"), "engine-id");
  java.ClearCalls();
  Run("GameUtil.RequestCameraPermission(); GameUtil.OpenPhoto(); GameUtil.OpenUrl('https://a.b')");
  std::vector<std::string> called;
  // The bridge records field reads as well; they are left out so that the list holds only the
  // methods, in call order.
  for (const auto& call : java.Calls())
    if (!call.fieldRead) called.push_back(call.method);
  EXPECT_EQ(called, (std::vector<std::string>{"requestPermission", "TakePhoto", "OpenUrl"}));
  // The video permission stops at the first refusal (record audio, code 0).
  java.ClearCalls();
  Run("GameUtil.HasVideoPermission()");
  // One recorded call means that the camera was not asked about once code 0 had been refused.
  ASSERT_EQ(java.Calls().size(), 1u);
  EXPECT_EQ(java.Calls()[0].args, (platform::JavaArgs{int32_t{0}}));
}

TEST_F(DeviceGameUtilTest, SleepOpeningTimeAndInstalledVersion) {
  Run("GameUtil.EnterSleeping(1); GameUtil.EnterSleeping()");
  EXPECT_FALSE(harness->LogContains("invalid arguments to method")) << "the sleep rows take any arguments";
  Run("GameUtil.LeaveSleeping()");
  EXPECT_FALSE(harness->LogContains("invalid arguments to method"));

  DynEffectCalculator& clock = DynamicEffectManager::Instance().Calculator();
  // Kept to show that the two malformed calls below leave the clock alone. The first lacks the
  // second argument, the other passes a number where the date text belongs.
  const double before = clock.ServerOpenTimeMs();
  harness->ClearLog();
  Run("GameUtil.SetServerOpenTime('2026-01-02 03:04:05')");
  Run("GameUtil.SetServerOpenTime(5, 6)");
  EXPECT_EQ(clock.ServerOpenTimeMs(), before) << "a wrong count or kind changes nothing";
  EXPECT_FALSE(harness->LogContains("SetServerOpenTime")) << "and logs nothing";
  Run("GameUtil.SetServerOpenTime('2026-01-02 03:04:05', 0)");
  EXPECT_NE(clock.ServerOpenTimeMs(), before);

  Patcher::Instance().UpdateInfo.curVersion = "1.0.2.0";
  EXPECT_EQ(Lua("GameUtil.GetCurrentVersion()"), "1.0.2.0");
  // With an argument too many the answer is an empty string, not the version and not nil.
  EXPECT_EQ(Lua("GameUtil.GetCurrentVersion(1) == ''"), "true");
}

TEST_F(DeviceGameUtilTest, TestPostNeedsAConfiguredHost) {
  harness->ClearLog();
  // TearDown clears the host after each test and this one sets none, so the call has nowhere to
  // post to and says so in the log.
  Run("GameUtil.Test(1, 2, 3)");
  EXPECT_TRUE(harness->LogContains("no purchase-verification test host is set"));
}

TEST_F(DeviceGameUtilTest, FormPostEscapesEachFieldAndKeepsTheMapsOrder) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  // The peer sends the body back, which shows the exact encoding: in "x&y=z" the & and = become
  // %26 and %3D, so the value cannot be split into further fields.
  const std::string answer = DeviceGameUtil::Post2(peers.Url("fault/echo"), {{"a", "1"}, {"b", "2"}, {"c", "x&y=z"}});
  EXPECT_EQ(answer, "a=1&b=2&c=x%26y%3Dz");
  // rfind with position 0 tests for a prefix. Post2 hands a failed transfer back as text beginning
  // with ERROR, so its callers must look at the content.
  EXPECT_EQ(DeviceGameUtil::Post2("https://127.0.0.1:1/none", {{"a", "1"}}).rfind("ERROR: DownloadException ", 0), 0u);

  // The device services' post goes the same way; a failure answers nothing and says why.
  OSUtility::SetFormPoster(nullptr);
  harness->ClearLog();
  EXPECT_EQ(OSUtility::Post(peers.Url("fault/echo"), {{"a", "1"}}), "");
  EXPECT_TRUE(harness->LogContains("no HTTP transfer is installed"));
  // Puts the real transfer back; the poster is shared state, and the remaining posts depend on it.
  OSUtility::SetFormPoster(&DeviceGameUtil::PostForm);
  // A blank is sent as %20, not as a plus sign.
  EXPECT_EQ(OSUtility::Post(peers.Url("fault/echo"), {{"k", "a b"}}), "k=a%20b");
  harness->ClearLog();
  // The same unreachable address gives an empty answer here, with the reason only in the log,
  // where Post2 returned it as text.
  EXPECT_EQ(OSUtility::Post("https://127.0.0.1:1/none", {{"a", "1"}}), "");
  EXPECT_TRUE(harness->LogContains("OSUtility.Post https://127.0.0.1:1/none failed: DownloadException "));
}

}  // namespace
}  // namespace client::test
