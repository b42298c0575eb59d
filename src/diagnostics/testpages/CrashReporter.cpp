#include "diagnostics/testpages/CrashReporter.h"

#include <cstdio>
#include <cstdlib>

namespace client {

std::string_view CrashReporter::SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Info: return "info";
    case Severity::Warning: return "warning";
    case Severity::Error: return "error";
    case Severity::Exception: return "exception";
    case Severity::Fatal: return "fatal";
  }
  return "info";
}

CrashReporter& CrashReporter::Instance() {
  static CrashReporter reporter;
  return reporter;
}

CrashReporter::CrashReporter()
    : exceptions_([this](const std::string& condition, const std::string&, engine::LogType type) {
        // What escaped a frame callback reaches the log as an exception; that is what a crash
        // reporter collects from a running game.
        if (type == engine::LogType::Exception) Record(Severity::Exception, condition);
      }) {}

void CrashReporter::Record(Severity severity, std::string_view text) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() == kMaxEntries) entries_.pop_front();
  entries_.push_back({severity, std::string(text)});
}

void CrashReporter::Log(Severity severity, std::string_view text) {
  Record(severity, text);
  switch (severity) {
    case Severity::Info: engine::Log::Info(text); break;
    case Severity::Warning: engine::Log::Warning(text); break;
    case Severity::Error: engine::Log::Error(text); break;
    // Recorded above already: the engine's exception line must not be recorded a second time.
    case Severity::Exception:
    case Severity::Fatal: engine::Log::Error(text); break;
  }
}

std::string CrashReporter::FatalLine(std::string_view text) {
  std::string line = "[";
  line += kName;
  line += "] fatal: ";
  line += text;
  return line;
}

void CrashReporter::Fatal(std::string_view text) {
  Record(Severity::Fatal, text);
  engine::Log::Error(FatalLine(text));
  const std::string line = FatalLine(text) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

std::vector<CrashReporter::Entry> CrashReporter::Entries() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

void CrashReporter::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

}  // namespace client
