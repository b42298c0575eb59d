// Servers that never stop sending: every transfer ends at its ceiling (a one-shot's fixed cap, a
// pack's listed size, a pack's overall time) with an error that names it, and keeps nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "EndlessServer.h"
#include "support/HttpPeers.h"
#include "update/DownloadMan.h"
#include "update/FileDownloader.h"
#include "update/FileDownloaderEx.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"
#include "update/UpdateUtility.h"

namespace client {
namespace {

using test::EndlessServer;
using test::ScratchFolder;

// Far below what an endless answer sends in the tests' overall limit, far above the cap plus what
// the sockets hold when the client hangs up.
constexpr std::int64_t kSentBound = std::int64_t{64} << 20;

struct Refusal {
  std::string message;
  DownloadTaskErrorCode code = DownloadTaskErrorCode::Success;
};

Refusal ByCode(DownloadTaskErrorCode code, const std::string& message) { return {message, code}; }

Refusal ByError(const std::function<void()>& transfer) {
  try {
    transfer();
  } catch (const TransferError& error) {
    return {error.what(), error.Code()};
  }
  return {};
}

TEST(TransferCeilingsTest, EveryEndlessAnswerIsRefusedAtItsCeiling) {
  REQUIRE_PEERS();
  struct Case {
    const char* name;
    EndlessServer::Answer answer;
    std::function<Refusal(const std::string& url, const std::string& dest)> transfer;
    const char* message;
    bool getsAnswered;  // false: refused on the probe's announced length, before any GET
  };
  const auto oneShotGet = [](const std::string& url, const std::string& dest) {
    std::string errMsg;
    const auto code = UpdateUtility::GetByUrl(url, "", dest, 3000, {}, {}, errMsg);
    return ByCode(code, errMsg);
  };
  const auto pack = [](std::int64_t listed) {
    return [listed](const std::string& url, const std::string& dest) {
      return ByError([&] {
        FileDownloaderEx downloader;
        downloader.SetMaxBytes(listed);
        downloader.Download(url, "", dest, 3000, DownloadMan::lowSpeedLimit);
      });
    };
  };
  const Case cases[] = {
      {"a one-shot GET without a length", {}, oneShotGet, "CURLE_FILESIZE_EXCEEDED (more than 16777216 bytes)", true},
      {"a one-shot GET announcing a terabyte", {.announced = std::int64_t{1} << 40}, oneShotGet,
       "CURLE_FILESIZE_EXCEEDED", false},
      {"the answer to a POST",
       {},
       [](const std::string& url, const std::string& dest) {
         std::string errMsg;
         const auto code = UpdateUtility::PostByUrl(url, "", "a=1", dest, 3000, {}, {}, errMsg);
         return ByCode(code, errMsg);
       },
       "CURLE_FILESIZE_EXCEEDED", true},
      {"an error page without end", {.status = 404}, oneShotGet, "HTTP 404", true},
      {"a pack listed at 1 KB, probed so", {.announced = 1024, .lengthToHeadOnly = true}, pack(1024), "CURLE_FILESIZE_EXCEEDED (more than 1024 bytes)",
       true},
      {"a pack listed at 1 KB, announced larger", {.announced = 1 << 20}, pack(1024), "CURLE_FILESIZE_EXCEEDED", false},
      {"the web-request downloader without a length",
       {},
       [](const std::string& url, const std::string& dest) {
         return ByError([&] { FileDownloader().Download(url, "", dest, 3000); });
       },
       "CURLE_FILESIZE_EXCEEDED", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessServer server(c.answer);
    ASSERT_TRUE(server.Up());
    ScratchFolder scratch;
    const std::string dest = scratch / "endless.bin";
    const Refusal refusal = c.transfer(server.Url("endless"), dest);
    EXPECT_EQ(refusal.code, DownloadTaskErrorCode::NetworkError) << refusal.message;
    EXPECT_NE(refusal.message.find(c.message), std::string::npos) << refusal.message;
    EXPECT_FALSE(std::filesystem::exists(dest)) << "nothing of it is kept";
    EXPECT_FALSE(std::filesystem::exists(dest + ".fp"));
    EXPECT_LT(server.BytesSent(), kSentBound);
    EXPECT_EQ(server.Answers() > 0, c.getsAnswered) << server.Answers();
  }
}

// The pack time limits of a test: a small allowance and a fast "slowest rate", restored after.
class PackLimits {
 public:
  PackLimits(long floorSeconds, long slowestRate)
      : floor_(TransferLimits::PackFloorSeconds()), rate_(TransferLimits::PackSlowestRate()) {
    TransferLimits::SetPack(floorSeconds, slowestRate);
  }
  ~PackLimits() { TransferLimits::SetPack(floor_, rate_); }

 private:
  long floor_, rate_;
};

TEST(TransferCeilingsTest, APackThatKeepsTricklingEndsAtItsOverallLimit) {
  REQUIRE_PEERS();
  // 1 MiB listed at a slowest rate of 1 MiB per second: one second plus the allowance of one.
  const PackLimits limits(1, 1 << 20);
  ASSERT_EQ(TransferLimits::PackOverallSeconds(1 << 20), 2);
  // 40 KB a second: well above the low-speed rule, far below the listed size in two seconds.
  EndlessServer server({.announced = 1 << 20, .block = 2048, .pauseMs = 50});
  ASSERT_TRUE(server.Up());
  ScratchFolder scratch;
  const Refusal refusal = ByError([&] {
    FileDownloaderEx downloader;
    downloader.SetMaxBytes(1 << 20);
    downloader.Download(server.Url("trickle.jup"), "", scratch / "trickle.jup", 3000, DownloadMan::lowSpeedLimit);
  });
  EXPECT_EQ(refusal.code, DownloadTaskErrorCode::NetworkError) << refusal.message;
  EXPECT_NE(refusal.message.find("CURLE_OPERATION_TIMEOUTED"), std::string::npos) << refusal.message;
  EXPECT_LT(server.BytesSent(), 1 << 20);
}

TEST(TransferCeilingsTest, OneByteMoreThanTheListedSizeFailsThePackAndKeepsNothing) {
  REQUIRE_PEERS();
  ScratchFolder scratch;
  const std::string exact(1024, 'e');
  test::HttpPeers::WriteFile(scratch / "exact", exact);
  const std::string md5 = DownloadMan::CalcFileMd5(scratch / "exact");
  struct Case {
    std::int64_t sent;
    DownloadTaskStatus status;
    DownloadTaskErrorCode code;
  };
  for (const Case& c : {Case{1024, DownloadTaskStatus::Finished, DownloadTaskErrorCode::Success},
                        Case{1025, DownloadTaskStatus::Failed, DownloadTaskErrorCode::NetworkError}}) {
    SCOPED_TRACE(c.sent);
    // No length announced: only the listed size stands between the body and the disk.
    EndlessServer server({.total = c.sent});
    ASSERT_TRUE(server.Up());
    const std::string folder = scratch / ("packs" + std::to_string(c.sent));
    DownloadMan man(folder);
    man.AddTask(md5, server.Url("p.jup"), "", "p.jup", 1024, "", 1024);
    ASSERT_TRUE(man.StartTask(md5));
    man.WaitForWorkerEnd();
    DownloadTaskInfo info;
    ASSERT_TRUE(man.FindTask(md5, info));
    EXPECT_EQ(info.status, c.status);
    DownloadTaskErrorInfo error;
    man.GetTaskErrorInfo(md5, error);
    EXPECT_EQ(error.errorCode, c.code) << error.errorMessage;
    EXPECT_EQ(std::filesystem::exists(folder + "/p.jup"), c.status == DownloadTaskStatus::Finished);
    if (c.code != DownloadTaskErrorCode::Success) {
      EXPECT_EQ(error.curlResult, 63) << "CURLE_FILESIZE_EXCEEDED";
      EXPECT_NE(error.errorMessage.find("more than 1024 bytes"), std::string::npos) << error.errorMessage;
    }
  }
}

// Requests share their connections: the probe and the GET of one call, and the next call, go over
// the connection the first one opened (no new handshake, no new parse of the trusted roots).
TEST(SharedConnectionsTest, OneConnectionCarriesSuccessiveRequestsToAServer) {
  EndlessServer server({.announced = 5, .total = 5, .keepAlive = true});
  ASSERT_TRUE(server.Up());
  ScratchFolder scratch;
  // By name, so that a pin below is not the URL's own host.
  auto url = [&server](const std::string& name) { return "http://localhost:" + std::to_string(server.Port()) + "/" + name; };
  for (const char* name : {"a.txt", "b.txt"}) {
    std::string errMsg;
    ASSERT_EQ(UpdateUtility::GetByUrl(url(name), "", scratch / name, 3000, {}, {}, errMsg),
              DownloadTaskErrorCode::Success)
        << errMsg;
    EXPECT_EQ(test::HttpPeers::ReadFile(scratch / name), "eeeee");
  }
  EXPECT_EQ(server.Heads(), 2);
  EXPECT_EQ(server.Answers(), 2);
  EXPECT_EQ(server.Connections(), 1);
  // A request pinned to an address does not take an unpinned request's connection.
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx(url("c.txt"), "", 2000, "127.0.0.1"), 5);
  EXPECT_EQ(server.Connections(), 2);
}

}  // namespace
}  // namespace client
