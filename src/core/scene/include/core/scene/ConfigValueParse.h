// The one reader of values in the configuration files, XML attributes and text lines alike: the
// platform's default number forms (surrounding blanks and one leading sign allowed, the whole text
// must be the value), "true"/"false" in any letter case, nothing on anything else. A file whose
// values fall back to a default on bad text says so at its call site (`value_or`), so the rule of
// what reads stays the same for every file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace client {

class ConfigValueParse {
 public:
  static std::optional<std::int32_t> Int32(std::string_view text);
  static std::optional<std::uint32_t> UInt32(std::string_view text);
  static std::optional<std::int64_t> Int64(std::string_view text);
  // Finite values only: "inf" and "nan" are no tuning value.
  static std::optional<float> Float(std::string_view text);
  // "true" or "false" in any letter case.
  static std::optional<bool> Bool(std::string_view text);
  // Blanks, tabs and line ends cut from both ends.
  static std::string_view Trim(std::string_view text);
};

// Main's XML parser is left empty on every way out of a reader, so the next reader never sees
// this text.
struct XmlParserClearGuard {
  XmlParserClearGuard() = default;
  XmlParserClearGuard(const XmlParserClearGuard&) = delete;
  XmlParserClearGuard& operator=(const XmlParserClearGuard&) = delete;
  ~XmlParserClearGuard();
};

}  // namespace client
