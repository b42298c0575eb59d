#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "support/HttpPeers.h"
#include "update/DownloadData.h"
#include "update/DownloadDataEx.h"
#include "update/DownloadMan.h"
#include "update/FileDownloader.h"
#include "update/FileDownloaderEx.h"
#include "update/HttpRequest.h"
#include "update/TransferError.h"
#include "update/UpdateUtility.h"

namespace client {
namespace {

using test::HttpPeers;
using test::ScratchFolder;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

struct Outcome {
  std::optional<TransferError> error;
  int completions = 0;
  int progressEvents = 0;
};

Outcome Fetch(const std::string& url, const std::string& dest, FileDownloaderEx* downloader = nullptr,
              std::int64_t lowSpeed = 0) {
  FileDownloaderEx own;
  FileDownloaderEx& d = downloader != nullptr ? *downloader : own;
  Outcome outcome;
  d.AddDownloadComplete([&outcome](FileDownloaderEx&) { ++outcome.completions; });
  d.AddProgressChanged([&outcome](FileDownloaderEx&, const DownloadEventArgs&) { ++outcome.progressEvents; });
  try {
    d.Download(url, UpdateUtility::GetHostName(url), dest, 3000, lowSpeed);
  } catch (const TransferError& error) {
    outcome.error = error;
  }
  return outcome;
}

TEST(TransfersTest, EachAnswerEndsAsItsKindWithItsStatus) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  const std::string body(100000, 'b');
  peers.Serve("table/with-length.bin", body);
  const int closedPort = 1;  // nothing listens on port 1 of loopback
  struct Case {
    const char* name;
    std::string url;
    std::optional<TransferErrorKind> kind;  // none: success
    int status;
    const char* message;  // a part of the message
    bool destKept;
    std::string content;
  };
  const Case cases[] = {
      {"200 with a length", peers.Url("table/with-length.bin"), {}, 0, "", true, body},
      {"200 without a length", peers.Url("fault/nolength"), {}, 0, "", true, "no length body"},
      {"404", peers.Url("table/missing.bin"), TransferErrorKind::Network, 404, "HTTP 404", false, ""},
      {"503", peers.Url("fault/status/503"), TransferErrorKind::Network, 503, "HTTP 503", false, ""},
      {"cut after 300 bytes", peers.Url("fault/cut/300"), TransferErrorKind::Network, -1, "", true, ""},
      {"stall after the headers", peers.Url("fault/stall"), TransferErrorKind::Network, 16, "CURLE_OPERATION_TIMEOUTED", true, ""},
      {"connect refused", "https://127.0.0.1:" + std::to_string(closedPort) + "/x", TransferErrorKind::Argument, 0,
       "CURLE_COULDNT_CONNECT", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const std::string dest = scratch / "out.bin";
    const auto started = std::chrono::steady_clock::now();
    const Outcome outcome = Fetch(c.url, dest);
    // Every dead peer ends within the limits; a hang would be caught here long before CI's own.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    if (!c.kind) {
      ASSERT_FALSE(outcome.error) << outcome.error->what();
      EXPECT_EQ(outcome.completions, 1);
      // Without a length only the closing event comes; with one, every chunk reports too.
      if (c.url.find("nolength") != std::string::npos) {
        EXPECT_EQ(outcome.progressEvents, 1);
      } else {
        EXPECT_GT(outcome.progressEvents, 1);
      }
      EXPECT_EQ(HttpPeers::ReadFile(dest), c.content);
      EXPECT_FALSE(FileDownloaderEx::IsFileInProgress(dest));
      continue;
    }
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->Kind(), *c.kind);
    EXPECT_EQ(outcome.completions, 0);
    if (c.status >= 0) {
      EXPECT_EQ(outcome.error->Status(), c.status);
    }
    if (c.status == -1) {
      // A short body is reported by libcurl itself or by the completeness check.
      const std::string message = outcome.error->what();
      EXPECT_TRUE(message == "date transfer not completed" || message.find("CURLE_PARTIAL_FILE") != std::string::npos)
          << message;
      EXPECT_TRUE(outcome.error->Status() == 8 || outcome.error->Status() == 16);
    } else {
      EXPECT_NE(std::string(outcome.error->what()).find(c.message), std::string::npos) << outcome.error->what();
    }
    EXPECT_EQ(Exists(dest), c.destKept);
  }
}

TEST(TransfersTest, OneShotCallsAnswerTheCodeOfTheErrorKind) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("oneshot/file.txt", "hello");
  ScratchFolder scratch;
  std::string errMsg = "stale";
  int completions = 0;
  EXPECT_EQ(UpdateUtility::GetByUrl(peers.Url("oneshot/file.txt"), "", scratch / "a.txt", 3000,
                                    [&completions](FileDownloaderEx&) { ++completions; }, {}, errMsg),
            DownloadTaskErrorCode::Success);
  EXPECT_EQ(errMsg, "");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(HttpPeers::ReadFile(scratch / "a.txt"), "hello");

  EXPECT_EQ(UpdateUtility::GetByUrl(peers.Url("oneshot/none.txt"), "", scratch / "b.txt", 3000, {}, {}, errMsg),
            DownloadTaskErrorCode::NetworkError);
  EXPECT_NE(errMsg.find("HTTP 404"), std::string::npos);
  // A destination whose folder does not exist cannot be written.
  EXPECT_EQ(UpdateUtility::GetByUrl(peers.Url("oneshot/file.txt"), "", scratch / "no/such/dir/c.txt", 3000, {}, {}, errMsg),
            DownloadTaskErrorCode::IOError);
  EXPECT_NE(errMsg.find("Error trying to save file"), std::string::npos);

  // The real host name with the address resolved beforehand: the certificate still checks it.
  const std::string named = "https://update.test:" + std::to_string(peers.Nginx().Port()) + "/oneshot/file.txt";
  EXPECT_EQ(UpdateUtility::GetByUrl(named, "update.test", scratch / "d.txt", 3000, {}, {}, errMsg, "127.0.0.1"),
            DownloadTaskErrorCode::Success)
      << errMsg;
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx(named, "update.test", 1000, "127.0.0.1"), 5);
  EXPECT_EQ(UpdateUtility::GetByUrl(named, "update.test", scratch / "e.txt", 3000, {}, {}, errMsg),
            DownloadTaskErrorCode::UrlArgError);
  EXPECT_NE(errMsg.find("CURLE_COULDNT_RESOLVE_HOST"), std::string::npos) << errMsg;
}

TEST(TransfersTest, CancelAbortsWithAWriteErrorAndNoCompletion) {
  REQUIRE_PEERS();
  ScratchFolder scratch;
  FileDownloaderEx downloader;
  downloader.AddProgressChanged([](FileDownloaderEx& sender, const DownloadEventArgs& args) {
    if (args.CurrentFileSize() >= 100) sender.Cancel();
  });
  const Outcome outcome = Fetch(HttpPeers::Get().Url("fault/trickle/40"), scratch / "t.bin", &downloader);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->Kind(), TransferErrorKind::Network);
  EXPECT_NE(std::string(outcome.error->what()).find("CURLE_WRITE_ERROR"), std::string::npos) << outcome.error->what();
  EXPECT_EQ(outcome.completions, 0);
  EXPECT_LT(std::filesystem::file_size(scratch / "t.bin"), 4000u);
}

TEST(TransfersTest, AnErrorInsideTheDataCallbackReachesTheCallerWithItsKind) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("callback/file.bin", std::string(50000, 'x'));
  ScratchFolder scratch;
  const struct {
    std::function<void()> fail;
    DownloadTaskErrorCode code;
    const char* message;
  } cases[] = {
      {[] { throw TransferError(TransferErrorKind::IO, "disk full"); }, DownloadTaskErrorCode::IOError, "disk full"},
      {[] { throw std::runtime_error("handler failed"); }, DownloadTaskErrorCode::Unknown, "handler failed"},
  };
  for (const auto& c : cases) {
    std::string errMsg;
    int completions = 0;
    const auto code = UpdateUtility::GetByUrl(
        peers.Url("callback/file.bin"), "", scratch / c.message, 3000, [&completions](FileDownloaderEx&) { ++completions; },
        [&c](FileDownloaderEx&, const DownloadEventArgs&) { c.fail(); }, errMsg);
    EXPECT_EQ(code, c.code) << c.message;
    EXPECT_EQ(errMsg, c.message);
    EXPECT_EQ(completions, 0);
  }
}

TEST(TransfersTest, ProbesAnswerMinusOneForFailuresAndErrorAnswers) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("probe/seven.txt", "1234567");
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx(peers.Url("probe/seven.txt"), "", 1000), 7);
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx(peers.Url("probe/missing.txt"), "", 1000), -1);
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx(peers.Url("fault/status/503"), "", 1000), -1);
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx(peers.Url("fault/nolength"), "", 1000), -1);
  EXPECT_EQ(UpdateUtility::GetUrlFileSizeEx("https://127.0.0.1:1/x", "", 1000), -1);
  EXPECT_EQ(UpdateUtility::GetUrlContentType(peers.Url("probe/seven.txt"), "", 1000), "text/plain");
  EXPECT_EQ(UpdateUtility::GetUrlContentType(peers.Url("probe/missing.txt"), "", 1000), "");
}

TEST(TransfersTest, PostSendsTheUtf8BodyByteForByte) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  ScratchFolder scratch;
  const std::string body = "name=\xE5\x90\x8D\xE5\x89\x8D&raw=%41+b&empty=";
  std::string errMsg;
  ASSERT_EQ(UpdateUtility::PostByUrl(peers.Url("fault/echo"), "", body, scratch / "answer", 3000, {}, {}, errMsg),
            DownloadTaskErrorCode::Success)
      << errMsg;
  EXPECT_EQ(HttpPeers::ReadFile(scratch / "answer"), body);
  bool seen = false;
  for (const auto& request : peers.Faults().Requests()) {
    if (request.method != "POST" || request.path != "/fault/echo") continue;
    seen = true;
    EXPECT_EQ(request.body, body);
    EXPECT_NE(request.headers.find("application/x-www-form-urlencoded"), std::string::npos);
    EXPECT_NE(request.headers.find("charsets: utf-8"), std::string::npos);
  }
  EXPECT_TRUE(seen);
}

TEST(TransfersTest, CertificatesAreVerifiedByChainNameAndDate) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("tls/file.txt", "tls");
  struct Case {
    const char* certificate;
    const char* host;  // the URL's host; pinned to 127.0.0.1 unless it is an address
    bool passes;
  };
  const Case cases[] = {
      {"server", "127.0.0.1", true},
      {"server", "update.test", true},
      {"wrongname", "127.0.0.1", false},
      {"wrongname", "update.test", false},
      {"untrusted", "127.0.0.1", false},
      {"expired", "update.test", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.certificate) + " as " + c.host);
    ScratchFolder scratch;
    const std::string url =
        "https://" + std::string(c.host) + ":" + std::to_string(peers.Nginx().Port(c.certificate)) + "/tls/file.txt";
    FileDownloaderEx downloader;
    if (std::string(c.host) != "127.0.0.1") downloader.SetPinnedAddress("127.0.0.1");
    const Outcome outcome = Fetch(url, scratch / "f", &downloader);
    EXPECT_EQ(!outcome.error, c.passes) << (outcome.error ? outcome.error->what() : "passed");
    if (c.passes) {
      EXPECT_EQ(HttpPeers::ReadFile(scratch / "f"), "tls");
    }
  }
}

TEST(TransfersTest, OnlyTheNamedAuthorityIsTrustedBesideTheSystemRoots) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("tls/roots.txt", "roots");
  ScratchFolder scratch;
  const std::filesystem::path ca = test::NginxServer::Certificates() / "ca.pem";
  const std::filesystem::path notACertificate = scratch / "key.pem";
  HttpPeers::WriteFile(notACertificate, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
  EXPECT_FALSE(CertificateCheck::SetExtraRootsFile(notACertificate));
  EXPECT_FALSE(CertificateCheck::SetExtraRootsFile(scratch / "missing.pem"));
  // The refused files changed nothing: the test authority is still trusted.
  EXPECT_FALSE(Fetch(peers.Url("tls/roots.txt"), scratch / "a").error);
  ASSERT_TRUE(CertificateCheck::SetExtraRootsFile(""));
  const Outcome untrusted = Fetch(peers.Url("tls/roots.txt"), scratch / "b");
  ASSERT_TRUE(CertificateCheck::SetExtraRootsFile(ca));
  ASSERT_TRUE(untrusted.error);
  EXPECT_NE(std::string(untrusted.error->what()).find("CURLE_PEER_FAILED_VERIFICATION"), std::string::npos)
      << untrusted.error->what();
}

TEST(FingerPrintTest, APartialFileIsFetchedAgainFromTheStart) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("fp/whole.bin", "0123456789");
  ScratchFolder scratch;
  const std::string dest = scratch / "whole.bin";
  std::string stamp;
  const auto size = DownloadDataEx::GetFileSize(peers.Url("fp/whole.bin"), "", 2000, stamp);
  ASSERT_EQ(size, 10);
  ASSERT_FALSE(stamp.empty());
  // An earlier attempt into the same destination with a fingerprint that still matches.
  HttpPeers::WriteFile(dest, "01234");
  ASSERT_TRUE(DownloadDataEx::SaveFingerPrint(dest + ".fp", {stamp, size}));
  const Outcome outcome = Fetch(peers.Url("fp/whole.bin"), dest);
  ASSERT_FALSE(outcome.error) << outcome.error->what();
  EXPECT_EQ(HttpPeers::ReadFile(dest), "0123456789");
  EXPECT_FALSE(Exists(dest + ".fp"));
}

TEST(FingerPrintTest, AFailedTransferLeavesItsFingerPrint) {
  REQUIRE_PEERS();
  ScratchFolder scratch;
  const std::string dest = scratch / "cut.bin";
  const Outcome outcome = Fetch(HttpPeers::Get().Url("fault/cut/10"), dest);
  ASSERT_TRUE(outcome.error);
  ASSERT_TRUE(Exists(dest + ".fp"));
  const auto print = DownloadDataEx::LoadFingerPrint(dest + ".fp");
  EXPECT_EQ(print.fileSize, 1000);
}

TEST(FingerPrintTest, MalformedFilesReadAsEmptyAndValuesRoundTrip) {
  ScratchFolder scratch;
  const std::string path = scratch / "x.fp";
  const char* malformed[] = {
      "",
      "not xml at all",
      "<finger_print/>",
      "<finger_print time_stamp=\"Mon, 01 Jan 2024 00:00:00 GMT\"/>",
      "<finger_print time_stamp=\"t\" file_size=\"12a\"/>",
      "<finger_print time_stamp=\"t\" file_size=\"\"/>",
      "<other time_stamp=\"t\" file_size=\"5\"/>",
  };
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    HttpPeers::WriteFile(path, text);
    const auto print = DownloadDataEx::LoadFingerPrint(path);
    EXPECT_EQ(print.timeStamp, "");
    EXPECT_EQ(print.fileSize, 0);
  }
  EXPECT_EQ(DownloadDataEx::LoadFingerPrint(scratch / "missing.fp").fileSize, 0);
  ASSERT_TRUE(DownloadDataEx::SaveFingerPrint(path, {"a<b & \"c\"", -1}));
  const auto back = DownloadDataEx::LoadFingerPrint(path);
  EXPECT_EQ(back.timeStamp, "a<b & \"c\"");
  EXPECT_EQ(back.fileSize, -1);
  EXPECT_EQ(DownloadDataEx::FormatHttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
}

TEST(HostNameTest, TheHostAloneForTheHostHeader) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"update.example.com:8080", "update.example.com"},
      {"//update.example.com/path/file", "update.example.com"},
      {"https://update.example.com:443/a/b?c=d", "update.example.com"},
      {"/starts/with/slash", "/starts/with/slash"},
      {"https://user:secret@update.example.com:8443/x", "update.example.com"},
      {"https://[2001:db8::1]:8443/x", "[2001:db8::1]"},
      {"http://[::1]/x", "[::1]"},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(UpdateUtility::GetHostName(url), host) << url;
  EXPECT_EQ(HttpRequest::UrlForLog("https://user:secret@h.example/x"), "https://h.example/x");
  EXPECT_EQ(HttpRequest::ResolveEntry("https://update.test:8443/x", "127.0.0.1"), "update.test:8443:127.0.0.1");
  EXPECT_EQ(HttpRequest::ResolveEntry("https://update.test/x", "::1"), "update.test:443:[::1]");
  EXPECT_EQ(HttpRequest::ResolveEntry("http://u@update.test/x", "10.0.0.1"), "update.test:80:10.0.0.1");
  EXPECT_EQ(HttpRequest::ConnectToEntry("https://update.test:8443/x", "127.0.0.1"), "update.test:8443:127.0.0.1:8443");
  EXPECT_EQ(HttpRequest::ConnectToEntry("https://[::1]/x", "::1"), "[::1]:443:[::1]:443");
  EXPECT_EQ(HttpRequest::ConnectToEntry("no-host", "10.0.0.1"), "no-host:80:10.0.0.1:80");
}

TEST(TransferErrorTest, NamesAreTheFixedOnes) {
  EXPECT_EQ(CurlResultName(18), "CURLE_PARTIAL_FILE");
  EXPECT_EQ(CurlResultName(28), "CURLE_OPERATION_TIMEOUTED");
  EXPECT_EQ(CurlResultName(7), "CURLE_COULDNT_CONNECT");
  EXPECT_EQ(CurlResultName(35), "CURLE_SSL_CONNECT_ERROR");
  EXPECT_EQ(CurlResultName(60), "CURLE_PEER_FAILED_VERIFICATION");
  EXPECT_EQ(CurlResultName(1000), "CURLE_UNKNOWN");
  const DownloadEventArgs half(200, 100), none(0, 5), unknown(-1, -1);
  EXPECT_EQ(half.PercentDone(), 50);
  EXPECT_EQ(none.PercentDone(), 0);
  EXPECT_EQ(unknown.PercentDone(), 100);
}

}  // namespace
}  // namespace client

namespace client {
namespace {

TEST(FileDownloaderTest, ResumesWithARangeAndRestartsWhenTheRangeIsIgnored) {
  REQUIRE_PEERS();
  auto& peers = test::HttpPeers::Get();
  const std::string whole(70000, 'w');
  std::string content = whole;
  for (std::size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>('a' + i % 26);
  peers.Serve("resume/file.bin", content);
  test::ScratchFolder scratch;
  const std::string dest = scratch / "file.bin";
  std::string stamp;
  const auto size = DownloadDataEx::GetFileSize(peers.Url("resume/file.bin"), "", 2000, stamp);
  ASSERT_EQ(size, 70000);
  test::HttpPeers::WriteFile(dest, content.substr(0, 30000));
  DownloadDataEx::SaveFingerPrint(dest + ".fp", {stamp, size});
  FileDownloader downloader;
  int completions = 0;
  downloader.SetDownloadComplete([&completions] { ++completions; });
  downloader.Download(peers.Url("resume/file.bin"), "", dest, 3000);
  EXPECT_EQ(test::HttpPeers::ReadFile(dest), content);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(FileDownloader::IsFileInProgress(dest));
  // nginx writes the request's line once the answer has gone out, which can be after the client
  // has read it: the line is waited for a little.
  const std::string ranged = "\"GET /resume/file.bin HTTP/1.1\" 206 40000";
  for (int i = 0; i < 100 && peers.Nginx().AccessLog().find(ranged) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(peers.Nginx().AccessLog().find(ranged), std::string::npos) << peers.Nginx().AccessLog();

  // The fault server sends no time stamp, and answers a range with the whole body.
  const std::string other = scratch / "norange.bin";
  test::HttpPeers::WriteFile(other, "01234");
  DownloadDataEx::SaveFingerPrint(other + ".fp", {"", 16});
  downloader.Download(peers.Url("fault/norange"), "", other, 3000);
  EXPECT_EQ(test::HttpPeers::ReadFile(other), "0123456789ABCDEF");

  // Complete already: nothing is read and it still reports completion.
  DownloadDataEx::SaveFingerPrint(other + ".fp", {"", 16});
  downloader.Download(peers.Url("fault/norange"), "", other, 3000);
  EXPECT_EQ(test::HttpPeers::ReadFile(other), "0123456789ABCDEF");
  EXPECT_EQ(completions, 3);

  try {
    downloader.Download(peers.Url("resume/missing.bin"), "", scratch / "m.bin", 3000);
    ADD_FAILURE() << "a 404 passed";
  } catch (const TransferError& error) {
    EXPECT_EQ(error.Kind(), TransferErrorKind::Argument);
    EXPECT_NE(std::string(error.what()).find("a web page was returned"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "m.bin"));
}

TEST(FileDownloaderTest, AUrlLibcurlCannotParseOrWhoseProtocolItMayNotUseIsRefusedBeforeAnyRequest) {
  struct Case {
    const char* url;
    const char* shown;
    int curlResult;
  };
  const Case cases[] = {
      {"no-scheme/pack.jup", "no-scheme/pack.jup", 3},                // CURLE_URL_MALFORMAT
      {"http://[::1/pack.jup", "http://[::1/pack.jup", 3},
      {"https://127.0.0.1:99999/pack.jup", "https://127.0.0.1:99999/pack.jup", 3},
      {"gopher://127.0.0.1:1/x", "gopher://127.0.0.1:1/x", 1},        // CURLE_UNSUPPORTED_PROTOCOL
      {"file:///etc/hostname", "file:///etc/hostname", 1},
      {"made-up://u:pw@h.example/x", "made-up://h.example/x", 1},
  };
  test::ScratchFolder scratch;
  for (const Case& c : cases) {
    const std::string dest = scratch / "refused.bin";
    try {
      FileDownloader().Download(c.url, "", dest, 2000);
      ADD_FAILURE() << c.url << " passed";
    } catch (const TransferError& error) {
      EXPECT_EQ(error.Kind(), TransferErrorKind::Argument) << c.url;
      EXPECT_EQ(std::string(error.what()), "Could not parse the URL \"" + std::string(c.shown) +
                                               "\" - it's either malformed or is an unknown protocol.");
      EXPECT_EQ(error.CurlResult(), c.curlResult) << c.url;
    }
    EXPECT_FALSE(std::filesystem::exists(dest)) << c.url;
    EXPECT_FALSE(std::filesystem::exists(dest + ".fp")) << c.url;
  }
  EXPECT_EQ(HttpRequest::CheckUrl("ftp://127.0.0.1/x", true), 0);
  EXPECT_EQ(HttpRequest::CheckUrl("ftp://127.0.0.1/x", false), 1) << "FTP only where it is allowed";
  EXPECT_EQ(HttpRequest::CheckUrl("https://h.example:8443/a?b#c", false), 0);
}

TEST(DownloadDataTest, TheSizeIsAskedWithAGetEndedAtItsHeaders) {
  REQUIRE_PEERS();
  auto& peers = test::HttpPeers::Get();
  peers.Serve("getsize/seven.txt", "1234567");
  const std::size_t before = peers.Faults().Requests().size();
  // The stall answer announces 1000 bytes and then sends nothing: only a request that ends at the
  // headers answers at once (else it waits out the low-speed rule and fails).
  struct Case {
    std::string url;
    std::int64_t size;
  };
  const Case cases[] = {
      {peers.Url("getsize/seven.txt"), 7},
      {peers.Url("fault/stall"), 1000},
      {peers.Url("fault/nolength"), -1},
      {peers.Url("getsize/missing.txt"), -1},
      {peers.Url("fault/status/503"), -1},
      {"https://127.0.0.1:1/x", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateUtility::GetUrlFileSize(c.url, 2000), c.size) << c.url;
  }
  int stallGets = 0, stallHeads = 0;
  const auto requests = peers.Faults().Requests();
  for (std::size_t i = before; i < requests.size(); ++i) {
    const auto& request = requests[i];
    if (request.path != "/fault/stall") continue;
    (request.method == "GET" ? stallGets : stallHeads) += 1;
  }
  EXPECT_GE(stallGets, 1);
  EXPECT_EQ(stallHeads, 0) << "the size is not asked with HEAD";
  EXPECT_EQ(DownloadData::GetFileSize(peers.Url("fault/stall"), "", 2000), 1000);
  // A failed request raises its error; an error answer is an answer.
  EXPECT_EQ(DownloadData::GetFileSize(peers.Url("fault/status/503"), "", 2000), 11);
  try {
    DownloadData::GetFileSize("https://127.0.0.1:1/x", "", 2000);
    ADD_FAILURE() << "a refused connection passed";
  } catch (const TransferError& error) {
    EXPECT_EQ(error.Kind(), TransferErrorKind::Argument);
    EXPECT_NE(std::string(error.what()).find("CURLE_COULDNT_CONNECT"), std::string::npos) << error.what();
  }
}

TEST(DownloadDataTest, RefusedAnswersRaiseTheirOwnMessages) {
  struct Case {
    long status;
    bool ftp;
    const char* message;  // "" passes
  };
  const Case cases[] = {
      {404, false, "Could not download \"https://h.example/f\" - a web page was returned from the web server."},
      {426, true, "Could not download \"https://h.example/f\" - FTP server closed the connection."},
      {426, false, ""},
      {404, true, ""},
      {200, false, ""},
      {206, false, ""},
  };
  for (const Case& c : cases) {
    HttpResponse response;
    response.status = c.status;
    response.ftp = c.ftp;
    try {
      DownloadData::ValidateResponse(response, "https://user:pw@h.example/f");
      EXPECT_STREQ(c.message, "") << c.status;
    } catch (const TransferError& error) {
      EXPECT_EQ(error.Kind(), TransferErrorKind::Argument);
      EXPECT_EQ(std::string(error.what()), c.message) << c.status;
    }
  }
}

// No FTP server is at hand: the test shows how far the scheme goes, that libcurl takes it up for
// this downloader (it tries to connect), while every other request refuses it.
TEST(DownloadDataTest, FtpIsTakenUpByTheWebRequestDownloaderAlone) {
  const std::string url = "ftp://127.0.0.1:1/pack.jup";
  try {
    DownloadData::GetFileSize(url, "", 2000);
    ADD_FAILURE() << "nothing listens on port 1";
  } catch (const TransferError& error) {
    EXPECT_NE(std::string(error.what()).find("CURLE_COULDNT_CONNECT"), std::string::npos) << error.what();
  }
  EXPECT_EQ(UpdateUtility::GetUrlFileSize(url, 2000), -1);
  test::ScratchFolder scratch;
  std::string errMsg;
  EXPECT_EQ(UpdateUtility::GetByUrl(url, "", scratch / "f", 2000, {}, {}, errMsg), DownloadTaskErrorCode::UrlArgError);
  EXPECT_NE(errMsg.find("CURLE_UNSUPPORTED_PROTOCOL"), std::string::npos) << errMsg;
}

}  // namespace
}  // namespace client
