// Readers shared by the camera configuration files. Leading and trailing blanks are
// tolerated, as hand-edited files carry them; anything else that is not a plain decimal number is
// refused, so a typo is logged instead of silently read as part of a number.
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "core/scene/Main.h"

namespace client::camera_config {

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return false;
  }
  out = value;
  return true;
}

inline bool ParseFloat(std::string_view text, float& out) { return ParseNumber(text, out); }

// "true" or "false" in any letter case.
inline bool ParseBool(std::string_view text, bool& out) {
  text = Trim(text);
  const auto equalsIgnoringCase = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) {
    out = true;
    return true;
  }
  if (equalsIgnoringCase("false")) {
    out = false;
    return true;
  }
  return false;
}

// The shared parser is left empty on every way out, so the next reader never sees this text.
struct ParserClearGuard {
  ~ParserClearGuard() { Main::XMLParser.Clear(); }
};

}  // namespace client::camera_config
