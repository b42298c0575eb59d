// The update engine's set-up and phases against our own nginx over HTTPS: servers and versions,
// the pack chain with downloads, retries and faults, and the packs made by the pack tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <chrono>
#include <thread>
#include <string>

#include "nilo/Nilo.h"
#include "nilo/PackSet.h"
#include "nilo/PackWriter.h"
#include "support/FrameHarness.h"
#include "EndlessServer.h"
#include "support/HttpPeers.h"
#include "update/OBBManager.h"
#include "update/PackFunc.h"
#include "update/Patcher.h"
#include "update/UpdateInfoUtil.h"
#include "updatepack/PackBuilder.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using test::HttpPeers;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

TORVEN_VER V(const char* text) {
  TORVEN_VER v;
  EXPECT_TRUE(v.Parse(text)) << text;
  return v;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr auto kPending = static_cast<UpdateRetCode>(-1);

class PatcherPhasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing nginx is a broken set-up, not a reason to pass.
    REQUIRE_PEERS();
    std::string templ = (fs::temp_directory_path() / "patcher-phases-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    run_ = templ;
    site_ = run_.filename().string();  // each test's own folder on the server
    for (const char* d : {"res", "doc", "upd", "tmp"}) fs::create_directories(run_ / d);
    // The base resources at 1.0.0.0.0.
    base_ = run_ / "trees" / "1.0.0.0.0";
    Write(base_ / "Lua/a.lua", "a 1.0.0");
    Write(base_ / "Data/d.data", "d 1.0.0");
    std::string why;
    auto writer = nilo::PackWriter::Create((run_ / "res" / "base.pack").string(), &why);
    ASSERT_TRUE(writer) << why;
    for (const char* name : {"Lua/a.lua", "Data/d.data"}) {
      const std::string bytes = ReadAll(base_ / name);
      ASSERT_TRUE(writer->AddFile(name, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                  nilo::PackMethod::Zstd));
    }
    ASSERT_TRUE(writer->Commit());
    ASSERT_TRUE(nilo::NILO_Init((run_ / "res").string(), (run_ / "doc").string(), (run_ / "upd").string(),
                                (run_ / "tmp").string()));
    ServeConfig("<ServerConfig/>");
  }
  void TearDown() override {
    if (Patcher::HasInstance()) {
      Patcher::Instance().UpdateExit();
      Patcher::ClearInstance();
    }
    PackFunc::PackFinalize(true);
    nilo::NILO_Release();
    std::error_code ec;
    if (!run_.empty()) fs::remove_all(run_, ec);
    fs::remove_all(HttpPeers::Get().Root() / site_, ec);
  }

  std::string Url(const std::string& path) const { return HttpPeers::Get().Url(site_ + "/" + path); }
  void Serve(const std::string& path, const std::string& text) const { Write(HttpPeers::Get().Root() / site_ / path, text); }
  void ServeConfig(const std::string& text) const { Serve("cli/ServerConfig.xml", text); }

  // Builds the pack from the tree of `from` to the tree of `to` and serves it.
  updatepack::BuiltPack MakePack(const std::string& from, const std::string& to) {
    std::string why;
    const auto pack = updatepack::BuildPack(run_ / "trees" / from, run_ / "trees" / to, from, to,
                                            HttpPeers::Get().Root() / site_ / "upd1", &why);
    EXPECT_TRUE(pack) << why;
    return pack ? *pack : updatepack::BuiltPack{};
  }
  // Trees 1.0.1.0.0 and 1.0.2.0.0: each changes the Lua file, the data file and adds a bundle.
  std::vector<updatepack::BuiltPack> TwoPacks() {
    for (const char* v : {"1.0.1.0.0", "1.0.2.0.0"}) {
      const fs::path tree = run_ / "trees" / v;
      Write(tree / "Lua/a.lua", std::string("a ") + v);
      Write(tree / "Data/d.data", std::string("d ") + v);
      Write(tree / "AssetBundles/Android/scene/s.bundle", std::string("s ") + v);
    }
    return {MakePack("1.0.0.0.0", "1.0.1.0.0"), MakePack("1.0.1.0.0", "1.0.2.0.0")};
  }
  void ServeList(const std::vector<updatepack::BuiltPack>& packs, const std::string& latest = "1.0.2.0.0",
                 const std::string& base = "1.0.0.0.0") {
    Serve("upd1/version.txt", updatepack::VersionListText(latest, base, "sample", packs));
  }

  Patcher& Start(std::string update1 = {}, std::string update2 = {}, std::string update3 = {},
                 std::string client = {}) {
    if (!Patcher::HasInstance() || Patcher::Instance().Host.ObbDir.empty()) Patcher::ClearInstance();
    Patcher& p = Patcher::Instance();
    p.Host.AppVersion = "1.0.0";
    p.Host.PackagedBaseVersion = "1.0.0.0";
    p.Host.ReadServerConfigFile = [](const std::string& file, std::string& dyn, std::string& acc, std::string&,
                                     std::string&) {
      const std::string text = ReadAll(file);
      dyn = "https://user:secret@dyn.example/list/";
      acc = "https://acc.example/roles/";
      return text.find("<ServerConfig") != std::string::npos;
    };
    p.Host.Resolve = [](const std::string&, std::string&) { return std::vector<std::string>{"127.0.0.1"}; };
    // The retries' wall clock is the frame clock here, so their waits cost frames, not seconds.
    p.Host.Clock = [this] { return harness_.Engine().GetTime().GameTimeExact(); };
    if (update1.empty()) update1 = Url("upd1/");
    if (client.empty()) client = Url("cli/");
    Run(p.Init((run_ / "res").string(), (run_ / "doc").string(), (run_ / "upd").string(), (run_ / "tmp").string(),
               update1, update2, update3, client));
    return p;
  }
  // Runs a routine to its end on a fixed-step engine; answers the game time it took.
  double Run(engine::Routine routine, const UpdateRetCode* code = nullptr) {
    const double before = harness_.Engine().GetTime().GameTimeExact();
    harness_.Engine().GetRoutines().Start(nullptr, std::move(routine));
    // Transfers take real time while frames are nearly free: a short nap per frame, bounded by
    // the clock so a hang fails instead of stalling.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (harness_.Engine().GetRoutines().RunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      harness_.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(harness_.Engine().GetRoutines().RunningCount(), 0u);
    if (code != nullptr) {
      EXPECT_NE(*code, kPending);
    }
    return harness_.Engine().GetTime().GameTimeExact() - before;
  }
  UpdateRetCode Phase(engine::Routine (*phase)(UpdateRetCode*)) {
    UpdateRetCode code = kPending;
    Run(phase(&code), &code);
    return code;
  }
  std::string Record() const { return ReadAll(run_ / "upd" / "patcher" / "config" / "game_ver.sw"); }
  std::string Log() const { return ReadAll(run_ / "doc" / "Logs" / "update.log"); }
  std::string InForce(const std::string& name) const {
    if (fs::exists(run_ / "upd" / name)) return ReadAll(run_ / "upd" / name);
    nilo::NILO_InitPackages((run_ / "res").string());
    const auto hit = nilo::PackSet::Instance().Find(name);
    const auto bytes = hit ? hit->pack->Read(*hit->entry) : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
  }
  std::string Access() const {
    const std::string all = HttpPeers::Get().Nginx().AccessLog();
    std::string mine;
    std::size_t start = 0;
    while (start < all.size()) {
      const std::size_t end = std::min(all.find('\n', start), all.size());
      const std::string line = all.substr(start, end - start);
      if (line.find(site_) != std::string::npos) mine += line + "\n";
      start = end + 1;
    }
    return mine;
  }
  // nginx writes a request's line once the answer has gone out, which can be after the client
  // has read it and moved on: waits (a little) until `needle` has shown up `count` times.
  std::string AccessOnce(const std::string& needle, int count) const {
    std::string access = Access();
    for (int i = 0; i < 100 && Count(access, needle) < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      access = Access();
    }
    return access;
  }
  // No persistent updater file but the log holds a path of this machine.
  void ExpectNoAbsolutePaths() const {
    for (const fs::path& dir : {run_ / "upd", run_ / "doc"}) {
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "update.log") continue;
        const std::string text = ReadAll(entry.path());
        EXPECT_EQ(text.find(run_.string()), std::string::npos) << entry.path();
        EXPECT_EQ(text.find("/tmp/"), std::string::npos) << entry.path();
      }
    }
  }

  support::FrameHarness harness_;
  fs::path run_, base_;
  std::string site_;
};

TEST_F(PatcherPhasesTest, BothPacksAreDownloadedAndInstalledInOrder) {
  ServeList(TwoPacks());
  Patcher& p = Start();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
  EXPECT_EQ(p.m_CurrentVersion.ToString(), "1.0.0.0.0");
  EXPECT_EQ(p.PinnedAddress("127.0.0.1"), "") << "an address needs no look-up";
  EXPECT_EQ(p.strDynamicServerHostName, "dyn.example");
  p.LogString("Error downloading \"https://u:pw@h.example/x\": HTTP 404, then https://plain.example/@y");
  EXPECT_EQ(Log().find("secret"), std::string::npos) << "user information never reaches the log";
  // The run's own paths hold random letters, so the password is looked for as it was written.
  EXPECT_EQ(Log().find("u:pw"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("pw@"), std::string::npos) << Log();
  EXPECT_NE(Log().find("\"https://h.example/x\": HTTP 404, then https://plain.example/@y"), std::string::npos) << Log();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase2), UpdateRetCode::success) << Log();
  UpdateRetCode third = kPending;
  Run(Patcher::UpdatePhase3(&third));
  EXPECT_EQ(third, kPending) << "phase 3 leaves phase 2's result";
  EXPECT_EQ(Record(), "1.0.2.0.0\n1.0.0.0.0\n");
  EXPECT_EQ(InForce("Lua/a.lua"), "a 1.0.2.0.0");
  EXPECT_EQ(InForce("Data/d.data"), "d 1.0.2.0.0");
  EXPECT_EQ(ReadAll(run_ / "upd" / "AssetBundles" / "s.bundle"), "s 1.0.2.0.0");
  const std::string access = AccessOnce("GET /" + site_ + "/upd1/1.0.1.0.0-1.0.2.0.0.jup", 1);
  EXPECT_EQ(Count(access, "GET /" + site_ + "/upd1/1.0.0.0.0-1.0.1.0.0.jup"), 1) << access;
  EXPECT_EQ(Count(access, "GET /" + site_ + "/upd1/1.0.1.0.0-1.0.2.0.0.jup"), 1) << access;
  EXPECT_TRUE(fs::is_empty(run_ / "upd" / "patcher" / "temp") ||
              !fs::exists(run_ / "upd" / "patcher" / "temp" / "1.0.1.0.0-1.0.2.0.0.jup"));
  ExpectNoAbsolutePaths();
}

TEST_F(PatcherPhasesTest, AVerifiedPackOnDiskIsInstalledWithoutARequest) {
  const auto packs = TwoPacks();
  ServeList({packs[0]}, "1.0.1.0.0");
  fs::create_directories(run_ / "upd" / "patcher" / "temp");
  fs::copy_file(packs[0].file, run_ / "upd" / "patcher" / "temp" / packs[0].file.filename());
  Start();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase2), UpdateRetCode::success) << Log();
  EXPECT_EQ(Record(), "1.0.1.0.0\n1.0.0.0.0\n");
  EXPECT_EQ(Count(Access(), ".jup"), 0) << Access();
  EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "temp" / packs[0].file.filename())) << "deleted after install";
}

TEST_F(PatcherPhasesTest, PackFaultsEndTheRunWithTheirCodes) {
  const auto packs = TwoPacks();
  struct Case {
    const char* name;
    std::function<void(updatepack::BuiltPack&)> spoil;
    UpdateRetCode code;
    int downloads;
  };
  const Case cases[] = {
      {"a listed MD5 that no download matches", [](updatepack::BuiltPack& p) { p.md5 = std::string(32, 'a'); },
       UpdateRetCode::md5_not_match, 1},
      {"a corrupt archive",
       [](updatepack::BuiltPack& p) {
         std::string bytes = ReadAll(p.file);
         bytes.resize(bytes.size() / 2);
         Write(p.file, bytes);
         p.md5 = updatepack::FileMd5(p.file);
         p.size = static_cast<std::int64_t>(bytes.size());
       },
       UpdateRetCode::pack_file_broken, 1},
      {"an empty pack file",
       [](updatepack::BuiltPack& p) {
         Write(p.file, "");
         p.md5 = updatepack::FileMd5(p.file);
         p.size = 0;
       },
       UpdateRetCode::pack_file_broken, 1},
  };
  const std::string packGet = "GET /" + site_ + "/upd1/1.0.0.0.0-1.0.1.0.0.jup";
  int fetched = 0;  // by every case so far
  for (const Case& c : cases) {
    updatepack::BuiltPack pack = MakePack("1.0.0.0.0", "1.0.1.0.0");
    c.spoil(pack);
    ServeList({pack}, "1.0.1.0.0");
    Start();
    ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << c.name << Log();
    EXPECT_EQ(Phase(&Patcher::UpdatePhase2), c.code) << c.name << "\n" << Log();
    fetched += c.downloads;
    EXPECT_EQ(Count(AccessOnce(packGet, fetched), packGet), fetched) << c.name;
    EXPECT_EQ(Record(), "1.0.0.0.0\n1.0.0.0.0\n") << c.name;
    EXPECT_TRUE(fs::is_empty(run_ / "upd" / "patcher" / "temp")) << c.name;
    EXPECT_EQ(InForce("Lua/a.lua"), "a 1.0.0") << c.name;
    Patcher::Instance().UpdateExit();
  }
  ExpectNoAbsolutePaths();
}

TEST_F(PatcherPhasesTest, RefusedPackRequestsAreRetriedSixSecondsApartThenGiveUp) {
  const auto packs = TwoPacks();
  ServeList({packs[0]}, "1.0.1.0.0");
  // The list comes from the first server, the packs from a server that answers 404 or 503.
  const std::string fault = HttpPeers::Get().Url("fault/status/503/");
  for (const std::string& packServer : {Url("missing/"), fault}) {
    Patcher& p = Start();
    ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
    p.strUpdateServerDir1 = packServer;
    UpdateRetCode code = kPending;
    const double took = Run(Patcher::UpdatePhase2(&code), &code);
    EXPECT_EQ(code, UpdateRetCode::connect_fail) << packServer << "\n" << Log();
    EXPECT_EQ(Count(Log(), "DownloadMan net_err begin retry"), 10) << packServer;
    EXPECT_EQ(Count(Log(), "DownloadMan fail to get pack size"), 11) << packServer;
    EXPECT_GE(took, 60.0) << "ten gaps of at least six seconds";
    EXPECT_EQ(Record(), "1.0.0.0.0\n1.0.0.0.0\n");
    p.UpdateExit();
  }
}

TEST_F(PatcherPhasesTest, RetriesOfARefusedPackWaitLongerEachTimeOnTheWallUpToACap) {
  // A fixed-step run's frame clock races ahead of the wall: here the wall runs at half its speed,
  // and the retries once came as soon as the frame clock allowed, three seconds apart on it.
  const auto packs = TwoPacks();
  ServeList({packs[0]}, "1.0.1.0.0");
  Patcher& p = Start();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
  p.strUpdateServerDir1 = Url("missing/");
  p.Host.Clock = [this] { return harness_.Engine().GetTime().GameTimeExact() / 2.0; };
  UpdateRetCode code = kPending;
  harness_.Engine().GetRoutines().Start(nullptr, Patcher::UpdatePhase2(&code));
  std::vector<double> retries;  // the wall time of each retry's log line
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (harness_.Engine().GetRoutines().RunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    harness_.Step();
    if (Count(Log(), "DownloadMan net_err begin retry") > static_cast<int>(retries.size())) {
      retries.push_back(p.Host.Clock());
    }
  }
  ASSERT_EQ(code, UpdateRetCode::connect_fail) << Log();
  ASSERT_EQ(retries.size(), 10u) << Log();
  const double expected[] = {6, 12, 24, 30, 30, 30, 30, 30, 30, 30};  // before retry 1 to 10
  for (std::size_t i = 1; i < retries.size(); ++i) {
    // Each gap is the wait asked for, to within a frame and the probe that fails before it.
    EXPECT_GE(retries[i] - retries[i - 1], expected[i]) << "before retry " << i + 1;
    EXPECT_LT(retries[i] - retries[i - 1], expected[i] + 1.0) << "before retry " << i + 1;
  }
  p.UpdateExit();
}

TEST_F(PatcherPhasesTest, APackCutMidDownloadIsFetchedAgainAndInstalled) {
  const auto packs = TwoPacks();
  ServeList({packs[0]}, "1.0.1.0.0");
  HttpPeers::Get().Faults().SetBody(site_ + "/" + packs[0].file.filename().string(), ReadAll(packs[0].file));
  Patcher& p = Start();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
  p.strUpdateServerDir1 = HttpPeers::Get().Url("fault/cutonce/" + site_ + "/");
  ASSERT_EQ(Phase(&Patcher::UpdatePhase2), UpdateRetCode::success) << Log();
  EXPECT_EQ(Record(), "1.0.1.0.0\n1.0.0.0.0\n");
  EXPECT_EQ(Count(Log(), "DownloadMan net_partial_file! file: 1.0.0.0.0-1.0.1.0.0.jup"), 1) << Log();
  EXPECT_EQ(Count(Log(), "DownloadMan net_err begin retry 1"), 1) << "a cut counts against the budget";
  EXPECT_EQ(InForce("Lua/a.lua"), "a 1.0.1.0.0");
}

TEST_F(PatcherPhasesTest, FreeSpaceIsCheckedUnlessItCannotBeMeasured) {
  Patcher::ClearInstance();
  Patcher& p = Patcher::Instance();
  struct Case {
    std::int64_t free;
    UpdateRetCode code;
  };
  for (const Case c : {Case{0, UpdateRetCode::success}, Case{50, UpdateRetCode::disk_no_space},
                       Case{100, UpdateRetCode::success}}) {
    p.Host.FreeDiskSpace = [free = c.free] { return free; };
    EXPECT_EQ(p.CheckDiskFreeSpace(100), c.code) << c.free;
  }
}

TEST_F(PatcherPhasesTest, VersionRulesOfPhaseOne) {
  ServeList(TwoPacks(), "1.0.2.0.0", "1.2.3.9.9");
  {
    Patcher& p = Start();
    p.Host.AppVersion = "1.2.3";
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << "1.2.3 is not below 1.2.3\n" << Log();
    p.Host.AppVersion = "1.2.2";
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::patcher_version_too_new);
    p.UpdateExit();
  }
  ServeList(TwoPacks());
  {
    // Updates built on an older base are thrown away for the packaged one.
    nilo::NILO_InitPackages((run_ / "res").string());
    const std::string baseEntry = PackFunc::CalcPackFileMd5("Lua/a.lua");
    std::string why;
    auto stale = nilo::PackWriter::Create((run_ / "upd" / "update.pack").string(), &why);
    ASSERT_TRUE(stale) << why;
    ASSERT_TRUE(stale->AddFile("Lua/a.lua", {reinterpret_cast<const std::uint8_t*>("stale"), 5}, nilo::PackMethod::Zstd));
    ASSERT_TRUE(stale->Commit());
    stale.reset();
    Write(run_ / "upd" / "patcher" / "config" / "game_ver.sw", "1.0.5.0.0\n0.9.0.0.0\n");
    Write(run_ / "upd" / "Lua" / "stale.lua", "stale");
    Patcher& p = Start();
    ASSERT_NE(PackFunc::CalcPackFileMd5("Lua/a.lua"), baseEntry) << "the stale update is in force at first";
    ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
    EXPECT_EQ(PackFunc::CalcPackFileMd5("Lua/a.lua"), baseEntry) << "the cleaned update pack is no longer read";
    EXPECT_EQ(Record(), "1.0.0.0.0\n1.0.0.0.0\n");
    EXPECT_EQ(p.m_CurrentVersion.ToString(), "1.0.0.0.0");
    EXPECT_NE(Log().find("0.9.0.0.0 < 1.0.0.0.0"), std::string::npos);
    EXPECT_FALSE(fs::exists(run_ / "upd" / "Lua" / "stale.lua"));
    p.UpdateExit();
  }
  {
    const int before = Count(Access(), "GET /");
    Patcher& p = Start();
    p.Host.SkipUpdate = true;
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success);
    EXPECT_EQ(Phase(&Patcher::UpdatePhase2), UpdateRetCode::success);
    EXPECT_EQ(Count(Access(), "GET /"), before) << "a skipped update asks nothing";
    p.UpdateExit();
  }
}

TEST_F(PatcherPhasesTest, ServerFilesThatCannotBeUsedEndPhaseOne) {
  ServeList(TwoPacks());
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string update1;
    UpdateRetCode code;
  };
  const Case cases[] = {
      {"an empty version list", [this] { Serve("upd1/version.txt", ""); }, "", UpdateRetCode::patcher_invalid_ver_file},
      {"an empty server configuration", [this] { ServeConfig(""); }, "", UpdateRetCode::download_fail},
      {"no version list anywhere", [] {}, "https://127.0.0.1:1/", UpdateRetCode::download_fail},
      {"a server that is not https", [] {}, "http://127.0.0.1/upd1/", UpdateRetCode::download_fail},
  };
  for (const Case& c : cases) {
    ServeList(TwoPacks());
    ServeConfig("<ServerConfig/>");
    c.prepare();
    Patcher& p = Start(c.update1);
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), c.code) << c.name << "\n" << Log();
    if (c.code == UpdateRetCode::patcher_invalid_ver_file) {
      EXPECT_FALSE(fs::exists(p.strGameNewVerFile)) << "a malformed list is deleted";
    }
    p.UpdateExit();
  }
}

TEST_F(PatcherPhasesTest, AListedPackSizeOutOfRangeRefusesTheListBeforeAnyPackIsAsked) {
  // A size of -1 once lifted the download's bound to what the server announced; sizes of 2^62 and
  // 2^63-1 overflowed the sum the space check reads.
  const auto packs = TwoPacks();
  for (const char* size : {"-1", "4611686018427387904", "9223372036854775807"}) {
    Serve("upd1/version.txt", updatepack::VersionListText("1.0.2.0.0", "1.0.0.0.0", "sample", {packs[0]}) +
                                  packs[1].from + "-" + packs[1].to + " " + packs[1].md5 + " " + size + "\n");
    Patcher& p = Start();
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::patcher_invalid_ver_file) << size << "\n" << Log();
    EXPECT_NE(Log().find("LoadVersions: pack size out of range (0 to 1099511627776) on line 4: \"" + std::string(size) + "\""),
              std::string::npos)
        << Log();
    EXPECT_FALSE(fs::exists(p.strGameNewVerFile)) << "a broken list is deleted";
    EXPECT_EQ(Count(Access(), ".jup"), 0) << Access();
    p.UpdateExit();
  }
}

TEST_F(PatcherPhasesTest, TheFirstServerAnsweringOnItsThirdAttemptEndsTheSearch) {
  const std::string flaky = HttpPeers::Get().Url("fault/flaky/3/" + site_ + "/");
  const std::string second = HttpPeers::Get().Url("fault/status/404/" + site_ + "/two/");
  const std::string third = HttpPeers::Get().Url("fault/status/404/" + site_ + "/three/");
  Patcher& p = Start(flaky, second, third);
  // The flaky server's answer is no version list, so the phase ends there.
  EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::patcher_invalid_ver_file) << Log();
  int first = 0, others = 0;
  for (const auto& r : HttpPeers::Get().Faults().Requests()) {
    if (r.method == "GET" && r.path.find("flaky/3/" + site_ + "/version.txt") != std::string::npos) ++first;
    if (r.path.find(site_ + "/two/") != std::string::npos || r.path.find(site_ + "/three/") != std::string::npos) ++others;
  }
  EXPECT_EQ(first, 3);
  EXPECT_EQ(others, 0);
  p.UpdateExit();
}

// An expansion file: a package holding the given packs under their names.
void MakeObb(const fs::path& file, const std::vector<fs::path>& packs, const std::vector<std::string>& extra = {}) {
  std::string why;
  auto writer = nilo::PackWriter::Create(file.string(), &why);
  ASSERT_TRUE(writer) << why;
  for (const fs::path& pack : packs) {
    const std::string bytes = ReadAll(pack);
    ASSERT_TRUE(writer->AddFile(pack.filename().string(),
                                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                nilo::PackMethod::Zstd));
  }
  for (const std::string& name : extra) ASSERT_TRUE(writer->AddFile(name, {}, nilo::PackMethod::Zstd));
  ASSERT_TRUE(writer->Commit());
}

TEST_F(PatcherPhasesTest, PacksInTheExpansionFilesAreCopiedInsteadOfDownloaded) {
  const auto packs = TwoPacks();
  ServeList(packs);
  const fs::path obb = run_ / "tmp" / "obb";
  fs::create_directories(obb);
  MakeObb(obb / "main.10000000.com.example.sample.obb", {packs[0].file}, {"notes-a-b.txt", "1.0.9.0.0.jup"});
  Write(obb / "patch.10000000.com.example.sample.obb", "not a package");
  Patcher::ClearInstance();
  Patcher& p = Patcher::Instance();
  p.Host.ObbDir = obb.string();
  p.Host.PackageIdentifier = "com.example.sample";
  p.Host.VersionCode = 10000000;
  // Start() keeps the host settings it does not set.
  Patcher& q = Start();
  ASSERT_EQ(&p, &q);
  EXPECT_EQ(q.m_OBBManager.MainObbMaxVersion.ToString(), "1.0.1.0.0");
  EXPECT_EQ(q.m_OBBManager.PatchObbMaxVersion.ToString(), "0.0.0.0.0");
  ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
  EXPECT_EQ(UpdateInfoUtil::GetUpdateInfo().totalUpdateFileSize, packs[1].size)
      << "a pack in the expansion files is not downloaded";
  EXPECT_EQ(q.VersionManCalcSize(q.m_CurrentVersion, V("1.0.2.0.0")), packs[0].size + packs[1].size);
  ASSERT_EQ(Phase(&Patcher::UpdatePhase2), UpdateRetCode::success) << Log();
  EXPECT_EQ(Record(), "1.0.2.0.0\n1.0.0.0.0\n");
  EXPECT_NE(Log().find("OBBManager Main OBB UnpackFileToDir: 1.0.0.0.0-1.0.1.0.0.jup"), std::string::npos);
  const std::string access = AccessOnce("GET /" + site_ + "/upd1/1.0.1.0.0-1.0.2.0.0.jup", 1);
  EXPECT_EQ(Count(access, "GET /" + site_ + "/upd1/1.0.0.0.0-1.0.1.0.0.jup"), 0);
  EXPECT_EQ(Count(access, "GET /" + site_ + "/upd1/1.0.1.0.0-1.0.2.0.0.jup"), 1);
  q.UpdateExit();
  q.m_OBBManager.CheckObbDelete(V("1.0.1.0.0"));
  EXPECT_FALSE(fs::exists(obb / "main.10000000.com.example.sample.obb")) << "everything it holds is installed";
  EXPECT_TRUE(fs::exists(obb / "patch.10000000.com.example.sample.obb")) << "a file that did not open is kept";
}

TEST_F(PatcherPhasesTest, HostsArePinnedToTheirFirstUsableAddress) {
  Patcher::ClearInstance();
  Patcher& p = Patcher::Instance();
  int calls = 0;
  std::string err;
  p.Host.Resolve = [&calls](const std::string&, std::string&) {
    ++calls;
    return std::vector<std::string>{"not an address", "fe80::1", "10.0.0.1"};
  };
  EXPECT_TRUE(p.DNSResolving(2, "update.example", err));
  EXPECT_EQ(p.PinnedAddress("update.example"), "[fe80::1]");
  p.Host.Resolve = [&calls](const std::string&, std::string& error) {
    ++calls;
    error = "unknown host";
    return std::vector<std::string>{};
  };
  calls = 0;
  EXPECT_FALSE(p.DNSResolving(2, "gone.example", err));
  EXPECT_EQ(err, "unknown host");
  EXPECT_EQ(calls, 1) << "an error ends the tries";
  p.Host.Resolve = [&calls](const std::string&, std::string&) {
    ++calls;
    return std::vector<std::string>{};
  };
  calls = 0;
  EXPECT_FALSE(p.DNSResolving(2, "empty.example", err));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(p.PinnedAddress("empty.example"), "");
}

// An endless server behind an nginx of its own: the update engine speaks HTTPS only.
struct EndlessOverTls {
  explicit EndlessOverTls(test::EndlessServer::Answer answer) : endless(answer) {
    up = endless.Up() && nginx.Start(fs::temp_directory_path(), endless.Port());
  }
  std::string Url(const std::string& path) const { return nginx.Url("fault/" + path); }
  test::EndlessServer endless;
  test::NginxServer nginx;
  bool up = false;
};

TEST_F(PatcherPhasesTest, AnEndlessConfigurationOrVersionListFailsPhaseOneAndTheNextRunSucceeds) {
  ServeList(TwoPacks());
  struct Case {
    const char* name;
    bool configEndless;  // else the version list is
    const char* logged;
    const char* file;
  };
  const Case cases[] = {
      {"ServerConfig.xml", true, "FetchServerConfigFile Failed! DownloadTaskErrorCode: NetworkError: ", "patcher/ServerConfig.xml"},
      {"version.txt", false, "FetchServerVersionFile Failed! DownloadTaskErrorCode: NetworkError: ",
       "patcher/temp/game_servernewver.sw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessOverTls server({});
    ASSERT_TRUE(server.up);
    const test::EndlessServer& endless = server.endless;
    Patcher& p = c.configEndless ? Start({}, {}, {}, server.Url("cli/")) : Start(server.Url("upd1/"));
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::download_fail) << Log();
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    EXPECT_NE(Log().find("CURLE_FILESIZE_EXCEEDED (more than 16777216 bytes)"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(run_ / "upd" / c.file)) << "nothing of it is kept";
    EXPECT_EQ(endless.Answers(), 4) << "each of the four attempts is refused at the cap";
    EXPECT_LT(endless.BytesSent(), std::int64_t{4} * (64 << 20));
    // The server mends its ways: the next run of phase 1 goes through.
    (c.configEndless ? p.strClientServerDir : p.strUpdateServerDir1) = c.configEndless ? Url("cli/") : Url("upd1/");
    EXPECT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
    p.UpdateExit();
  }
}

TEST_F(PatcherPhasesTest, APackLongerThanListedIsRefusedThenFetchedAgainAndInstalled) {
  const auto packs = TwoPacks();
  ServeList({packs[0]}, "1.0.1.0.0");
  Patcher& p = Start();
  ASSERT_EQ(Phase(&Patcher::UpdatePhase1), UpdateRetCode::success) << Log();
  // The probes hear the listed size; the first GET brings bytes without end, the second the pack.
  EndlessOverTls tls({.announced = packs[0].size, .lengthToHeadOnly = true});
  ASSERT_TRUE(tls.up);
  test::EndlessServer& server = tls.endless;
  server.ThenServe(1, ReadAll(packs[0].file));
  p.strUpdateServerDir1 = tls.Url("");
  ASSERT_EQ(Phase(&Patcher::UpdatePhase2), UpdateRetCode::success) << Log();
  EXPECT_EQ(Record(), "1.0.1.0.0\n1.0.0.0.0\n");
  EXPECT_EQ(InForce("Lua/a.lua"), "a 1.0.1.0.0");
  EXPECT_EQ(Count(Log(), "CURLE_FILESIZE_EXCEEDED (more than " + std::to_string(packs[0].size) + " bytes)"), 1) << Log();
  EXPECT_EQ(Count(Log(), "DownloadMan net_err begin retry 1"), 1) << "a refused pack is a retried network failure";
  EXPECT_EQ(server.Answers(), 2);
  EXPECT_LT(server.BytesSent(), std::int64_t{64} << 20);
  p.UpdateExit();
}

TEST_F(PatcherPhasesTest, TheAddressLinesShowEachUrlAsItIsReached) {
  Patcher& p = Start();
  p.strUpdateServerDir1 = "https://update.example:8443/u/";
  p.strUpdateServerHostName1 = "update.example";
  p.strUpdateServerDir2 = "https://127.0.0.1:9/u/";
  p.strUpdateServerHostName2 = "127.0.0.1";
  p.strUpdateServerDir3.clear();
  p.strUpdateServerHostName3.clear();
  p.strClientServerDir = "https://config.example/c/";
  p.strClientServerHostName = "config.example";
  p.Host.Resolve = [](const std::string& host, std::string& error) {
    if (host == "update.example") return std::vector<std::string>{"10.0.0.1"};
    error = "unknown host";
    return std::vector<std::string>{};
  };
  p.DoDNSResolving();
  // A resolved host shows its address; an address, or a host whose look-up failed, its URL as it is.
  EXPECT_NE(Log().find("IP URL UpdateServer1: https://10.0.0.1:8443/u/, UpdateServer2: https://127.0.0.1:9/u/, "
                       "UpdateServer3: \n"),
            std::string::npos)
      << Log();
  EXPECT_NE(Log().find("errClientServer DNSResolving Error : unknown host"), std::string::npos) << Log();
  EXPECT_NE(Log().find("IP URL ClientServer: https://config.example/c/\n"), std::string::npos) << Log();
  p.UpdateExit();
}

TEST_F(PatcherPhasesTest, ExpansionFilesGoOnceTheInstalledVersionHasReachedBoth) {
  const auto packs = TwoPacks();
  const fs::path obb = run_ / "tmp" / "obb";
  fs::create_directories(obb);
  const fs::path main = obb / "main.10000000.com.example.sample.obb";
  const fs::path patch = obb / "patch.10000000.com.example.sample.obb";
  struct Case {
    const char* installed;
    bool blockMain;  // a folder of that name stands where the main file was
    bool mainGone, patchGone;
    const char* logged;  // "" for no line
  };
  const Case cases[] = {
      {"1.0.1.0.0", false, false, false, ""},
      {"1.0.2.0.0", false, true, true, "ObbDir DeleteAll Succeed: "},
      {"1.0.2.0.0", true, false, true, "ObbDir DeleteAll Failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.installed) + (c.blockMain ? " blocked" : ""));
    fs::remove_all(main);
    MakeObb(main, {packs[0].file});
    MakeObb(patch, {packs[1].file});
    std::vector<std::string> lines;
    OBBManager manager;
    manager.Init(obb.string(), "com.example.sample", 10000000, [&lines](const std::string& line) { lines.push_back(line); });
    ASSERT_EQ(manager.MainObbMaxVersion.ToString(), "1.0.1.0.0");
    ASSERT_EQ(manager.PatchObbMaxVersion.ToString(), "1.0.2.0.0");
    manager.Release();
    if (c.blockMain) {
      fs::remove(main);
      Write(main / "keep.txt", "in the way");
    }
    lines.clear();
    manager.CheckObbDelete(V(c.installed));
    EXPECT_EQ(fs::exists(patch), !c.patchGone);
    EXPECT_EQ(fs::exists(main), !c.mainGone);
    if (*c.logged == 0) {
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], c.logged + obb.string());
    }
  }
}

}  // namespace
}  // namespace client
