/*
 * Runs the items behind the crash page's grid one by one and compares the exception type, message,
 * console output and log of each with fixed expectations. Items that return or throw run in this
 * process through Run, while the three fatal ones run in a child because they abort. Several items
 * try to open "none.txt" by its relative name, so the fixture moves the process into a temporary
 * folder of its own and back afterwards.
 */
#include "diagnostics/testpages/ExceptionProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "diagnostics/testpages/CrashReporter.h"
#include "diagnostics/testpages/ProbeExceptions.h"
#include "diagnostics/testpages/TestCommon.h"
#include "engine/Log.h"

namespace client::Test {
namespace {

using Probe = CrashReportTest::ExceptionProbe;

// Each item run in a fresh working folder, where "none.txt" does not exist unless a test puts it
// there; the console and the log are caught.
class ExceptionProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    // Read before the folder is changed, since TearDown needs the old one to return to.
    previous_ = std::filesystem::current_path();
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("probe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // The process leaves the folder before the folder is deleted, so it is never left with a
    // working folder that no longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // What one run left behind: the exception's type name and message, and the text it printed.
  struct Outcome {
    std::string kind;  // "" when nothing was raised
    std::string message;
    std::string console;
  };
  // Runs one item and turns its exception into data. Only the client's own Exception family is
  // caught, so another type would fail the test. The index is not checked and a fatal item would
  // end the whole test process, so callers pass valid, non-fatal indices.
  Outcome Run(int index) {
    Outcome outcome;
    ::testing::internal::CaptureStdout();
    try {
      Probe::Items()[static_cast<std::size_t>(index)].run();
    } catch (const Exception& error) {
      outcome.kind = error.TypeName();
      outcome.message = error.what();
    }
    // Placed after the handler, so the capture ends both when the item returned and when it threw.
    outcome.console = ::testing::internal::GetCapturedStdout();
    return outcome;
  }
  // Built from the current folder, so it gives the path in the expected messages only after SetUp
  // has changed into the test's folder.
  std::string MissingFile() const { return (std::filesystem::current_path() / "none.txt").string(); }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
  std::vector<std::string> log_;
  // Collects over the whole test, not per item, which lets a test state at its end which items
  // logged anything.
  engine::Log::Subscription subscription_{[this](const std::string& condition, const std::string&, engine::LogType type) {
    log_.push_back(std::string(engine::LogTypeName(type)) + ": " + condition);
  }};
};

// Covers 28 of the 31 items; 24, 27 and 29 are fatal and have a test of their own.
TEST_F(ExceptionProbeTest, EveryItemThatIsNotFatalRaisesItsKindWithItsMessageAndConsoleLines) {
  const std::string kDivision = "There is divide by zero exception\n";
  const std::string kZero = "Attempted to divide by zero.";
  const std::string kMember = "Member 'Test.CrashReportTest.ExceptionProbe.AnotherField' not found.";
  const std::string kMethod = "Method 'Test.CrashReportTest.ExceptionProbe.DoSomething' not found.";
  const std::string kField = "Field 'Test.CrashReportTest.ExceptionProbe.AField' not found.";
  const std::string kNotFound = "Could not find file '" + MissingFile() + "'.";
  struct Case {
    int index;
    std::string kind;
    std::string message;
    std::string console;
  };
  // Texts are compared exactly, including whether a space follows the comma: item 0 gives
  // "Exception, Attempted to divide by zero." and item 1 gives "SystemException,Attempted to
  // divide by zero.". Items 15 and 17 raise the same type and message and differ only in the
  // console line, "IO" against "Not found". Items 5, 13 and 30 raise nothing.
  const Case cases[] = {
      {0, "Exception", "Exception, " + kZero, kDivision},
      {1, "SystemException", "SystemException," + kZero, kDivision},
      {2, "ApplicationException", "ApplicationException," + kZero, kDivision},
      {3, "ArgumentException", "ArgumentException,Value cannot be null.", "There is null argument exception\n"},
      {4, "FormatException", "Input string was not in a correct format.", ""},
      {5, "", "", ""},
      {6, "MemberAccessException", "MemberAccessException," + kMember,
       "Unable to access the AnotherField field: " + kMember + "\n"},
      {7, "FieldAccessException", "FieldAccessException," + kField, "Unable to access the AField field: " + kField + "\n"},
      {8, "MethodAccessException", "MethodAccessException," + kMethod,
       "Unable to call the DoSomething method: " + kMethod + "\n"},
      {9, "MissingMemberException", kMember, "Unable to access the AnotherField field: " + kMember + "\n"},
      {10, "MissingMethodException", kMethod, "Unable to call the DoSomething method: " + kMethod + "\n"},
      {11, "MissingFieldException", kField, "Unable to access the AField field: " + kField + "\n"},
      {12, "IndexOutOfRangeException", "Index was outside the bounds of the array.", ""},
      {13, "", "", "Dog\nCat\nMouse\n"},
      {14, "RankException", "This is RankException", ""},
      {15, "FileNotFoundException", kNotFound, "IO\n"},
      {16, "DirectoryNotFoundException", "DirectoryNotFoundException, " + kNotFound, "IO\n"},
      {17, "FileNotFoundException", kNotFound, "Not found\n"},
      {18, "EndOfStreamException", "EndOfStreamException, " + kNotFound, "IO\n"},
      {19, "FileLoadException", "FileLoadException, " + kNotFound, "IO\n"},
      {20, "PathTooLongException", "PathTooLongException, " + kNotFound, "IO\n"},
      {21, "ArithmeticException", "ArithmeticException," + kZero, kDivision},
      {22, "NotFiniteNumberException", "NotFiniteNumberException," + kZero, kDivision},
      {23, "DivideByZeroException", kZero, kDivision},
      {25, "NullReferenceException", "Object reference not set to an instance of an object.", ""},
      {26, "InvalidCastException", "Invalid cast from 'Boolean' to 'Char'.", "Cannot convert a Boolean to a Char.\n"},
      {28, "OverflowException", "Arithmetic operation resulted in an overflow.", "Exception: 6.084E+17 > 2.147484E+009.\n"},
      {30, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Checked before the run, because a fatal item would abort this process instead of failing one
    // case.
    ASSERT_FALSE(Probe::Items()[static_cast<std::size_t>(c.index)].fatal);
    const Outcome outcome = Run(c.index);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.console, c.console);
  }
  // Compared after the loop, so a log line from any other case would fail here as well.
  EXPECT_EQ(log_, (std::vector<std::string>{"Error: Nilo LogError Test"})) << "only item 30 logs";
}

// Labels are what the grid shows and need not match the type raised: item 16 reads
// "DirectionNotFoundException" but raises DirectoryNotFoundException, and item 30 reads
// "NiloError" but only logs an error. The order matters, because an item is addressed by its
// index.
TEST_F(ExceptionProbeTest, TheGridOffersThirtyOneLabelsAndOnlyThreeFatalItems) {
  const auto items = Probe::Items();
  ASSERT_EQ(items.size(), 31u);
  std::vector<std::string> fatal;
  for (const Probe::Item& item : items) {
    if (item.fatal) fatal.emplace_back(item.label);
  }
  EXPECT_EQ(fatal, (std::vector<std::string>{"OutOfMemoryException", "InvalidOperationException", "StackOverflow"}));
  EXPECT_STREQ(items[5].label, "...");
  EXPECT_STREQ(items[16].label, "DirectionNotFoundException");
  EXPECT_STREQ(items[28].label, "Overflow");
  EXPECT_STREQ(items[30].label, "NiloError");
}

TEST_F(ExceptionProbeTest, WrappedFailuresAreCaughtByTheirFamily) {
  // A handler written for input-output errors sees the wrapped file failures; one for arithmetic
  // sees the division and the overflow.
  const struct {
    int index;
    bool io;
    bool arithmetic;
  } cases[] = {{15, true, false}, {16, true, false}, {20, true, false},
               {21, false, true}, {23, false, true}, {28, false, true}, {0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ::testing::internal::CaptureStdout();
    bool io = false;
    bool arithmetic = false;
    // The two families are tried before the general handler, which takes the rest. Item 0 starts
    // from a division by zero but raises a plain Exception, so it lands in the last handler and
    // both flags stay false. Items 23 and 28 raise more specific types that an ArithmeticException
    // handler still catches.
    try {
      Probe::Items()[static_cast<std::size_t>(c.index)].run();
    } catch (const IOException&) {
      io = true;
    } catch (const ArithmeticException&) {
      arithmetic = true;
    } catch (const Exception&) {
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(io, c.io);
    EXPECT_EQ(arithmetic, c.arithmetic);
  }
}

TEST_F(ExceptionProbeTest, TheFileItemsReallyOpenTheFile) {
  // The temporary stream is closed at the end of this statement, so the file exists with its
  // content before the first item opens it.
  std::ofstream("none.txt") << "here";
  for (const int index : {15, 16, 17, 20}) {
    SCOPED_TRACE(index);
    const Outcome outcome = Run(index);
    EXPECT_EQ(outcome.kind, "");
    // The "IO" and "Not found" lines belong to the failure path, so a successful open prints
    // nothing.
    EXPECT_EQ(outcome.console, "");
  }
  // A name the probe does have is found, so the missing-member items do look their names up.
  EXPECT_NO_THROW(Probe::InvokeStatic("GetData"));
  EXPECT_THROW(Probe::InvokeStatic("Rank"), RankException) << "a routine found by name runs";
  EXPECT_THROW(Probe::InvokeStatic("DoSomething"), MissingMethodException);
  // DivideByZero is asked for as a field here. Fields and routines are looked up separately, so a
  // routine's name does not satisfy a field lookup.
  EXPECT_THROW(Probe::GetStaticField("DivideByZero"), MissingMemberException) << "a routine is no field";
}

// Calls routines directly rather than through the grid: one wraps the file failure in a
// DriveNotFoundException whose message keeps the original text, the other lets the
// FileNotFoundException through as it is.
TEST_F(ExceptionProbeTest, TheSpareRoutinesRaiseTheFileFailureAsGivenOrWrapped) {
  ::testing::internal::CaptureStdout();
  try {
    Probe::DriveNotFound();
    ADD_FAILURE() << "nothing raised";
  } catch (const DriveNotFoundException& error) {
    EXPECT_EQ(std::string(error.what()), "DriveNotFoundException, Could not find file '" + MissingFile() + "'.");
  }
  EXPECT_THROW(Probe::OpenMissingFileUnchanged(), FileNotFoundException);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Probe::GetData(), nullptr);
}

// The fatal items, each in a forked child: the process ends by abort after a bounded output, and
// the reporter's fatal line is the last thing it writes.
TEST_F(ExceptionProbeTest, FatalItemsAbortAfterABoundedOutput) {
  std::string walk;
  // The walk appends the square of each value to the list it is reading. After 1 to 5 it therefore
  // reaches 1, 4 and 9, the squares of the first three, and stops after eight values. The last one
  // prints "9^81" and "Adding 81 to the collection...".
  const std::vector<long long> walked = {1, 2, 3, 4, 5, 1, 4, 9};
  for (const long long value : walked) {
    walk += std::to_string(value) + "^" + std::to_string(value * value) + "\n";
    walk += "Adding " + std::to_string(value * value) + " to the collection...\n";
  }
  std::string overflow;
  // Built from the probe's own limit, so the expectation follows if that constant changes.
  for (int i = 0; i < Probe::kFatalRepeatLines; ++i) overflow += "There is StackOverflow exception\n";
  struct Case {
    const char* name;
    std::function<void()> body;
    std::string console;
    std::string fatal;
    std::string logged;
  };
  // The fatal column holds only the start of the message, so the wording after the type name may
  // vary. The crash button prints the same output as item 29.
  const Case cases[] = {
      {"out of memory", Probe::Items()[24].run, "There is OOM exception\n", "OutOfMemoryException: ", ""},
      {"endless walk", Probe::Items()[27].run, walk, "InvalidOperationException: ", ""},
      {"stack overflow", Probe::Items()[29].run, overflow, "StackOverflowException: ", ""},
      // The button's warning goes through the log facade, which drops it.
      {"crash button", [] { TestCommon::CauseCrash(); }, overflow, "StackOverflowException: ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ChildRun run = test::RunInChild([&c] {
      // Switched on inside the child, so this process keeps its own setting. The echo puts an
      // "[Error] " copy of the fatal line on the error output.
      engine::Log::SetEchoToStderr(true);
      c.body();
    });
    EXPECT_TRUE(run.Aborted()) << run.Describe();
    EXPECT_EQ(run.out, c.console);
    const std::string fatalLine = "[Error] " + CrashReporter::FatalLine(c.fatal);
    // A reverse search limited to position 0 returns 0 only if the text starts with this string,
    // so nothing may be written before the echoed line.
    EXPECT_EQ(run.err.rfind(c.logged + fatalLine, 0), 0u) << run.err;
    // The leading line break tells the reporter's own line from the echoed copy, which has
    // "[Error] " in front of it.
    const std::string last = "\n" + CrashReporter::FatalLine(c.fatal);
    EXPECT_NE(run.err.find(last), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace client::Test
