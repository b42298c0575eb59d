// The frame-by-frame record of the start-up chain and of the calls it makes into the services of
// other subsystems: each entry is the engine frame and a text (the device-log line or the call's
// name). Off by default; the chain's tests and its benchmark switch it on. A call can be made to
// fail on purpose, which is how the frame loop's guards are exercised.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct StartupTraceEntry {
  std::int64_t frame = 0;
  std::string text;
};

class StartupTrace {
 public:
  static void Enable(bool on);
  static bool Enabled();
  // Records `text` when enabled.
  static void Record(std::string_view text);
  // Records the call, then throws std::runtime_error("<name> failed") when the name was set to fail.
  static void Call(std::string_view name);
  static void FailOn(std::string_view name);
  static void StopFailing(std::string_view name);
  static const std::vector<StartupTraceEntry>& Entries();
  // The texts only, in order.
  static std::vector<std::string> Texts();
  // The frame of the first entry equal to `text`, -1 when there is none.
  static std::int64_t FrameOf(std::string_view text);
  static std::size_t Count(std::string_view text);
  // Clears the entries and the failing names, and switches the record off.
  static void Reset();
};

}  // namespace client
