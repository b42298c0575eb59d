// The crash-report page's failure routines, one per grid item, each provoking its kind the way a
// game bug would (a division by zero, a missing file, a lookup of a member that is not there) and
// leaving the failure uncaught. The fatal ones bring the process down through the crash reporter
// after a few lines of output: a real exhaustion of memory or of the stack would take the test
// machine, or the sanitizers, down with it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "diagnostics/testpages/CrashReportTest.h"

namespace client::Test {

class CrashReportTest::ExceptionProbe {
 public:
  struct Item {
    const char* label;
    void (*run)();
    // Ends the process instead of raising an error the engine survives.
    bool fatal;
  };
  // The grid's 31 items in grid order.
  static std::span<const Item> Items();

  // How many lines an endless fatal item writes before the reporter ends the process.
  static constexpr int kFatalRepeatLines = 16;
  // How many values the walk over a growing list visits before it is declared endless.
  static constexpr int kEndlessWalkSteps = 8;

  // The single failures the items are made of.
  static void DivideByZero();
  static void NullArgument();
  static void BadNumberFormat();
  static void MissingMember();
  static void MissingMethod();
  static void MissingField();
  static void IndexOutOfRange();
  static void ArrayTypeMismatch();
  static void Rank();
  static void OpenMissingFile();
  static void FileNotFound();
  static void NullReference();
  static void InvalidCast();
  static void Overflow();
  static void NiloError();
  [[noreturn]] static void OutOfMemory();
  [[noreturn]] static void EndlessWalk();
  [[noreturn]] static void StackOverflow();

  // Kept for pages that want them; the grid does not offer them.
  static void DriveNotFound();
  static void OpenMissingFileUnchanged();
  static const void* GetData() { return nullptr; }

  // The probe's own static members by name, as the reflection-style items look them up.
  enum class MemberKind { Field, Method };
  static bool HasStaticMember(std::string_view name, MemberKind kind);
  static void InvokeStatic(std::string_view name);
  static int GetStaticField(std::string_view name);
  static void SetStaticField(std::string_view name, int value);

  // The process's standard output, flushed at once so that a crash right after keeps the line.
  static void WriteLine(std::string_view text);
  static void Write(std::string_view text);

  static constexpr std::string_view kTypeName = "Test.CrashReportTest.ExceptionProbe";
};

}  // namespace client::Test
