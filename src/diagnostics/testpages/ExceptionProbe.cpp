#include "diagnostics/testpages/ExceptionProbe.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/NiloText.h"
#include "diagnostics/testpages/CrashReporter.h"
#include "diagnostics/testpages/ProbeExceptions.h"

namespace client::Test {
namespace {

using Probe = CrashReportTest::ExceptionProbe;

// The inner failure caught and raised again as the item's own kind, its message behind a prefix.
template <class Outer>
void Wrapped(void (*inner)(), const char* prefix) {
  try {
    inner();
  } catch (const Exception& error) {
    throw Outer(prefix + std::string(error.what()));
  }
}

std::int32_t Divide(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0) throw DivideByZeroException("Attempted to divide by zero.");
  return dividend / divisor;
}

// The decimal formats: a letter outside them is no number format at all.
std::string FormatDecimal(std::string_view format, double value) {
  for (std::size_t at = format.find("{0:"); at != std::string_view::npos; at = format.find("{0:", at + 1)) {
    const std::size_t letter = at + 3;
    if (letter >= format.size() || std::string_view("CcEeFfGgNnPp").find(format[letter]) == std::string_view::npos) {
      throw FormatException("Input string was not in a correct format.");
    }
  }
  return NiloText::Format(format, value);
}

void AddNames(std::vector<std::string>* names) {
  if (names == nullptr) throw NullReferenceException("Object reference not set to an instance of an object.");
  for (const char* name : {"Cartman", "Kenny", "Kyle", "Stan", "Butters", "Wendy", "Token"}) names->emplace_back(name);
}

char ToChar(bool) { throw InvalidCastException("Invalid cast from 'Boolean' to 'Char'."); }

std::string MemberText(std::string_view kind, std::string_view name) {
  return NiloText::Format("{0} '{1}.{2}' not found.", kind, Probe::kTypeName, name);
}

struct Member {
  std::string_view name;
  Probe::MemberKind kind;
  void (*call)();
};

// The probe's static members as a lookup by name sees them: its routines, and no fields.
constexpr Member kMembers[] = {
    {"DivideByZero", Probe::MemberKind::Method, &Probe::DivideByZero},
    {"NullArgument", Probe::MemberKind::Method, &Probe::NullArgument},
    {"BadNumberFormat", Probe::MemberKind::Method, &Probe::BadNumberFormat},
    {"MissingMember", Probe::MemberKind::Method, &Probe::MissingMember},
    {"MissingMethod", Probe::MemberKind::Method, &Probe::MissingMethod},
    {"MissingField", Probe::MemberKind::Method, &Probe::MissingField},
    {"IndexOutOfRange", Probe::MemberKind::Method, &Probe::IndexOutOfRange},
    {"ArrayTypeMismatch", Probe::MemberKind::Method, &Probe::ArrayTypeMismatch},
    {"Rank", Probe::MemberKind::Method, &Probe::Rank},
    {"OpenMissingFile", Probe::MemberKind::Method, &Probe::OpenMissingFile},
    {"FileNotFound", Probe::MemberKind::Method, &Probe::FileNotFound},
    {"NullReference", Probe::MemberKind::Method, &Probe::NullReference},
    {"InvalidCast", Probe::MemberKind::Method, &Probe::InvalidCast},
    {"Overflow", Probe::MemberKind::Method, &Probe::Overflow},
    {"NiloError", Probe::MemberKind::Method, &Probe::NiloError},
    {"GetData", Probe::MemberKind::Method, [] { (void)Probe::GetData(); }},
};

const Member* FindMember(std::string_view name, Probe::MemberKind kind) {
  for (const Member& member : kMembers) {
    if (member.name == name && member.kind == kind) return &member;
  }
  return nullptr;
}

std::filesystem::path MissingFilePath() { return std::filesystem::absolute("none.txt"); }

constexpr Probe::Item kItems[] = {
    {"Exception", [] { Wrapped<Exception>(&Probe::DivideByZero, "Exception, "); }, false},
    {"SystemException", [] { Wrapped<SystemException>(&Probe::DivideByZero, "SystemException,"); }, false},
    {"ApplicationException", [] { Wrapped<ApplicationException>(&Probe::DivideByZero, "ApplicationException,"); },
     false},
    {"ArgumentException", [] { Wrapped<ArgumentException>(&Probe::NullArgument, "ArgumentException,"); }, false},
    {"FormatException", &Probe::BadNumberFormat, false},
    {"...", [] {}, false},
    {"MemberAccessException", [] { Wrapped<MemberAccessException>(&Probe::MissingMember, "MemberAccessException,"); },
     false},
    {"FieldAccessException", [] { Wrapped<FieldAccessException>(&Probe::MissingField, "FieldAccessException,"); },
     false},
    {"MethodAccessException", [] { Wrapped<MethodAccessException>(&Probe::MissingMethod, "MethodAccessException,"); },
     false},
    {"MissingMemberException", &Probe::MissingMember, false},
    {"MissingMethodException", &Probe::MissingMethod, false},
    {"MissingFieldException", &Probe::MissingField, false},
    {"IndexOutOfRangeException", &Probe::IndexOutOfRange, false},
    {"ArrayTypeMismatchException", &Probe::ArrayTypeMismatch, false},
    {"RankException", &Probe::Rank, false},
    {"IOException", &Probe::OpenMissingFile, false},
    {"DirectionNotFoundException",
     [] { Wrapped<DirectoryNotFoundException>(&Probe::OpenMissingFile, "DirectoryNotFoundException, "); }, false},
    {"FileNotFoundException", &Probe::FileNotFound, false},
    {"EndOfStreamException", [] { Wrapped<EndOfStreamException>(&Probe::OpenMissingFile, "EndOfStreamException, "); },
     false},
    {"FileLoadException", [] { Wrapped<FileLoadException>(&Probe::OpenMissingFile, "FileLoadException, "); }, false},
    {"PathTooLongException", [] { Wrapped<PathTooLongException>(&Probe::OpenMissingFile, "PathTooLongException, "); },
     false},
    {"ArithmeticException", [] { Wrapped<ArithmeticException>(&Probe::DivideByZero, "ArithmeticException,"); },
     false},
    {"NotFiniteNumberException",
     [] { Wrapped<NotFiniteNumberException>(&Probe::DivideByZero, "NotFiniteNumberException,"); }, false},
    {"DivideByZeroException", &Probe::DivideByZero, false},
    {"OutOfMemoryException", [] { Probe::OutOfMemory(); }, true},
    {"NullReferenceException", &Probe::NullReference, false},
    {"InvalidCastException", &Probe::InvalidCast, false},
    {"InvalidOperationException", [] { Probe::EndlessWalk(); }, true},
    {"Overflow", &Probe::Overflow, false},
    {"StackOverflow", [] { Probe::StackOverflow(); }, true},
    {"NiloError", &Probe::NiloError, false},
};
static_assert(std::size(kItems) == 31);

}  // namespace

std::span<const Probe::Item> Probe::Items() { return kItems; }

void Probe::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void Probe::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool Probe::HasStaticMember(std::string_view name, MemberKind kind) { return FindMember(name, kind) != nullptr; }

void Probe::InvokeStatic(std::string_view name) {
  const Member* method = FindMember(name, MemberKind::Method);
  if (method == nullptr) throw MissingMethodException(MemberText("Method", name));
  method->call();
}

int Probe::GetStaticField(std::string_view name) {
  if (!HasStaticMember(name, MemberKind::Field)) throw MissingMemberException(MemberText("Member", name));
  return 0;
}

void Probe::SetStaticField(std::string_view name, int /*value*/) {
  if (!HasStaticMember(name, MemberKind::Field)) throw MissingFieldException(MemberText("Field", name));
}

void Probe::DivideByZero() {
  WriteLine("There is divide by zero exception");
  const std::int32_t zero = 0;
  WriteLine(std::to_string(Divide(100, zero)));
}

void Probe::NullArgument() {
  WriteLine("There is null argument exception");
  throw ArgumentNullException("Value cannot be null.");
}

void Probe::BadNumberFormat() { WriteLine(FormatDecimal("The cost is {0:Q2}.", 169.32)); }

void Probe::MissingMember() {
  try {
    GetStaticField("AnotherField");
  } catch (const MissingMemberException& error) {
    WriteLine(NiloText::Format("Unable to access the AnotherField field: {0}", error.what()));
    throw;
  }
}

void Probe::MissingMethod() {
  try {
    InvokeStatic("DoSomething");
  } catch (const MissingMethodException& error) {
    WriteLine(NiloText::Format("Unable to call the DoSomething method: {0}", error.what()));
    throw;
  }
}

void Probe::MissingField() {
  try {
    SetStaticField("AField", 5);
  } catch (const MissingFieldException& error) {
    WriteLine(NiloText::Format("Unable to access the AField field: {0}", error.what()));
    throw;
  }
}

void Probe::IndexOutOfRange() {
  const std::array<int, 1> values{7};
  const std::size_t index = 4;
  if (index >= values.size()) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  WriteLine(std::to_string(values[index]));
}

void Probe::ArrayTypeMismatch() {
  try {
    std::array<std::string, 3> names{"Dog", "Cat", "Fish"};
    names[2] = "Mouse";
    for (const std::string& name : names) WriteLine(name);
  } catch (const ArrayTypeMismatchException&) {
    WriteLine("Exception Thrown.");
    throw;
  }
}

void Probe::Rank() { throw RankException("This is RankException"); }

// Both file pages open the same missing file; they differ only in what they catch.
static void OpenFileThatIsNotThere() {
  const std::filesystem::path path = MissingFilePath();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw FileNotFoundException(NiloText::Format("Could not find file '{0}'.", path.string()));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOException(NiloText::Format("Could not open file '{0}'.", path.string()));
}

void Probe::OpenMissingFile() {
  try {
    OpenFileThatIsNotThere();
  } catch (const IOException&) {
    WriteLine("IO");
    throw;
  }
}

void Probe::FileNotFound() {
  try {
    OpenFileThatIsNotThere();
  } catch (const FileNotFoundException&) {
    WriteLine("Not found");
    throw;
  } catch (const IOException&) {
    WriteLine("IO");
    throw;
  }
}

void Probe::NullReference() {
  std::vector<std::string>* names = nullptr;
  AddNames(names);
}

void Probe::InvalidCast() {
  const bool flag = true;
  try {
    const char converted = ToChar(flag);
    WriteLine(NiloText::Format("Conversion succeeded. {0}", std::string(1, converted)));
  } catch (const InvalidCastException&) {
    WriteLine("Cannot convert a Boolean to a Char.");
    throw;
  }
}

void Probe::Overflow() {
  const std::int32_t value = 780000000;
  std::int32_t product = 0;
  try {
    if (__builtin_mul_overflow(value, value, &product)) {
      throw OverflowException("Arithmetic operation resulted in an overflow.");
    }
    WriteLine(NiloText::Format("{0} ^ 3 = {1}", value, product));
  } catch (const OverflowException&) {
    WriteLine(NiloText::Format("Exception: {0} > {1:E}.", static_cast<double>(value) * static_cast<double>(value),
                               std::numeric_limits<std::int32_t>::max()));
    throw;
  }
}

void Probe::NiloError() { NiloDebuger::LogError("Nilo LogError Test"); }

void Probe::OutOfMemory() {
  WriteLine("There is OOM exception");
  // Allocating until the system refuses would take the machine's other processes down first;
  // the reporter is told what the allocations would have ended in.
  CrashReporter::Instance().Fatal(
      "OutOfMemoryException: Insufficient memory to continue the execution of the program.");
}

void Probe::EndlessWalk() {
  std::vector<std::int64_t> values{1, 2, 3, 4, 5};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i == static_cast<std::size_t>(kEndlessWalkSteps)) break;
    const std::int64_t value = values[i];
    const std::int64_t square = value * value;
    WriteLine(NiloText::Format("{0}^{1}", value, square));
    Write(NiloText::Format("Adding {0} to the collection...\n", square));
    values.push_back(square);
  }
  CrashReporter::Instance().Fatal(
      "InvalidOperationException: the walk over a list that grows with each step never ends.");
}

void Probe::StackOverflow() {
  for (int line = 0; line < kFatalRepeatLines; ++line) WriteLine("There is StackOverflow exception");
  CrashReporter::Instance().Fatal("StackOverflowException: the call that calls itself without end ran out of stack.");
}

void Probe::DriveNotFound() { Wrapped<DriveNotFoundException>(&Probe::OpenMissingFile, "DriveNotFoundException, "); }

void Probe::OpenMissingFileUnchanged() { OpenMissingFile(); }

}  // namespace client::Test
