/*
 * Turns configuration text into numbers and booleans, giving an empty optional for text that is
 * not wholly a value in range. Numbers are trimmed, lose a plus sign and go through
 * std::from_chars; the 32-bit kinds are then narrowed from 64 bits. A guard also clears the shared
 * XML parser when its scope ends.
 */
#include "core/scene/ConfigValueParse.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

#include "core/scene/Main.h"

namespace client {

namespace {

// One sign at most: "+-3" is a typo, not minus three.
std::optional<std::string_view> Unsigned(std::string_view text) {
  text = ConfigValueParse::Trim(text);
  // std::from_chars takes no leading plus, so it is dropped here; a minus stays for the parser to
  // read.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  const std::optional<std::string_view> digits = Unsigned(text);
  if (!digits) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
  // The whole text must be used up: 12x stops at the x and is refused, as is a number too large
  // for T.
  if (error != std::errc() || end != digits->data() + digits->size()) return std::nullopt;
  return value;
}

// Read wide and narrowed, so "-0" is zero for the unsigned kinds as it is for the signed.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  const std::optional<std::int64_t> value = ParseWhole<std::int64_t>(text);
  // The limits of T must fit in int64 for these comparisons to hold. For uint32, 4294967295 passes
  // and 4294967296 does not.
  if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(*value);
}

// lowerWord must already be lower case; only ASCII letters of text are folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view ConfigValueParse::Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::optional<std::int32_t> ConfigValueParse::Int32(std::string_view text) { return ParseInteger<std::int32_t>(text); }

std::optional<std::uint32_t> ConfigValueParse::UInt32(std::string_view text) {
  return ParseInteger<std::uint32_t>(text);
}

std::optional<std::int64_t> ConfigValueParse::Int64(std::string_view text) { return ParseWhole<std::int64_t>(text); }

std::optional<float> ConfigValueParse::Float(std::string_view text) {
  const std::optional<float> value = ParseWhole<float>(text);
  // std::from_chars also reads inf and nan, which are refused here.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<bool> ConfigValueParse::Bool(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

// Runs on early returns and exceptions too.
XmlParserClearGuard::~XmlParserClearGuard() { Main::XMLParser.Clear(); }

}  // namespace client
