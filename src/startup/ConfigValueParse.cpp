#include "startup/ConfigValueParse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace client {

namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = ConfigValueParse::Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view ConfigValueParse::Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::optional<std::int32_t> ConfigValueParse::Int32(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::optional<std::int64_t> ConfigValueParse::Int64(std::string_view text) { return ParseWhole<std::int64_t>(text); }

std::optional<float> ConfigValueParse::Float(std::string_view text) {
  const std::optional<float> value = ParseWhole<float>(text);
  // from_chars takes "inf" and "nan", which no tuning value means.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace client
