// The device and application descriptions that open the game log, so a log sent in by a player
// says what it ran on.
#pragma once

#include <string>
#include <string_view>

namespace client {

class CLogExtension {
 public:
  // An empty line, then "key: value" lines from the engine's system information; the locale and
  // platform come from the packaged configuration.
  static std::string GenerateDeviceInfo(std::string_view locale, std::string_view platform);
  // An empty line, then the product name, bundle identifier and version.
  static std::string GenerateApplicationInfo();
};

}  // namespace client
