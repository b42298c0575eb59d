/*
 * Checks the Android helpers by putting a recording bridge in the place of Java: a test scripts
 * the answers, calls a helper and compares the class, method and arguments that were recorded. The
 * bridge, the emulator package ids and the engine are process-wide, so the fixture installs a new
 * bridge before each of its tests and clears bridge and ids afterwards. Helpers that depend on the
 * application or the platform find the engine without being handed it, so a test creates one only
 * where it wants that path. The desktop copy test runs without a bridge and works on real files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "LogCapture.h"
#include "platform/RecordingJavaBridge.h"
#include "engine/Engine.h"
#include "session/sdk/AndroidUtil.h"
#include "session/sdk/EngineJniWrapper.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "nilo/Nilo.h"

namespace {

using client::AndroidUtil;
using client::EngineJniWrapper;
using client::LocalNotification;
using client::OSUtility;
using platform::JavaArgs;
using platform::JavaObject;
using platform::JavaValue;

class AndroidUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto bridge = std::make_unique<platform::RecordingJavaBridge>();
    // The plain pointer is kept before ownership moves to Install. It is valid until another
    // bridge is installed.
    java = bridge.get();
    platform::JavaBridge::Install(std::move(bridge));
  }
  void TearDown() override {
    platform::JavaBridge::Install(nullptr);
    // The ids are static state and would otherwise change the emulator result of a later test.
    AndroidUtil::SetEmulatorPackageIds({});
  }
  // Scripts a successful answer for one method of one class; a Java error is set up with a
  // JavaAnswer directly.
  void Answer(const char* className, const char* method, JavaValue value) {
    platform::JavaAnswer answer;
    answer.result = std::move(value);
    java->SetAnswer(className, method, std::move(answer));
  }
  // The static calls, without the activity field reads that come before them.
  std::vector<platform::JavaCall> Calls() const {
    // Operations that pass the activity first read it from a static field, and that read is
    // recorded too. Leaving it out lets the tests expect exactly one call per operation.
    std::vector<platform::JavaCall> calls;
    for (const auto& call : java->Calls()) {
      if (!call.fieldRead) calls.push_back(call);
    }
    return calls;
  }

  platform::RecordingJavaBridge* java = nullptr;
  // The object the recording bridge hands out as the current activity, compared by class name and
  // id.
  const JavaValue activity = JavaObject{"android.app.Activity", 1};
};

TEST_F(AndroidUtilTest, EveryOperationReachesItsJavaClassMethodAndArguments) {
  const std::string wrapper = AndroidUtil::kWrapperClass, screen = AndroidUtil::kScreenClass,
                    main = AndroidUtil::kMainActivityClass;
  // One row per operation. JavaValue keeps the type of an argument, so the literals matter:
  // int32_t{1500}, int64_t{1234} and 15.0f would not match the same number in another type. Method
  // names are compared exactly as the Java side spells them, including "getMemotryStats". The
  // package name of GetBundleVersionCode is empty here because no engine exists in this test.
  const struct {
    const char* name;
    std::function<void()> call;
    std::string className;
    const char* method;
    JavaArgs args;
  } rows[] = {
      {"OpenUrl", [] { AndroidUtil::OpenUrl("https://a.example/x"); }, wrapper, "OpenUrl",
       {activity, std::string("https://a.example/x")}},
      {"CopyAssetFileToPath", [] { AndroidUtil::CopyAssetFileToPath("a.pck", "base", "/data"); }, wrapper,
       "CopyAssetFileToPath", {activity, std::string("a.pck"), std::string("base"), std::string("/data")}},
      {"CopyTextToClipboard", [] { AndroidUtil::CopyTextToClipboard("hi"); }, AndroidUtil::kClipboardClass,
       "CopyTextToClipboard", {activity, std::string("hi")}},
      {"GetOpenUDID", [] { AndroidUtil::GetOpenUDID(); }, AndroidUtil::kOpenUdidClass, "GetOpenUDID", {activity}},
      {"HasNotchInScreen", [] { AndroidUtil::HasNotchInScreen(); }, screen, "HasNotchInScreen", {activity}},
      {"IgnoreNotchScreen", [] { AndroidUtil::IgnoreNotchScreen(); }, screen, "IgnoreNotchScreen", {activity}},
      {"GetNotchHeight", [] { AndroidUtil::GetNotchHeight(); }, screen, "GetNotchHeight", {activity}},
      {"GetDensity", [] { AndroidUtil::GetDensity(); }, screen, "GetDensity", {activity}},
      {"GetDpi", [] { AndroidUtil::GetDpi(); }, screen, "GetDpi", {activity}},
      {"GetDpiX", [] { AndroidUtil::GetDpiX(); }, screen, "GetDpiX", {activity}},
      {"GetDpiY", [] { AndroidUtil::GetDpiY(); }, screen, "GetDpiY", {activity}},
      {"GetWidth", [] { AndroidUtil::GetWidth(); }, screen, "GetWidth", {activity}},
      {"GetHeight", [] { AndroidUtil::GetHeight(); }, screen, "GetHeight", {activity}},
      {"GetMACString", [] { AndroidUtil::GetMACString(); }, main, "getMAC", {}},
      {"OpenCamera", [] { AndroidUtil::OpenCamera(); }, main, "TakeCamera", {}},
      {"OpenPhoto", [] { AndroidUtil::OpenPhoto(); }, main, "TakePhoto", {}},
      {"SavePhoto", [] { AndroidUtil::SavePhoto("/p/1.png"); }, main, "SavePhoto", {std::string("/p/1.png")}},
      {"DoRestartImmediate", [] { AndroidUtil::DoRestartImmediate(); }, main, "DoRestartImmediate", {}},
      {"DoRestart", [] { AndroidUtil::DoRestart(1500); }, main, "DoRestart", {int32_t{1500}}},
      {"RequestPermission", [] { AndroidUtil::RequestPermission(AndroidUtil::CODE_CAMERA); }, main,
       "requestPermission", {int32_t{4}}},
      {"HasPermission", [] { AndroidUtil::HasPermission(AndroidUtil::CODE_WRITE_EXTERNAL_STORAGE); }, main,
       "hasPermission", {int32_t{8}}},
      {"RequestVideoPermission", [] { AndroidUtil::RequestVideoPermission(); }, main, "requestVideoPermission", {}},
      {"GetTotalPss", [] { AndroidUtil::GetTotalPss(); }, main, "getTotalPss", {}},
      {"GetMemotryStats", [] { AndroidUtil::GetMemotryStats(); }, main, "getMemotryStats", {}},
      {"GetSDCardDir", [] { AndroidUtil::GetSDCardDir(); }, main, "getSDCardDir", {}},
      {"GetOBBDir", [] { AndroidUtil::GetOBBDir(); }, main, "getOBBDir", {}},
      {"IsAppLowMemory", [] { AndroidUtil::IsAppLowMemory(15); }, main, "isAppLowMemory", {15.0f}},
      {"GetBundleVersionCode", [] { AndroidUtil::GetBundleVersionCode(); }, AndroidUtil::kPackageManagerClass,
       "getPackageInfo.versionCode", {activity, std::string(), int32_t{0}}},
      {"IsExternalStorageMounted", [] { AndroidUtil::IsExternalStorageMounted(); }, AndroidUtil::kEnvironmentClass,
       "getExternalStorageState", {}},
      {"LocalNotification.RegisterPermission", [] { LocalNotification::RegisterPermission(); },
       LocalNotification::kJavaClass, "RegisterPermission", {}},
      {"LocalNotification.CleanNotification", [] { LocalNotification::CleanNotification(); },
       LocalNotification::kJavaClass, "CleanNotification", {}},
      {"LocalNotification.NotificationMessage", [] { LocalNotification::NotificationMessage("Rest", "Come back", 1234, true); },
       LocalNotification::kJavaClass, "NotificationMessage",
       {std::string("Rest"), std::string("Come back"), int64_t{1234}, true}},
  };
  for (const auto& row : rows) {
    // Without this the calls of earlier rows would be counted as well.
    java->ClearCalls();
    row.call();
    const auto calls = Calls();
    // Stops the test on a wrong count, because the checks below index the first call.
    ASSERT_EQ(calls.size(), 1u) << row.name;
    EXPECT_EQ(calls[0].className, row.className) << row.name;
    EXPECT_EQ(calls[0].method, row.method) << row.name;
    EXPECT_EQ(calls[0].args, row.args) << row.name;
  }
}

TEST_F(AndroidUtilTest, AnswersAreShapedAndJavaErrorsReachTheCaller) {
  // Mixed separators and mixed case on purpose: colons and dashes are removed and letters lowered,
  // giving twelve hex digits.
  Answer(AndroidUtil::kMainActivityClass, "getMAC", std::string("AA:BB-CC:dd:EE:0F"));
  EXPECT_EQ(AndroidUtil::GetMACString(), "aabbccddee0f");
  // The answer is a double while the method returns a float, so this also covers the numeric
  // conversion.
  Answer(AndroidUtil::kScreenClass, "GetNotchHeight", 84.5);
  EXPECT_FLOAT_EQ(AndroidUtil::GetNotchHeight(), 84.5f);
  // A negative result from Java is passed on unchanged, here from a 64-bit answer.
  Answer(AndroidUtil::kWrapperClass, "CopyAssetFileToPath", int64_t{-1});
  EXPECT_EQ(AndroidUtil::CopyAssetFileToPath("missing", "a", "b"), -1);
  platform::JavaAnswer failing;
  // A scripted error makes the call throw, and OpenPhoto lets the exception through to its caller.
  failing.error = "java.lang.SecurityException";
  java->SetAnswer(AndroidUtil::kMainActivityClass, "TakePhoto", failing);
  EXPECT_THROW(AndroidUtil::OpenPhoto(), platform::JavaException);
}

TEST_F(AndroidUtilTest, VideoPermissionStopsAtTheFirstRefusal) {
  // The permissions are asked in the order 0, 4, 8 and the first refusal ends the questions. In
  // the second case 4 is refused, so 8 is never asked although it would be granted.
  const struct {
    std::map<int32_t, bool> granted;
    bool answer;
    std::vector<int32_t> asked;
  } cases[] = {
      {{{0, false}, {4, true}, {8, true}}, false, {0}},
      {{{0, true}, {4, false}, {8, true}}, false, {0, 4}},
      {{{0, true}, {4, true}, {8, false}}, false, {0, 4, 8}},
      {{{0, true}, {4, true}, {8, true}}, true, {0, 4, 8}},
  };
  for (const auto& c : cases) {
    java->ClearCalls();
    // The answer depends on the permission code in the argument. The lookup throws for a code that
    // is not in the table, so asking for anything besides 0, 4 and 8 fails the test.
    java->SetAnswer(AndroidUtil::kMainActivityClass, "hasPermission", [&](const JavaArgs& args) {
      platform::JavaAnswer answer;
      answer.result = c.granted.at(std::get<int32_t>(args.at(0)));
      return answer;
    });
    EXPECT_EQ(AndroidUtil::HasVideoPermission(), c.answer);
    std::vector<int32_t> asked;
    // Collected in call order, so the comparison covers the sequence as well as the set.
    for (const auto& call : Calls()) asked.push_back(std::get<int32_t>(call.args.at(0)));
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(AndroidUtilTest, LocalFileAndScriptAddressesAreNeverOpened) {
  // The scheme is compared without regard to case and after leading blanks, as the "FILE:" and "
  // \tJavaScript:" rows show. Store, mail and phone addresses have to keep working.
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://a.example", true},         {"http://a.example", true},  {"market://details?id=x", true},
      {"mailto:gm@a.example", true},       {"tel:+100", true},          {"file:///data/x.html", false},
      {"FILE:///etc/passwd", false},       {"javascript:alert(1)", false}, {" \tJavaScript:alert(1)", false},
  };
  for (const auto& c : cases) {
    java->ClearCalls();
    // A new capture for each address, so a refusal logged for an earlier one is not counted here.
    client::testing_support::LogCapture log;
    AndroidUtil::OpenUrl(c.url);
    // A refused address must not reach Java at all; the log line is then the only trace of it.
    EXPECT_EQ(Calls().size(), c.opened ? 1u : 0u) << c.url;
    EXPECT_EQ(log.AnyContains("OpenUrl refuses a local file or script address"), !c.opened) << c.url;
  }
}

TEST_F(AndroidUtilTest, EmulatorNameAndCardFolders) {
  // The process id in the name keeps test runs at the same time out of each other's folders.
  const auto card = std::filesystem::temp_directory_path() / ("androidutil-" + std::to_string(::getpid()));
  std::filesystem::create_directories(card / "Android/data/com.bluestacks.home");
  // No card: no folder exists and no emulator is found.
  EXPECT_FALSE(AndroidUtil::ExistDirOnSDCard("/Android"));
  // From here on the temporary folder plays the SD card, and paths given to ExistDirOnSDCard are
  // taken below it.
  Answer(AndroidUtil::kMainActivityClass, "getSDCardDir", card.string());
  EXPECT_TRUE(AndroidUtil::ExistDirOnSDCard("/Android/data"));
  EXPECT_FALSE(AndroidUtil::ExistDirOnSDCard("/Nothing"));
  EXPECT_EQ(AndroidUtil::GetEmulatorName(), "") << "without configured package ids nothing is guessed";
  // The first id has no folder under Android/data and the second has, so the search must go past a
  // miss.
  AndroidUtil::SetEmulatorPackageIds({"com.bluestacks.settings", "com.bluestacks.home"});
  EXPECT_EQ(AndroidUtil::GetEmulatorName(), "BlueStacks");
  // A name reported by Java wins over the one derived from folders, which are still there.
  Answer(AndroidUtil::kMainActivityClass, "getEmulatorName", std::string("Nox"));
  EXPECT_EQ(AndroidUtil::GetEmulatorName(), "Nox");
  std::filesystem::remove_all(card);
}

TEST(AndroidUtilSysVersion, IsTheTextBeforeTheFirstSlashTrimmed) {
  // The text has two slashes, and the cut is at the first. The blank before it and the one at the
  // start are trimmed.
  EXPECT_EQ(AndroidUtil::GetSysVersion(" Android OS 11 / API-30 (RP1A/eng) "), "Android OS 11");
  // Without a slash the whole text is returned.
  EXPECT_EQ(AndroidUtil::GetSysVersion("Linux 6.1"), "Linux 6.1");
  EXPECT_EQ(AndroidUtil::GetSysVersion(""), "");
}

}  // namespace

namespace {

TEST(AndroidUtilDesktop, PackagedFilesAreReallyCopiedAndOnlyFromBelowTheirFolder) {
  // With no bridge installed the copy is done by the program itself, not by Java.
  platform::JavaBridge::Install(nullptr);
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/copy-asset.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path root(pattern);
  std::filesystem::create_directories(root / "pkg/res_base/Configs");
  {
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before the copy reads it.
    std::ofstream(root / "pkg/res_base/Configs/a.xml") << "<a>seven</a>";
    std::ofstream(root / "secret.txt") << "keep out";
  }
  // The out folder does not exist yet, so the copy has to create it together with Configs.
  const std::string pkg = (root / "pkg/res_base").string(), dest = (root / "out").string();
  // The result is the number of bytes copied: "<a>" is 3, "seven" 5 and "</a>" 4, which makes 12.
  EXPECT_EQ(AndroidUtil::CopyAssetFileToPath("Configs/a.xml", pkg, dest), 12);
  std::ifstream copied(root / "out/Configs/a.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "<a>seven</a>");
  // A name that climbs out of the folder, an absolute path, a missing file and an empty name.
  // "../../secret.txt" does lead to an existing file, so its -1 comes from the check on the path
  // and not from a failed open.
  for (const char* name : {"../../secret.txt", "/etc/passwd", "Configs/missing.xml", ""}) {
    EXPECT_EQ(AndroidUtil::CopyAssetFileToPath(name, pkg, dest), -1) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(root / "secret.txt.part"));
  EXPECT_FALSE(std::filesystem::exists(root / "out/Configs/missing.xml.part")) << "no half file is left";
  EXPECT_FALSE(std::filesystem::exists(root / "out/Configs/missing.xml"));
  std::filesystem::remove_all(root);
}

TEST_F(AndroidUtilTest, TheBundleVersionCodeAsksForTheApplicationsOwnPackage) {
  // Creating the engine is enough: GetBundleVersionCode finds the application through it and takes
  // the identifier from there.
  engine::Engine engine;
  engine.GetApplication().SetIdentifier("com.velmarstudio.quen1");
  Answer(AndroidUtil::kPackageManagerClass, "getPackageInfo.versionCode", int32_t{2010030});
  EXPECT_EQ(AndroidUtil::GetBundleVersionCode(), 2010030);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  // The package name now stands where the table test, which has no engine, expects an empty
  // string.
  EXPECT_EQ(calls[0].args, (JavaArgs{activity, std::string("com.velmarstudio.quen1"), int32_t{0}}));
}

TEST_F(AndroidUtilTest, ANotificationForATimeOfDayIsScheduledForTodayAtThatTime) {
  // 21:30 local time. The day stays today even when that time has already passed, so the checks
  // below hold at whatever hour the test runs.
  LocalNotification::RegisterNotificationMessage("Rest", "Come back", 21, 30, false);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].className, LocalNotification::kJavaClass);
  EXPECT_EQ(calls[0].method, "NotificationMessage");
  ASSERT_EQ(calls[0].args.size(), 4u);
  // The last argument of the call, false, is handed on as the fourth Java argument.
  EXPECT_EQ(calls[0].args[3], JavaValue(false));
  // Java gets milliseconds since the epoch, while localtime_r needs seconds.
  const std::time_t at = static_cast<std::time_t>(std::get<int64_t>(calls[0].args[2]) / 1000);
  const std::time_t now = std::time(nullptr);
  std::tm shown{}, today{};
  localtime_r(&at, &shown);
  localtime_r(&now, &today);
  EXPECT_EQ(shown.tm_hour, 21);
  EXPECT_EQ(shown.tm_min, 30);
  EXPECT_EQ(shown.tm_sec, 0);
  // The day of the year and the year together identify the date.
  EXPECT_EQ(shown.tm_yday, today.tm_yday);
  EXPECT_EQ(shown.tm_year, today.tm_year);
}

TEST_F(AndroidUtilTest, TheEngineJniWrapperIsFetchedOncePerBridge) {
  Answer(EngineJniWrapper::kJavaClass, "Instance", JavaObject{"com.velmarstudio.applauncher.EngineJniWrapper", 7});
  // The first call asks Java and the second is answered from the kept object, which is why one
  // recorded call is expected for both.
  EXPECT_EQ(EngineJniWrapper::Instance().id, 7);
  EXPECT_EQ(EngineJniWrapper::Instance().id, 7);
  EXPECT_EQ(Calls().size(), 1u);
  auto other = std::make_unique<platform::RecordingJavaBridge>();
  platform::RecordingJavaBridge* second = other.get();
  // This destroys the first bridge, so from here on the java pointer of the fixture must not be
  // used.
  platform::JavaBridge::Install(std::move(other));
  // The new bridge has no scripted answer, so an id of 7 could only be the object kept from the
  // first one.
  EXPECT_NE(EngineJniWrapper::Instance().id, 7);  // the new Java side is asked, not the kept answer reused
  EXPECT_EQ(second->Calls().size(), 1u);
}

TEST_F(AndroidUtilTest, DeviceFactsOfTheAndroidPathsAndOfTheDesktop) {
  EXPECT_FALSE(OSUtility::IsHaveSDCard());  // no engine: the desktop, which has no card
  // The desktop answer is given without asking Java.
  EXPECT_TRUE(Calls().empty());
  engine::Engine engine;
  engine.GetApplication().SetPlatform(engine::RuntimePlatform::Android);
  // Only "mounted" counts as having a card; a removed card and one shared with a computer do not.
  for (const char* state : {"mounted", "removed", "shared"}) {
    SCOPED_TRACE(state);
    Answer(AndroidUtil::kEnvironmentClass, "getExternalStorageState", std::string(state));
    EXPECT_EQ(OSUtility::IsHaveSDCard(), std::string(state) == "mounted");
  }
  // Only the plain and the simplified Chinese names give "CN". Everything else in the table gives
  // "TW", including English and an unset language.
  const struct {
    const char* language;
    const char* code;
  } languages[] = {{"Chinese", "CN"}, {"ChineseSimplified", "CN"}, {"ChineseTraditional", "TW"}, {"English", "TW"},
                   {"", "TW"}};
  for (const auto& c : languages) {
    SCOPED_TRACE(c.language);
    engine.GetSystemInfo().systemLanguage = c.language;
    EXPECT_EQ(OSUtility::GetSystemLanguageCode(), c.code);
  }
  // The clock is read between two readings of the native millisecond function, which shows that
  // both use the same epoch and unit. Equal values are allowed because the three calls may fall
  // within one millisecond.
  const std::int64_t before = nilo::NILO_GetMilliSecond();
  const std::int64_t clock = OSUtility::GetMilliSecond();
  EXPECT_LE(before, clock);
  EXPECT_LE(clock, nilo::NILO_GetMilliSecond());
}

}  // namespace
