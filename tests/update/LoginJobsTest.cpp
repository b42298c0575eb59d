/*
 * Runs the Patcher's login downloads against local HTTP peers and feeds its list parsers files
 * written to a scratch folder. The fixture gives each test a fresh Patcher singleton whose update
 * directory is that folder. A download test starts a job, polls the job's ThreadInfo until it
 * stops running, and only then trusts the error code and the file on disk. The last test needs no
 * server, because it calls the parsers directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/DeviceLogger.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/HttpPeers.h"
#include "update/Patcher.h"

namespace client {
namespace {

// The readers' device-log lines go to a scratch folder, not into the folder the tests run in.
[[maybe_unused]] const bool kDeviceLogAside = [] {
  // The lambda runs while the constant is initialised, ahead of any test body, so the logger has
  // its folder before a reader writes to it.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "client-update-tests-devicelog";
  std::filesystem::create_directories(folder);
  DeviceLogger::SetPersistentDataDirectory(folder);
  return true;
}();

using test::HttpPeers;
using test::ScratchFolder;

// Polls up to 2000 times with 5 ms between, so it gives a job about ten seconds. False means the
// job was still running at the end. A record that is not running answers true at once, so the job
// must be started before this is called.
bool Idle(const Patcher::ThreadInfo& info) {
  for (int i = 0; i < 2000 && info.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !info.IsRunning();
}

class LoginJobsTest : public ::testing::Test {
 protected:
  // The pointer is taken after the clear, so a test never works on the instance an earlier test
  // used.
  void SetUp() override {
    Patcher::ClearInstance();
    patcher = &Patcher::Instance();
    patcher->SetUpdateDir(scratch.Path().string());
  }
  // Both completion calls go through the pointer and therefore come before ClearInstance; the
  // pointer must not be used after it.
  void TearDown() override {
    patcher->OnDynamicDownloadComplete();
    patcher->OnDownloadFileComplete();
    Patcher::ClearInstance();
  }
  // Each test gets its own fixture object and so its own folder, which is destroyed only after
  // TearDown has dropped the Patcher.
  ScratchFolder scratch;
  Patcher* patcher = nullptr;
};

TEST_F(LoginJobsTest, JobsPassTheGateOneAtATime) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("login/notice.txt", "notice");
  patcher->DownloadServerListFile(peers.Url("fault/trickle/10"), "", patcher->strServerListJSON);
  // The list job is transferring before the notice job asks for the gate.
  for (int i = 0; i < 1000 && peers.Faults().Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  patcher->DownloadFile(peers.Url("login/notice.txt"), "", patcher->strNoticePanelJSON, 5000);
  bool overlapped = false;
  while (patcher->ServerListResult().IsRunning()) {
    // The flag is sticky: once the notice file is seen while the list job runs, no later sample
    // can clear it.
    overlapped = overlapped || std::filesystem::exists(patcher->strNoticePanelJSON);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(overlapped) << "the notice was fetched while the list job held the gate";
  // Only the notice job needs waiting for here, since the loop above ends when the list job stops.
  ASSERT_TRUE(Idle(patcher->DownloadFileResult()));
  EXPECT_EQ(patcher->ServerListResult().ErrorCode, DownloadTaskErrorCode::Success);
  EXPECT_EQ(patcher->DownloadFileResult().ErrorCode, DownloadTaskErrorCode::Success);
  EXPECT_EQ(HttpPeers::ReadFile(patcher->strNoticePanelJSON), "notice");
}

TEST_F(LoginJobsTest, AnErrorTextOutlivesALaterSuccessAndARunningJobRefusesASecondStart) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("login/list.json", R"({"serverlist":[]})");
  patcher->DownloadServerListFile(peers.Url("login/missing.json"), "", patcher->strServerListJSON);
  ASSERT_TRUE(Idle(patcher->ServerListResult()));
  EXPECT_EQ(patcher->ServerListResult().ErrorCode, DownloadTaskErrorCode::NetworkError);
  // Taken as a copy, because the same record is read again after the next download and compared
  // with this text.
  const std::string failure = patcher->ServerListResult().ErrMsg;
  EXPECT_NE(failure.find("HTTP 404"), std::string::npos) << failure;

  // The slow answer keeps this job running while the next line asks for another start. Its body is
  // the 400 't' characters checked at the end.
  patcher->DownloadServerListFile(peers.Url("fault/trickle/4"), "", patcher->strServerListJSON);
  patcher->DownloadServerListFile(peers.Url("login/list.json"), "", patcher->strServerListJSON);
  ASSERT_TRUE(Idle(patcher->ServerListResult()));
  EXPECT_EQ(patcher->ServerListResult().ErrorCode, DownloadTaskErrorCode::Success);
  // Success does not clear the old message, so ErrorCode has to be read to tell how a job ended; a
  // non-empty ErrMsg does not mean that it failed.
  EXPECT_EQ(patcher->ServerListResult().ErrMsg, failure);
  // The second start was dropped: the file is the trickle's, not the list.
  EXPECT_EQ(HttpPeers::ReadFile(patcher->strServerListJSON), std::string(400, 't'));
}

TEST_F(LoginJobsTest, EveryJobReachesItsHostAtTheAddressTheUpdateResolved) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("login/pinned.json", R"({"serverlist":[]})");
  // "update.test" is the certificate's own name and no resolver knows it: only the pin of the
  // update's look-up leads to the loopback server.
  patcher->Host.Resolve = [](const std::string&, std::string&) { return std::vector<std::string>{"127.0.0.1"}; };
  std::string error;
  // The look-up must succeed before the first job starts, since the jobs depend on the address it
  // stored.
  ASSERT_TRUE(patcher->DNSResolving(1, "update.test", error)) << error;
  const std::string url = "https://update.test:" + std::to_string(peers.Nginx().Port()) + "/login/pinned.json";
  const struct {
    const char* name;
    // Wrapping the start in a function keeps the table from launching anything; the loop runs one
    // job and waits for it before the next.
    std::function<void()> start;
    // Held by reference so that the loop sees the job's live state and not a snapshot from when
    // the table was built.
    const Patcher::ThreadInfo& record;
    const std::string& file;
  } jobs[] = {
      {"server list", [&] { patcher->DownloadServerListFile(url, "update.test", patcher->strServerListJSON); },
       patcher->ServerListResult(), patcher->strServerListJSON},
      {"role list", [&] { patcher->DownloadAccountListFile(url, "update.test", patcher->strAccountRoleListJSON); },
       patcher->AccoutRoleListResult(), patcher->strAccountRoleListJSON},
      {"notice", [&] { patcher->DownloadFile(url, "update.test", patcher->strNoticePanelJSON, 5000); },
       patcher->DownloadFileResult(), patcher->strNoticePanelJSON},
  };
  for (const auto& job : jobs) {
    job.start();
    ASSERT_TRUE(Idle(job.record)) << job.name;
    EXPECT_EQ(job.record.ErrorCode, DownloadTaskErrorCode::Success) << job.name << ": " << job.record.ErrMsg;
    EXPECT_EQ(HttpPeers::ReadFile(job.file), R"({"serverlist":[]})") << job.name;
  }
}

TEST_F(LoginJobsTest, ListReadersAnswerTheirCodes) {
  std::vector<ServerInfo> servers;
  std::vector<AccountRoleInfo> roles;
  const struct {
    const char* file;
    const char* content;  // nullptr: no file
    int answer;
    // Whether the file is still there after parsing. Broken JSON and a wrong extension both answer
    // 501, but d.json stays while e.txt is deleted.
    bool kept;
  } lists[] = {
      {"a.json", R"({"serverlist":[{"zoneName":"A","show":true}]})", 0, true},
      {"b.JSON", R"({"serverlist":[]})", 0, true},
      {"c.xml", R"(<ServerList><Server zoneId="1" port="2" name="C"/></ServerList>)", 0, true},
      {"d.json", "{broken", 501, true},
      {"e.txt", R"({"serverlist":[]})", 501, false},
      {"noextension", R"({"serverlist":[]})", 501, false},
      {"missing.json", nullptr, 502, false},
  };
  for (const auto& c : lists) {
    const std::string path = scratch / c.file;
    if (c.content != nullptr) HttpPeers::WriteFile(path, c.content);
    EXPECT_EQ(Patcher::ParseServerList(path, servers), c.answer) << c.file;
    EXPECT_EQ(std::filesystem::exists(path), c.kept) << c.file;
  }

  const struct {
    const char* file;
    const char* content;
    // In these rows the role array decides, not return_code: BUSY with two roles answers 0, while
    // SUCCESS without the array answers 551.
    int answer;
    std::size_t roles;
    // Compared only when the answer is 0. With order zones 12 and 13 the first one counts, so r1
    // expects 12; r2 lists none and expects 0.
    int orderZone;
  } roleFiles[] = {
      {"r1.json", R"({"account":"demo","return_code":"SUCCESS","specialLevel":3,
          "roleZonesInfos":[{"roleId":7,"level":30,"name":"Hero","iconState":2,"profession":1,"zoneId":5,"zoneFlag":9}],
          "orderZonesInfos":[{"zoneId":12},{"zoneId":13}],
          "testZonesInfos":[{"zoneId":99,"zoneName":"Test","ip":"t","port":1,"show":true}]})", 0, 1, 12},
      {"r2.json", R"({"return_code":"BUSY","roleZonesInfos":[{"roleId":1},{"roleId":2}]})", 0, 2, 0},
      {"r3.json", R"({"return_code":"SUCCESS"})", 551, 0, 0},
      {"r4.json", R"({"roleZonesInfos":[]})", 551, 0, 0},
      {"r5.json", R"({"return_code":"SUCCESS","roleZonesInfos":[{"roleId":"x"}]})", 551, 0, 0},
      {"r6.txt", R"({"return_code":"SUCCESS","roleZonesInfos":[]})", 551, 0, 0},
      {"r7.json", nullptr, 552, 0, 0},
  };
  for (const auto& c : roleFiles) {
    const std::string path = scratch / c.file;
    if (c.content != nullptr) HttpPeers::WriteFile(path, c.content);
    std::vector<ServerInfo> tests;
    // The field is static and would carry over between rows. Presetting -5 shows that a good parse
    // writes it even without order zones, as in r2.
    AccountRoleInfo::OrderZoneId = -5;
    EXPECT_EQ(Patcher::ParseRoleList("demo", path, roles, tests), c.answer) << c.file;
    // The vector is shared by the rows, so this also checks that old entries are dropped: r2
    // leaves two roles and r3 must end with none.
    EXPECT_EQ(roles.size(), c.roles) << c.file;
    if (c.answer == 0) {
      EXPECT_EQ(AccountRoleInfo::OrderZoneId, c.orderZone) << c.file;
    }
    if (std::string(c.file) == "r1.json") {
      // The value comes from iconState, the only field of that role holding 2.
      EXPECT_EQ(roles[0].customSet, 2);
      EXPECT_EQ(roles[0].name, "Hero");
      EXPECT_EQ(AccountRoleInfo::SpecialLevel, 3);
      ASSERT_EQ(tests.size(), 1u);
      EXPECT_EQ(tests[0].name, "Test");
      EXPECT_TRUE(tests[0].show);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "r6.txt"));
}

}  // namespace
}  // namespace client
