// Number parsing of the configuration files: the platform's default forms (surrounding blanks and
// a leading sign allowed, the whole text must be the number), nothing on anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace client {

class ConfigValueParse {
 public:
  static std::optional<std::int32_t> Int32(std::string_view text);
  static std::optional<std::int64_t> Int64(std::string_view text);
  static std::optional<float> Float(std::string_view text);
  // Blanks, tabs and line ends cut from both ends.
  static std::string_view Trim(std::string_view text);
};

}  // namespace client
