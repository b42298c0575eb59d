// The build constants of the client and the packaged texts that carry them: the platform word of
// the update addresses, the locale, the base version shipped with the application and the deploy
// type. Main thread only; the texts are read once and kept.
#pragma once

#include <optional>
#include <string>

namespace client {

class CPlatformConfig {
 public:
  static std::string GetPlatForm() { return "Android"; }
  // The first line of the packaged "Locale", lower-cased; "cn" when the text is missing. A text
  // with no line answers null and is tried again on the next call.
  static std::optional<std::string> GetLocale();
  // The whole packaged "BaseVersion"; "0.0.0.0" when it is missing.
  static std::string GetBaseVersion();
  static std::string GetDeployType() { return "real"; }
  // Forgets the kept values (a new run in the same process).
  static void ResetCache();
};

}  // namespace client
