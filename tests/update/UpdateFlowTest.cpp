// The update flow driver: the first-run copy and its space question, Escape and the quit
// question, and the update run's boxes and break points against our own nginx over HTTPS.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "UpdateScreensFixture.h"
#include "nilo/Nilo.h"
#include "nilo/PackWriter.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/AndroidUtil.h"
#include "session/sdk/PVSorrel.h"
#include "support/HttpPeers.h"
#include "update/GameUpdateMan.h"
#include "update/PackFunc.h"
#include "update/Patcher.h"
#include "updatepack/PackBuilder.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BreakPointSdk final : public SDK::PVSorrel {
 public:
  void SetBreakPoint(SDK::POINT_STATE state) override { points->push_back(static_cast<int>(state)); }
  std::vector<int>* points = nullptr;
};

class UpdateFlowTest : public UpdateScreensTest {
 protected:
  void SetUp() override {
    UpdateScreensTest::SetUp();
    auto sdk = std::make_unique<BreakPointSdk>();
    sdk->points = &points;
    PVPlatformBase::ReplaceInstance(std::move(sdk));
    GameUpdateMan::ClearInstance();
    UpdateFlowHost& flow = UpdateFlowHost::Current();
    flow = {};
    flow.ExitGame = [this] { ++exits; };
    flow.StartRoutine = [this](engine::Routine r) { return owner->StartRoutine(std::move(r)); };
    flow.StopRoutine = [this](engine::RoutineId id) { owner->StopRoutine(id); };
    flow.EscapeReleased = [this] { return std::exchange(escape, false); };
    flow.FreeDiskSpace = [this] { return freeSpace; };
    AndroidUtil::ClearRestartRequest();
  }
  void TearDown() override {
    GameUpdateMan::ClearInstance();
    if (Patcher::HasInstance()) {
      Patcher::Instance().UpdateExit();
      Patcher::ClearInstance();
    }
    if (niloUp) {
      PackFunc::PackFinalize(true);
      nilo::NILO_Release();
    }
    UpdateFlowHost::Current() = {};
    PVPlatformBase::ReplaceInstance(nullptr);
    AndroidUtil::ClearRestartRequest();
    std::error_code ec;
    if (!run.empty()) fs::remove_all(run, ec);
    if (!site.empty()) fs::remove_all(HttpPeers::Get().Root() / site, ec);
    UpdateScreensTest::TearDown();
  }

  // A new start of the client: the driver, the engine and the screens are made again; the
  // folders and the server stay.
  void Restart() {
    GameUpdateMan::ClearInstance();
    if (Patcher::HasInstance()) {
      Patcher::Instance().UpdateExit();
      Patcher::ClearInstance();
    }
    UpdateScreensTest::TearDown();
    UpdateScreensTest::SetUp();
    AndroidUtil::ClearRestartRequest();
    points.clear();
    titles.clear();
    tips.clear();
  }

  // Steps until the routine has ended (or the clock runs out), pressing `answers` in turn on
  // each box that appears; answers how many boxes were shown.
  int RunFlow(engine::Routine routine, std::vector<int> answers = {}) {
    bool done = false;
    owner->StartRoutine([](engine::Routine inner, bool* end) -> engine::Routine {
      co_await std::move(inner);
      *end = true;
    }(std::move(routine), &done));
    int shown = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      harness->Step();
      if (WaitForUserClick* box = WaitForUserClick::CurMsgBox()) {
        tips.push_back(TextAt(this->box, "Frame_Message/Lay_Content/Frame_Middle/Lab_DownloadTips"));
        titles.push_back(TextAt(this->box, "Frame_Message/Lab_MsgTitle") + "|" +
                         TextAt(this->box, "Frame_Message/Lay_Content/Lab_Message"));
        ++shown;
        if (answers.empty()) break;
        const int answer = answers.front();
        answers.erase(answers.begin());
        if (answer == 1) {
          box->OnClickYes();
        } else {
          box->OnClickNo();
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return shown;
  }

  // A site of its own on the test server, a base pack at 1.0.0.0.0, and the engine's set-up.
  void ServeSite() {
    // A missing nginx is a broken set-up, not a reason to pass.
    REQUIRE_PEERS();
    std::string templ = (fs::temp_directory_path() / "update-flow-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    run = templ;
    site = run.filename().string();
    for (const char* d : {"res", "doc", "upd", "tmp"}) fs::create_directories(run / d);
    const fs::path base = run / "trees" / "1.0.0.0.0";
    Write(base / "Lua/a.lua", "a 1.0.0");
    std::string why;
    auto writer = nilo::PackWriter::Create((run / "res" / "base.pack").string(), &why);
    ASSERT_TRUE(writer) << why;
    const std::string bytes = ReadAll(base / "Lua/a.lua");
    ASSERT_TRUE(writer->AddFile("Lua/a.lua", {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                nilo::PackMethod::Zstd));
    ASSERT_TRUE(writer->Commit());
    ASSERT_TRUE(nilo::NILO_Init((run / "res").string(), (run / "doc").string(), (run / "upd").string(),
                                (run / "tmp").string()));
    niloUp = true;
    Serve("cli/ServerConfig.xml", "<ServerConfig/>");
    UpdateFlowHost& flow = UpdateFlowHost::Current();
    flow.GetDirectories = [this] {
      UpdateFlowHost::Directories d;
      d.res = (run / "res").string();
      d.doc = (run / "doc").string();
      d.lib = (run / "upd").string();
      d.tmp = (run / "tmp").string();
      d.updateServer1 = HttpPeers::Get().Url(site + "/upd1/");
      d.clientServer = HttpPeers::Get().Url(site + "/cli/");
      return d;
    };
    flow.PreparePatcher = [this] {
      Patcher& p = Patcher::Instance();
      p.Host.AppVersion = appVersion;
      p.Host.PackagedBaseVersion = "1.0.0.0";
      p.Host.ReadServerConfigFile = [](const std::string& file, std::string&, std::string&, std::string& android,
                                       std::string&) {
        android = "market://details?id=test";
        return ReadAll(file).find("<ServerConfig") != std::string::npos;
      };
      p.Host.Resolve = [](const std::string&, std::string&) { return std::vector<std::string>{"127.0.0.1"}; };
      p.Host.FreeDiskSpace = [this] { return freeSpace; };
    };
  }
  void Serve(const std::string& path, const std::string& text) const { Write(HttpPeers::Get().Root() / site / path, text); }
  // One pack 1.0.0.0.0 -> 1.0.1.0.0 and its list; `breakIt` serves a pack whose 7z is broken
  // under its own MD5, so the download passes and the install fails.
  void ServeOnePack(bool breakIt = false) {
    const fs::path tree = run / "trees" / "1.0.1.0.0";
    Write(tree / "Lua/a.lua", "a 1.0.1");
    std::string why;
    const fs::path served = HttpPeers::Get().Root() / site / "upd1";
    auto pack = updatepack::BuildPack(run / "trees" / "1.0.0.0.0", tree, "1.0.0.0.0", "1.0.1.0.0", served, &why);
    ASSERT_TRUE(pack) << why;
    if (breakIt) {
      const fs::path file = served / "1.0.0.0.0-1.0.1.0.0.jup";
      std::string bytes = ReadAll(file);
      for (std::size_t i = 0; i < bytes.size() && i < 64; ++i) bytes[i] = 'x';
      Write(file, bytes);
      pack = updatepack::DescribePack(file, &why);
      ASSERT_TRUE(pack) << why;
    }
    Serve("upd1/version.txt", updatepack::VersionListText("1.0.1.0.0", "1.0.0.0.0", "sample", {*pack}));
  }

  std::vector<int> points;
  std::vector<std::string> titles;
  std::vector<std::string> tips;
  int exits = 0;
  bool escape = false;
  std::int64_t freeSpace = 0;
  std::string appVersion = "1.0.0";
  fs::path run;
  std::string site;
  bool niloUp = false;
};

// ---- the first-run copy ----

TEST_F(UpdateFlowTest, InstallStageAsksForSpaceBelowTenPercentOverTheTotal) {
  struct Case { std::int64_t free; bool asks; };
  for (const Case c : {Case{1099, true}, Case{1100, false}, Case{0, false}}) {
    GameUpdateMan::ClearInstance();
    titles.clear();
    exits = 0;
    freeSpace = c.free;
    std::vector<std::string> none;
    UpdateFlowHost::Current().TotalSizeToCopy = [] { return std::int64_t{1000}; };
    UpdateFlowHost::Current().ListFilesToCopy = [&none] { return &none; };
    bool finished = false;
    UpdateFlowHost::Current().SetInstallFinished = [&finished](bool done) { finished = done; };
    const int shown = RunFlow(GameUpdateMan::Instance().RunInstallStage("base", (harness->RunDir() / "dest").string()), {1});
    EXPECT_EQ(shown, c.asks ? 1 : 0) << c.free;
    EXPECT_EQ(exits, c.asks ? 1 : 0) << c.free;
    if (c.asks) {
      EXPECT_EQ(TextAt(box, "Frame_Message/Lay_Content/Frame_Middle/Lab_Number"), "1 KB");
      EXPECT_EQ(titles.at(0), texts.Get("UpdateState_DiskSpaceFullErr") + "|" + texts.Get("UpdateString_EnsureEnoughSpaceMB"));
    } else {
      EXPECT_TRUE(finished) << "an empty list succeeds after the space check";
    }
  }
}

TEST_F(UpdateFlowTest, InstallStageCopiesTheListAndCountsOnlyWhatArrived) {
  const fs::path package = harness->RunDir() / "streaming";
  harness->Engine().GetApplication().SetStreamingAssetsPath(package);
  Write(package / "base/Lua/a.lua", std::string(300, 'a'));
  Write(package / "base/Lua/b.lua", std::string(700, 'b'));
  const fs::path dest = harness->RunDir() / "dest";
  std::vector<std::string> list = {"Lua/a.lua", "Lua/missing.lua", "Lua/b.lua"};
  std::int64_t total = 1100;
  UpdateFlowHost::Current().TotalSizeToCopy = [&total] { return total; };
  UpdateFlowHost::Current().ListFilesToCopy = [&list] { return &list; };
  bool finished = true;
  UpdateFlowHost::Current().SetInstallFinished = [&finished](bool done) { finished = done; };
  RunFlow(GameUpdateMan::Instance().RunInstallStage("base", dest.string()));
  EXPECT_FALSE(finished) << "a listed file that did not copy fails the stage";
  EXPECT_EQ(ReadAll(dest / "Lua/b.lua"), std::string(700, 'b')) << "the copy goes on after a failure";
  EXPECT_NE(ReadAll(harness->RunDir() / "DeviceLog.txt").find("RunInstallStage CopyAssetFileToPath Failed! Lua/missing.lua"),
            std::string::npos);
  list.erase(list.begin() + 1);
  total = 1000;
  RunFlow(GameUpdateMan::Instance().RunInstallStage("base", dest.string()));
  EXPECT_TRUE(finished);
  auto* bar = At(hot, "Sld_All")->GetComponent<engine::ui::Slider>();
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

// ---- Escape and the quit question ----

TEST_F(UpdateFlowTest, EscapeAsksToQuitCancelsTwoButtonBoxesAndLeavesOkBoxesAlone) {
  ASSERT_NO_FATAL_FAILURE(ServeSite());
  if (IsSkipped()) return;
  escape = true;
  GameUpdateMan::Instance().Tick(0);
  EXPECT_EQ(WaitForUserClick::CurMsgBox(), nullptr) << "nothing before the update starts";

  // No version list: the run ends at box B, then C.
  owner->StartRoutine(GameUpdateMan::Instance().UpdateRoutine());
  harness->Step();
  escape = true;
  GameUpdateMan::Instance().Tick(0);
  ASSERT_NE(WaitForUserClick::CurMsgBox(), nullptr);
  EXPECT_EQ(TextAt(box, "Frame_Message/Lay_Content/Lab_Message"), texts.Get("UpdateString_QuitGame"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (TextAt(box, "Frame_Message/Lay_Content/Lab_Message") == texts.Get("UpdateString_QuitGame") &&
         std::chrono::steady_clock::now() < deadline) {
    harness->Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(TextAt(box, "Frame_Message/Lay_Content/Lab_Message"), texts.Get("UpdateState_NetworkErr"))
      << "the run's own box replaces the quit question";
  escape = true;
  GameUpdateMan::Instance().Tick(0);
  harness->Step(3);
  ASSERT_NE(WaitForUserClick::CurMsgBox(), nullptr) << "Escape leaves box B alone";
  WaitForUserClick::CurMsgBox()->OnClickYes();
  while (exits == 0 && std::chrono::steady_clock::now() < deadline) {
    harness->Step();
    if (WaitForUserClick* shown = WaitForUserClick::CurMsgBox()) shown->OnClickYes();
  }
  EXPECT_EQ(exits, 1) << "box C exits once; the stopped question never answered";

  // Box D: Escape presses Cancel, which exits.
  ServeOnePack();
  GameUpdateMan::ClearInstance();
  Patcher::Instance().UpdateExit();
  Patcher::ClearInstance();
  points.clear();
  owner->StartRoutine(GameUpdateMan::Instance().UpdateRoutine());
  while (WaitForUserClick::CurMsgBox() == nullptr && std::chrono::steady_clock::now() < deadline) harness->Step();
  EXPECT_EQ(TextAt(box, "Frame_Message/Lay_Content/Lab_Message"), texts.Get("UpdateState_DownloadCheck"));
  escape = true;
  GameUpdateMan::Instance().Tick(0);
  harness->Step(3);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(points, (std::vector<int>{1, 3, 2}));

  // OK on the quit question quits.
  GameUpdateMan::ClearInstance();
  Patcher::Instance().UpdateExit();
  Patcher::ClearInstance();
  owner->StartRoutine(GameUpdateMan::Instance().UpdateRoutine());
  harness->Step();
  escape = true;
  GameUpdateMan::Instance().Tick(0);
  ASSERT_NE(WaitForUserClick::CurMsgBox(), nullptr);
  WaitForUserClick::CurMsgBox()->OnClickYes();
  harness->Step(2);
  EXPECT_EQ(exits, 3);
}

// ---- the update run ----

TEST_F(UpdateFlowTest, NetworkFailureShowsBThenCAndExits) {
  ASSERT_NO_FATAL_FAILURE(ServeSite());
  if (IsSkipped()) return;
  // No version list on the server: phase 1 fails twice.
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1, 1});
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], texts.Get("UpdateString_HasError") + "|" + texts.Get("UpdateState_NetworkErr"));
  EXPECT_EQ(titles[1], texts.Get("UpdateString_HasError") + "|" + texts.Get("UpdateState_NetConnectionErr"));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(points, (std::vector<int>{1, 2})) << "no break point before box B";
  EXPECT_FALSE(GameUpdateMan::Instance().IsUpdateSucceed());
}

TEST_F(UpdateFlowTest, TooOldApplicationLoopsOnTheReinstallBox) {
  ASSERT_NO_FATAL_FAILURE(ServeSite());
  if (IsSkipped()) return;
  ServeOnePack();
  appVersion = "0.9.0";
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1, 1});
  // Off Android the store address is empty: the first OK exits.
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], texts.Get("UpdateStatus_BeginUpdate") + "|" + texts.Get("UpdateString_HasFatalErrorNeedReinstall"));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(points, (std::vector<int>{1, 2}));
}

TEST_F(UpdateFlowTest, TooOldApplicationOnAndroidOpensTheStorePageAfterEveryOk) {
  ASSERT_NO_FATAL_FAILURE(ServeSite());
  if (IsSkipped()) return;
  ServeOnePack();
  appVersion = "0.9.0";
  auto bridge = std::make_unique<platform::RecordingJavaBridge>();
  platform::RecordingJavaBridge* java = bridge.get();
  platform::JavaBridge::Install(std::move(bridge));
  harness->Engine().GetApplication().SetPlatform(engine::RuntimePlatform::Android);
  // Two OKs; the third box is left waiting.
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1, 1});
  std::vector<std::string> opened;
  for (const platform::JavaCall& call : java->Calls()) {
    if (call.fieldRead || call.method != "OpenUrl") continue;
    ASSERT_FALSE(call.args.empty());
    const auto* url = std::get_if<std::string>(&call.args.back());
    opened.push_back(url != nullptr ? *url : "<not a string>");
  }
  platform::JavaBridge::Install(nullptr);
  ASSERT_EQ(titles.size(), 3u) << "box A comes back after each visit to the store";
  for (const std::string& title : titles) {
    EXPECT_EQ(title, texts.Get("UpdateStatus_BeginUpdate") + "|" + texts.Get("UpdateString_HasFatalErrorNeedReinstall"));
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=test", "market://details?id=test"}));
  EXPECT_EQ(exits, 0) << "the loop never gives up on its own";
  EXPECT_EQ(points, (std::vector<int>{1, 2}));
  EXPECT_FALSE(GameUpdateMan::Instance().IsUpdateSucceed());
}

TEST_F(UpdateFlowTest, DownloadQuestionCancelExitsAndOkInstallsThePack) {
  ASSERT_NO_FATAL_FAILURE(ServeSite());
  if (IsSkipped()) return;
  ServeOnePack();
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {0});
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], texts.Get("UpdateStatus_BeginUpdate") + "|" + texts.Get("UpdateState_DownloadCheck"));
  EXPECT_EQ(tips.at(0), texts.Get("UpdateStatus_WifiTips"));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(points, (std::vector<int>{1, 3, 2}));

  GameUpdateMan::ClearInstance();
  Patcher::Instance().UpdateExit();
  Patcher::ClearInstance();
  points.clear();
  titles.clear();
  // Free space below the need: box E.
  freeSpace = 1000;
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1, 1});
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1].substr(0, texts.Get("UpdateString_HasFatalError").size()), texts.Get("UpdateString_HasFatalError"));
  EXPECT_EQ(points, (std::vector<int>{1, 3, 4, 2}));

  GameUpdateMan::ClearInstance();
  Patcher::Instance().UpdateExit();
  Patcher::ClearInstance();
  points.clear();
  titles.clear();
  freeSpace = 0;
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1});
  EXPECT_EQ(titles.size(), 1u) << "the desktop network counts as Wi-Fi: no second question";
  EXPECT_TRUE(GameUpdateMan::Instance().IsUpdateSucceed());
  EXPECT_EQ(points, (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(Patcher::Instance().m_CurrentVersion.ToString(), "1.0.1.0.0");
  EXPECT_TRUE(ShownAt(hot, "Frame_Info/Frame_Promotion")) << "the promotion runs while packs download";
}

TEST_F(UpdateFlowTest, BrokenPackRestartsTwiceThenAsks) {
  ASSERT_NO_FATAL_FAILURE(ServeSite());
  if (IsSkipped()) return;
  ServeOnePack(true);
  for (int start = 1; start <= GameUpdateMan::kInstallFailuresBeforeAsking; ++start) {
    SCOPED_TRACE(start);
    Restart();
    RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1, 0});
    ASSERT_EQ(titles.size(), 2u) << "the download question, then H or I";
    if (start < GameUpdateMan::kInstallFailuresBeforeAsking) {
      // Box H, then the restart.
      EXPECT_EQ(AndroidUtil::RestartRequestedMs(), 200);
      EXPECT_EQ(points, (std::vector<int>{1, 3, 4, 2}));
      EXPECT_EQ(exits, 0);
    } else {
      // Box I in place of H: Cancel exits, nothing restarts.
      EXPECT_EQ(AndroidUtil::RestartRequestedMs(), -1);
      EXPECT_NE(titles.back().find("pack_file_broken"), std::string::npos) << titles.back();
      EXPECT_EQ(exits, 1);
    }
  }
  // The server's fixed pack installs and clears the count.
  ServeOnePack(false);
  Restart();
  RunFlow(GameUpdateMan::Instance().UpdateRoutine(), {1});
  EXPECT_TRUE(GameUpdateMan::Instance().IsUpdateSucceed());
  EXPECT_FALSE(fs::exists(run / "upd" / "patcher/config/install_failures.sw"));
}

}  // namespace
}  // namespace client::test
