/*
 * Checks the OSUtility helpers: version codes, the reduced screen size, free disk space and host
 * name resolution. The plain functions run from tables of input and expected result. The DNS
 * fixture replaces the resolver with a scripted one that records the hosts asked, so the number of
 * tries and the use of remembered addresses can be checked without a network. Resolver and address
 * cache are static state, so the fixture resets both around each of its tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "core/DeviceLogger.h"
#include "engine/SystemInfo.h"
#include "session/sdk/OSUtility.h"

namespace {

using client::OSUtility;

// The first three parts weigh 10000000, 10000 and 10, so 1.2.3 gives 10000000 + 20000 + 30 =
// 10020030. Zero stands for text that cannot be read, including a missing part, stray characters
// or a result too large for 64 bits.
TEST(OSUtility, VersionCodes) {
  const struct {
    const char* version;
    std::int64_t code;
  } cases[] = {
      {"1.2.3", 10020030},
      {"1.2.3.4", 10020030},  // parts past the third do not count
      {"0.0.1", 10},
      {"215.0.0", 2150000000},  // past the int32 range
      {"1.2", 0},
      {"1.x.3", 0},
      {"1..3", 0},
      {"", 0},
      {" 1.2.3", 0},
      {"1.2.3b", 0},
      {"99999999999999.0.0", 0},  // would overflow 64 bits
  };
  for (const auto& c : cases) EXPECT_EQ(OSUtility::ComputeVersionCode(c.version), c.code) << c.version;
}

// A reduced size keeps the design height and takes the width from the screen's aspect: 720 * 2400
// / 1080 = 1600. An empty result means the screen keeps its size.
TEST(OSUtility, DesignContentScaleKeepsTheScreenAspectAtEvenSizes) {
  using Size = OSUtility::ScreenSize;
  const struct {
    int w, h, dw, dh;
    std::optional<Size> scaled;
  } cases[] = {
      {2400, 1080, 1280, 720, Size{1600, 720}},
      {1920, 1080, 1280, 720, Size{1280, 720}},
      {2560, 1081, 1280, 720, Size{1704, 720}},  // 1705.09 floored, then made even
      {1280, 720, 1280, 720, std::nullopt},
      {1024, 600, 1280, 720, std::nullopt},
      {1080, 2400, 1280, 720, std::nullopt},  // portrait: the widened design is no smaller
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OSUtility::DesignContentScale(c.w, c.h, c.dw, c.dh), c.scaled) << c.w << "x" << c.h;
  }
}

TEST(OSUtility, SetDesignContentScaleChangesTheScreenAndLogsIt) {
  const auto dir = std::filesystem::temp_directory_path() / ("osutility-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The logger writes to a file under this directory, so it must be set before the call whose
  // message is read back below.
  client::DeviceLogger::SetPersistentDataDirectory(dir);
  engine::SystemInfo screen;
  screen.screenWidth = 1280;
  screen.screenHeight = 720;
  OSUtility::SetDesignContentScale(screen, 1280, 720);
  EXPECT_EQ(screen.screenWidth, 1280);
  screen.screenWidth = 2400;
  screen.screenHeight = 1080;
  OSUtility::SetDesignContentScale(screen, 1280, 720);
  EXPECT_EQ(screen.screenWidth, 1600);
  EXPECT_EQ(screen.screenHeight, 720);
  std::ifstream in(client::DeviceLogger::Instance().strPath());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("SetDesignContentScale Screen SetResolution: 1600 720 From Screen Size: 2400 1080..."),
            std::string::npos)
      << text.str();
  EXPECT_EQ(text.str().find("From Screen Size: 1280 720"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(OSUtility, FreeDiskSpaceIsMeasuredOrZeroAndLogged) {
  EXPECT_GT(OSUtility::GetFreeDiskSpace(std::filesystem::temp_directory_path()), 0);
  for (const char* missing : {"/no/such/run/folder", ""}) {
    client::testing_support::LogCapture log;
    EXPECT_EQ(OSUtility::GetFreeDiskSpace(missing), 0) << missing;
    EXPECT_TRUE(log.AnyContains("GetFreeDiskSpace: cannot measure the volume of")) << missing;
  }
}

// A scripted resolver: one answer per try, the last one repeated, every host asked recorded.
class DnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OSUtility::ClearDNSCache();
    OSUtility::SetResolver([this](const std::string& host) {
      asked.push_back(host);
      // The index counts from the last asked.clear(), and past the end it stays on the last
      // answer: with two answers the third try uses min(2, 1) = 1. The answers list must not be
      // empty.
      const std::size_t i = std::min(asked.size() - 1, answers.size() - 1);
      return answers.at(i);
    });
  }
  void TearDown() override {
    // The scripted resolver captures the fixture, so it must be gone before the fixture is
    // destroyed; the cache is emptied so that no address reaches another test.
    OSUtility::SetResolver(nullptr);
    OSUtility::ClearDNSCache();
  }
  static OSUtility::ResolveAnswer Addresses(std::vector<std::string> addresses) { return {std::move(addresses), ""}; }
  // An error text differs from an empty address list: the first ends the tries, the second allows
  // another.
  static OSUtility::ResolveAnswer Error(std::string text) { return {{}, std::move(text)}; }

  std::vector<OSUtility::ResolveAnswer> answers{Addresses({})};
  std::vector<std::string> asked;
};

TEST_F(DnsTest, LiteralsAndEmptyHostsNeedNoResolver) {
  std::string url = "stale";
  EXPECT_TRUE(OSUtility::DNSResolve(2, "10.0.0.1", url));
  EXPECT_EQ(url, "10.0.0.1");
  // A literal comes back as written, without the brackets that a resolved IPv6 address gets.
  EXPECT_TRUE(OSUtility::DNSResolve(2, "::1", url));
  EXPECT_EQ(url, "::1");
  EXPECT_FALSE(OSUtility::DNSResolve(2, "", url));
  EXPECT_EQ(url, "");
  EXPECT_TRUE(asked.empty());
}

TEST_F(DnsTest, TakesTheFirstUsableAddressWithIPv6Bracketed) {
  const struct {
    std::vector<std::string> addresses;
    const char* url;
  } cases[] = {
      {{"2001:db8::1"}, "[2001:db8::1]"},
      {{"[2001:db8::2]"}, "[2001:db8::2]"},
      {{"not-an-address", "2001:db8::3", "10.1.1.1"}, "[2001:db8::3]"},
      {{"10.1.1.2", "2001:db8::4"}, "10.1.1.2"},
  };
  for (const auto& c : cases) {
    // Each case asks for the same host, so an address remembered from the case before could hide a
    // failure.
    OSUtility::ClearDNSCache();
    answers = {Addresses(c.addresses)};
    std::string url;
    EXPECT_TRUE(OSUtility::DNSResolve(2, "game.example", url));
    EXPECT_EQ(url, c.url);
  }
}

TEST_F(DnsTest, AnErrorEndsTheTriesAndEmptyAnswersUseThemAll) {
  std::string url;
  answers = {Error("host not found")};
  EXPECT_FALSE(OSUtility::DNSResolve(3, "gone.example", url));
  EXPECT_EQ(asked.size(), 1u);
  asked.clear();
  answers = {Addresses({})};
  EXPECT_FALSE(OSUtility::DNSResolve(3, "empty.example", url));
  EXPECT_EQ(asked.size(), 3u);
  asked.clear();
  EXPECT_FALSE(OSUtility::DNSResolve(0, "empty.example", url));
  EXPECT_EQ(asked.size(), 1u) << "at least one try";
  // Without this the next call would start at the second answer and the retry would go untested.
  asked.clear();
  answers = {Addresses({}), Addresses({"10.2.2.2"})};
  EXPECT_TRUE(OSUtility::DNSResolve(2, "late.example", url));
  EXPECT_EQ(url, "10.2.2.2");
}

TEST_F(DnsTest, TheFirstAddressIsRememberedForTheRun) {
  std::string url;
  answers = {Addresses({"10.3.3.3"})};
  ASSERT_TRUE(OSUtility::DNSResolve(2, "game.example", url));
  answers = {Error("timed out")};
  EXPECT_TRUE(OSUtility::DNSResolve(2, "game.example", url));
  EXPECT_EQ(url, "10.3.3.3");
  // A later, different answer is given for that call but does not replace the remembered one.
  answers = {Addresses({"10.4.4.4"})};
  EXPECT_TRUE(OSUtility::DNSResolve(2, "game.example", url));
  EXPECT_EQ(url, "10.4.4.4");
  answers = {Addresses({})};
  EXPECT_TRUE(OSUtility::DNSResolve(2, "game.example", url));
  EXPECT_EQ(url, "10.3.3.3");
  EXPECT_FALSE(OSUtility::DNSResolve(2, "other.example", url));
  EXPECT_EQ(url, "");
}

TEST(OSUtilitySystemResolver, ResolvesLocalhost) {
  std::string url;
  ASSERT_TRUE(OSUtility::DNSResolve(2, "localhost", url));
  EXPECT_TRUE(url == "127.0.0.1" || url == "[::1]") << url;
}

}  // namespace
