/*
 * Checks that CrashReporter records its own log calls together with exceptions reported to the
 * engine log, drops the oldest entries beyond its limit, and ends the process on a fatal failure.
 * The fixture clears the singleton around each test and listens to the engine log, so a test can
 * compare what was recorded with what was logged.
 */
#include "diagnostics/testpages/CrashReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/Log.h"

namespace client {
namespace {

using Severity = CrashReporter::Severity;
using Entry = CrashReporter::Entry;

class CrashReporterTest : public ::testing::Test {
 protected:
  void SetUp() override { CrashReporter::Instance().Clear(); }
  void TearDown() override { CrashReporter::Instance().Clear(); }

  std::vector<std::string> log_;
  // Declared after log_, because members are destroyed in reverse order: the subscription ends
  // before the vector its callback writes to is gone.
  engine::Log::Subscription subscription_{[this](const std::string& condition, const std::string&, engine::LogType type) {
    log_.push_back(std::string(engine::LogTypeName(type)) + ": " + condition);
  }};
};

TEST_F(CrashReporterTest, RecordsItsLogCallsAndTheEnginesExceptionsInOrder) {
  CrashReporter& reporter = CrashReporter::Instance();
  reporter.Log(Severity::Warning, "Trigge Exception: 5");
  // This goes straight to the engine log and is still recorded, while the plain error after it is
  // not. The five log lines therefore leave four entries.
  engine::Log::Exception("OnGUI of Test.CrashReportTest: This is RankException");
  engine::Log::Error("an error of someone else");  // not an escaped failure: not recorded
  reporter.Log(Severity::Error, "late");
  reporter.Log(Severity::Info, "note");
  const std::vector<Entry> expected = {
      {Severity::Warning, "Trigge Exception: 5"},
      {Severity::Exception, "OnGUI of Test.CrashReportTest: This is RankException"},
      {Severity::Error, "late"},
      {Severity::Info, "note"},
  };
  EXPECT_EQ(reporter.Entries(), expected);
  // Its calls reach the engine log at their own kinds.
  EXPECT_EQ(log_, (std::vector<std::string>{"Warning: Trigge Exception: 5",
                                            "Exception: OnGUI of Test.CrashReportTest: This is RankException",
                                            "Error: an error of someone else", "Error: late", "Log: note"}));
}

TEST_F(CrashReporterTest, KeepsOnlyTheLatestEntries) {
  CrashReporter& reporter = CrashReporter::Instance();
  // Ten more than fit: the texts run from 0 to kMaxEntries + 9, so 0 to 9 are pushed out and "10"
  // becomes the oldest one left.
  const int total = static_cast<int>(CrashReporter::kMaxEntries) + 10;
  for (int i = 0; i < total; ++i) reporter.Log(Severity::Info, std::to_string(i));
  const std::vector<Entry> entries = reporter.Entries();
  ASSERT_EQ(entries.size(), CrashReporter::kMaxEntries);
  EXPECT_EQ(entries.front().text, "10");
  EXPECT_EQ(entries.back().text, std::to_string(total - 1));
}

TEST_F(CrashReporterTest, AFatalFailureLeavesItsLineAndAborts) {
  // Fatal ends the process that calls it, so it runs in a child and the test examines the exit and
  // the error output.
  const test::ChildRun run = test::RunInChild([] { CrashReporter::Instance().Fatal("StackOverflowException: deep"); });
  EXPECT_TRUE(run.Aborted()) << run.Describe();
  EXPECT_NE(run.err.find(CrashReporter::FatalLine("StackOverflowException: deep") + "\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(CrashReporter::FatalLine("x"), "[CrashReporter] fatal: x");
}

}  // namespace
}  // namespace client
