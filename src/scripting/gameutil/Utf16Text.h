// The host's texts are UTF-16, the scripts' are UTF-8: the string functions measure and cut in
// UTF-16 code units, so they convert on the way in and out. Bytes that are no valid UTF-8, and
// unpaired surrogates on the way out, become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace client {

class Utf16Text {
 public:
  static std::u16string FromUtf8(std::string_view text);
  static std::string ToUtf8(std::u16string_view text);
  static bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
  static bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
};

}  // namespace client
