// The failures the crash-report page provokes, one class per kind its grid offers, arranged the way
// the managed runtime the page was first written for arranges them, so a handler written for a
// general kind (an input-output error, an arithmetic error) also catches the particular ones.
// They are kept in one header: each is a name, a base and nothing else.
#pragma once

#include <stdexcept>
#include <string>

namespace client::Test {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The kind's own name, for the log line the engine writes when it escapes.
  virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define CLIENT_PROBE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                                \
   public:                                                                  \
    explicit Name(const std::string& message) : Base(message) {}            \
    const char* TypeName() const noexcept override { return #Name; }        \
  }

CLIENT_PROBE_EXCEPTION(SystemException, Exception);
CLIENT_PROBE_EXCEPTION(ApplicationException, Exception);
CLIENT_PROBE_EXCEPTION(ArgumentException, SystemException);
CLIENT_PROBE_EXCEPTION(ArgumentNullException, ArgumentException);
CLIENT_PROBE_EXCEPTION(FormatException, SystemException);
CLIENT_PROBE_EXCEPTION(MemberAccessException, SystemException);
CLIENT_PROBE_EXCEPTION(FieldAccessException, MemberAccessException);
CLIENT_PROBE_EXCEPTION(MethodAccessException, MemberAccessException);
CLIENT_PROBE_EXCEPTION(MissingMemberException, MemberAccessException);
CLIENT_PROBE_EXCEPTION(MissingMethodException, MissingMemberException);
CLIENT_PROBE_EXCEPTION(MissingFieldException, MissingMemberException);
CLIENT_PROBE_EXCEPTION(IndexOutOfRangeException, SystemException);
CLIENT_PROBE_EXCEPTION(ArrayTypeMismatchException, SystemException);
CLIENT_PROBE_EXCEPTION(RankException, SystemException);
CLIENT_PROBE_EXCEPTION(IOException, SystemException);
CLIENT_PROBE_EXCEPTION(DirectoryNotFoundException, IOException);
CLIENT_PROBE_EXCEPTION(DriveNotFoundException, IOException);
CLIENT_PROBE_EXCEPTION(FileNotFoundException, IOException);
CLIENT_PROBE_EXCEPTION(EndOfStreamException, IOException);
CLIENT_PROBE_EXCEPTION(FileLoadException, IOException);
CLIENT_PROBE_EXCEPTION(PathTooLongException, IOException);
CLIENT_PROBE_EXCEPTION(ArithmeticException, SystemException);
CLIENT_PROBE_EXCEPTION(NotFiniteNumberException, ArithmeticException);
CLIENT_PROBE_EXCEPTION(DivideByZeroException, ArithmeticException);
CLIENT_PROBE_EXCEPTION(OverflowException, ArithmeticException);
CLIENT_PROBE_EXCEPTION(OutOfMemoryException, SystemException);
CLIENT_PROBE_EXCEPTION(NullReferenceException, SystemException);
CLIENT_PROBE_EXCEPTION(InvalidCastException, SystemException);
CLIENT_PROBE_EXCEPTION(InvalidOperationException, SystemException);

#undef CLIENT_PROBE_EXCEPTION

}  // namespace client::Test
