/*
 * Runs the device and text loggers against real files in a temporary directory, then reads the
 * files back line by line. The tests cover the time stamp, the size limit, writes from several
 * threads and a logger that has no path yet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/DeviceLogger.h"
#include "core/TextLogger.h"

namespace client {
namespace {

// A file that cannot be opened gives an empty list, so callers assert the line count before they
// index.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The directory name holds the process id and the test name, so tests running in parallel do not
// share files. It is also removed before use, in case an earlier run with the same id left it
// behind.
class LineLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("core_log_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(LineLoggerTest, DeviceLogStartsFreshAndStampsEveryLine) {
  const auto file = dir_ / "DeviceLog.txt";
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the logger is built.
  std::ofstream(file) << "previous run\n";
  const DeviceLogger logger(file);
  // The constructor removes the old file, and a new one appears only with the first write.
  EXPECT_FALSE(std::filesystem::exists(file));
  logger.WriteLog("first");
  logger.WriteLogFormat("step {0} of {1}", 2, "start-up");
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  // The seven-digit fraction is optional, so group 1 may be empty; group 2 is the logged text.
  const std::regex stamp(R"(^\[\d\d:\d\d:\d\d(\.\d{7})?\]\t(.*)$)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[0], match, stamp)) << lines[0];
  EXPECT_EQ(match[2], "first");
  ASSERT_TRUE(std::regex_match(lines[1], match, stamp)) << lines[1];
  EXPECT_EQ(match[2], "step 2 of start-up");
}

TEST_F(LineLoggerTest, DeviceLogStopsAtItsSizeWithOneLineThatSaysSo) {
  const auto file = dir_ / "DeviceLog.txt";
  const DeviceLogger logger(file, 2048);
  // Even at 18 bytes a line, 5000 lines come to about 90000 bytes, far past the limit.
  for (int i = 0; i < 5000; ++i) {
    logger.WriteLogFormat("step {0}", i);
  }
  const auto lines = ReadLines(file);
  ASSERT_GE(lines.size(), 2u);
  // The closing notice may go over the limit. With its stamp and newline it takes about 116 bytes,
  // which fits the allowance of 128.
  EXPECT_LE(std::filesystem::file_size(file), 2048u + 128u);
  EXPECT_NE(lines.front().find("\tstep 0"), std::string::npos);
  const std::regex notice(
      R"(^\[\d\d:\d\d:\d\d(\.\d{7})?\]\tDeviceLog.txt reached its size limit of 2048 bytes; later lines are dropped until the next start$)");
  EXPECT_TRUE(std::regex_match(lines.back(), notice)) << lines.back();
  // Leaves out the last line, which is the notice. Line i must hold step i, so lines are lost only
  // at the end and never in between.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_NE(lines[i].find("\tstep " + std::to_string(i)), std::string::npos) << lines[i];
  }
}

TEST_F(LineLoggerTest, ConcurrentDeviceLogWritesGiveWholeLines) {
  const auto file = dir_ / "DeviceLog.txt";
  const DeviceLogger logger(file);
  constexpr int kThreads = 6;
  constexpr int kLines = 300;
  const std::string payload(200, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) {
        logger.WriteLogFormat("t{0} n{1} {2}", t, i, payload);
      }
    });
  }
  // All writers must be finished before the file is read and before the locals they use go away.
  for (auto& thread : threads) {
    thread.join();
  }
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  // The thread number is matched as one digit, so kThreads must not exceed 10. Text from two
  // writers mixed in one line would break the match.
  const std::regex whole(R"(^\[[0-9:.]+\]\tt(\d) n(\d+) x{200}$)");
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
    const int thread = std::stoi(match[1]);
    EXPECT_EQ(std::stoi(match[2]), next[thread]++);  // each writer's lines keep their order
  }
}

TEST_F(LineLoggerTest, TextLoggerWritesOnlyOnceAPathIsSet) {
  // The instance is shared by the whole process, so the test first makes sure that no path is set.
  TextLogger::SetPath({});
  TextLogger::Instance().WriteLine("dropped");
  const auto file = dir_ / "deps.txt";
  TextLogger::SetPath(file);
  TextLogger::Instance().WriteLine("kept");
  // Detaches the shared logger from a directory that TearDown is about to delete.
  TextLogger::SetPath({});
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("]\tkept"), std::string::npos);
}

}  // namespace
}  // namespace client
