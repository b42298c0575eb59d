#include "EngineLogOutput.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace client {

// Until the engine's log is linked in, messages go to the standard error stream.
void EngineLogOutput::Write(EngineLogKind kind, std::string_view message) {
  static std::mutex lock;
  static const char* const kNames[] = {"error", "assert", "warning", "log", "exception"};
  const auto index = static_cast<std::size_t>(kind);
  std::string line = "[";
  line += index < 5 ? kNames[index] : "unknown";
  line += "] ";
  line.append(message);
  line += '\n';
  const std::lock_guard<std::mutex> guard(lock);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace client
