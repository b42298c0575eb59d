// UTF-8 to code points and back, for the text checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace client {

class Utf8 {
 public:
  // Malformed bytes read as U+FFFD.
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t codePoint);
};

}  // namespace client
