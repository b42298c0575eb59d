/*
 * Formats text from placeholders such as {0,8:F2}. AppendFormat walks the format string, looks up
 * each item's argument and hands it to AppendValue, which picks a number formatter by the stored
 * type; alignment is then applied to the text just appended. The builders and the string list are
 * static and cleared on each request, so a returned reference holds its content only until the
 * next request, and two threads must not use them at once.
 */
#include "core/NiloText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace client {

namespace {

std::string& SharedBuilder() {
  static std::string builder = [] {
    std::string s;
    s.reserve(1024);
    return s;
  }();
  return builder;
}

// Kept apart from SharedBuilder so that FormatList can run while a caller is still filling the
// builder it got from GetStringBuilder.
std::string& SharedFormatBuilder() {
  static std::string builder = [] {
    std::string s;
    s.reserve(1024);
    return s;
  }();
  return builder;
}

// Skips UTF-8 continuation bytes, whose top two bits are 10, so a two-byte accented letter counts
// as one.
std::size_t CodePointCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Splits "F2" into the letter and its precision (-1 when absent or unreadable).
struct NumberFormat {
  char letter = 0;
  int precision = -1;
};

// The digits must fill the rest of the text and lie between 0 and 99: "F2" gives 2, while "F2x"
// and "F100" leave the precision at -1, and callers then use their default.
NumberFormat ParseNumberFormat(std::string_view valueFormat) {
  NumberFormat parsed;
  if (valueFormat.empty()) {
    return parsed;
  }
  parsed.letter = valueFormat.front();
  if (valueFormat.size() > 1) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(valueFormat.data() + 1, valueFormat.data() + valueFormat.size(), value);
    if (ec == std::errc() && ptr == valueFormat.data() + valueFormat.size() && value >= 0 && value <= 99) {
      parsed.precision = value;
    }
  }
  return parsed;
}

void AppendGrouped(std::string& out, std::string_view digits) {
  // digits holds an optional '-', integer digits and an optional fraction.
  std::size_t start = 0;
  if (!digits.empty() && digits.front() == '-') {
    out += '-';
    start = 1;
  }
  const std::size_t point = digits.find('.', start);
  const std::size_t intEnd = point == std::string_view::npos ? digits.size() : point;
  const std::size_t intLen = intEnd - start;
  for (std::size_t i = 0; i < intLen; ++i) {
    // A comma goes in where the count of integer digits still to come is a multiple of three. For
    // 1234567 that is at i = 1 and i = 4, giving 1,234,567.
    if (i != 0 && (intLen - i) % 3 == 0) {
      out += ',';
    }
    out += digits[start + i];
  }
  out.append(digits.substr(intEnd));
}

std::string Fixed(double value, int precision) {
  // The largest double has 309 integer digits; with a sign, a point and at most 99 decimals that
  // makes 410 characters, which fit.
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  // "-0.00" prints as "0.00" in the client's formatting.
  if (text.size() > 1 && text.front() == '-' &&
      text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

// Shortest text that reads back to the same value, in fixed form for moderate exponents and
// "1.5E+20" form otherwise (the engine's default printing of floats).
template <class F>
std::string Shortest(F value, int scientificFrom) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  if (value == 0) {
    return "0";
  }
  char buffer[64];
  // Without a precision, to_chars writes the fewest digits that read back exactly. 1234.5 becomes
  // 1.2345e+03, which is taken apart below into the digits 12345 and the exponent 3.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  int exponent = 0;
  // from_chars rejects a leading plus, so it is stepped over; a minus is read as part of the
  // number.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  const bool negative = mantissa.front() == '-';
  if (negative) {
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') {
      digits += c;
    }
  }
  std::string out = negative ? "-" : "";
  // The callers pass 7 for floats and 15 for doubles. The float 1234567 has exponent 6 and stays
  // in fixed form, while 12345678 has exponent 7 and prints as 1.2345678E+07. At the small end
  // 0.0001 stays fixed and 0.00001 prints as 1E-05.
  if (exponent >= scientificFrom || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      out += '0';
    }
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0.";
    // Fills the places between the point and the first digit: 0.0015 has exponent -3, so two zeros
    // come before 15.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    // 1500 has the digits 15 and four integer places, so two zeros are added. 12.5 has the digits
    // 125 and two integer places, so the point goes after 12.
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out.append(digits, 0, intDigits);
      out += '.';
      out.append(digits, intDigits);
    }
  }
  return out;
}

std::string FormatFloating(double value, bool isSingle, std::string_view valueFormat) {
  const NumberFormat parsed = ParseNumberFormat(valueFormat);
  switch (parsed.letter) {
    case 'F':
    case 'f':
      return Fixed(value, parsed.precision < 0 ? 2 : parsed.precision);
    case 'N':
    case 'n': {
      std::string out;
      AppendGrouped(out, Fixed(value, parsed.precision < 0 ? 2 : parsed.precision));
      return out;
    }
    case 'P':
    case 'p': {
      std::string out;
      // The value is a fraction of one, so 0.256 prints as 25.60 %.
      AppendGrouped(out, Fixed(value * 100.0, parsed.precision < 0 ? 2 : parsed.precision));
      return out + " %";
    }
    case 'E':
    case 'e': {
      char buffer[128];
      const int n = std::snprintf(buffer, sizeof buffer, parsed.letter == 'E' ? "%.*E" : "%.*e",
                                  parsed.precision < 0 ? 6 : parsed.precision, value);
      std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
      // Three exponent digits, as the engine prints them.
      const std::size_t sign = text.find_last_of("+-");
      // snprintf writes at least two exponent digits, so 1.500000E+20 becomes 1.500000E+020.
      // Requiring sign > 0 keeps the leading minus of a negative infinity from being taken for an
      // exponent sign.
      if (sign != std::string::npos && sign > 0 && text.size() - sign - 1 < 3) {
        text.insert(sign + 1, 3 - (text.size() - sign - 1), '0');
      }
      return text;
    }
    case 'G':
    case 'g':
      if (parsed.precision > 0) {
        char buffer[128];
        const int n = std::snprintf(buffer, sizeof buffer, "%.*G", parsed.precision, value);
        return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
      }
      break;
    default:
      break;
  }
  // Reached by an empty format, by G without a positive precision and by letters not handled
  // above. A single is narrowed back to float first; otherwise 0.1f would print the digits of its
  // double value, 0.10000000149011612.
  return isSingle ? Shortest(static_cast<float>(value), 7) : Shortest(value, 15);
}

std::string FormatSigned(std::int64_t value, int bits, std::string_view valueFormat) {
  const NumberFormat parsed = ParseNumberFormat(valueFormat);
  switch (parsed.letter) {
    case 'D':
    case 'd': {
      // Negating as unsigned is defined even for the smallest int64, whose magnitude has no signed
      // counterpart.
      const std::uint64_t magnitude =
          value < 0 ? 0ULL - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
      std::string digits = std::to_string(magnitude);
      // The precision counts digits without the sign, so -5 with D3 prints as -005.
      if (parsed.precision > 0 && digits.size() < static_cast<std::size_t>(parsed.precision)) {
        digits.insert(0, static_cast<std::size_t>(parsed.precision) - digits.size(), '0');
      }
      return value < 0 ? "-" + digits : digits;
    }
    case 'X':
    case 'x': {
      // Hex shows the two's complement at the argument's own width, so -1 with bits of 32 gives
      // FFFFFFFF rather than sixteen digits. A width of 64 is handled apart because shifting a
      // 64-bit value by 64 is undefined.
      const std::uint64_t mask = bits >= 64 ? ~0ULL : ((1ULL << bits) - 1);
      const std::uint64_t raw = static_cast<std::uint64_t>(value) & mask;
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, raw, 16);
      std::string digits(buffer, result.ptr);
      if (parsed.letter == 'X') {
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
      }
      if (parsed.precision > 0 && digits.size() < static_cast<std::size_t>(parsed.precision)) {
        digits.insert(0, static_cast<std::size_t>(parsed.precision) - digits.size(), '0');
      }
      return digits;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'P':
    case 'p':
    case 'E':
    case 'e':
      // The whole format is passed on, since FormatFloating parses the letter and precision again.
      return FormatFloating(static_cast<double>(value), false, valueFormat);
    default:
      return std::to_string(value);
  }
}

std::string FormatUnsigned(std::uint64_t value, std::string_view valueFormat) {
  const NumberFormat parsed = ParseNumberFormat(valueFormat);
  if (parsed.letter == 'X' || parsed.letter == 'x' || parsed.letter == 'D' || parsed.letter == 'd') {
    // Values up to the int64 maximum reuse the signed formatter. A larger one would turn negative
    // in the cast, so it is converted as unsigned below.
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return FormatSigned(static_cast<std::int64_t>(value), 64, valueFormat);
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      parsed.letter == 'D' || parsed.letter == 'd' ? 10 : 16);
    std::string digits(buffer, result.ptr);
    if (parsed.letter == 'X') {
      std::transform(digits.begin(), digits.end(), digits.begin(),
                     [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    }
    return digits;
  }
  if (parsed.letter != 0 && parsed.letter != 'G' && parsed.letter != 'g') {
    return FormatFloating(static_cast<double>(value), false, valueFormat);
  }
  return std::to_string(value);
}

}  // namespace

FormatArg::FormatArg(const glm::vec3& value) {
  std::string text = "(";
  // Each component gets one decimal, as in (1.0, 2.5, -3.0).
  text += Fixed(value.x, 1) + ", " + Fixed(value.y, 1) + ", " + Fixed(value.z, 1) + ")";
  value_ = std::move(text);
}

FormatArg::FormatArg(const glm::vec2& value) {
  value_ = "(" + Fixed(value.x, 1) + ", " + Fixed(value.y, 1) + ")";
}

std::string& NiloText::GetStringBuilder() {
  std::string& builder = SharedBuilder();
  builder.clear();
  return builder;
}

std::string& NiloText::GetStringBuilder(std::string_view text) {
  std::string& builder = GetStringBuilder();
  builder.append(text);
  return builder;
}

std::vector<std::string>& NiloText::GetStringList() {
  static std::vector<std::string> list;
  list.clear();
  return list;
}

std::string NiloText::FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string& builder = SharedFormatBuilder();
  builder.clear();
  AppendFormat(builder, format, args);
  // Returning by value copies the builder, so the caller's text outlives the next call that clears
  // it.
  return builder;
}

// The stored type alone picks the branch. valueFormat reaches only numbers, so a bool or a text
// prints the same whatever follows the colon.
void NiloText::AppendValue(std::string& out, const FormatArg& arg, std::string_view valueFormat) {
  std::visit(
      [&](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          // A missing value prints as nothing.
        } else if constexpr (std::is_same_v<V, bool>) {
          out += value ? "True" : "False";
        } else if constexpr (std::is_same_v<V, FormatArg::Signed>) {
          out += FormatSigned(value.value, value.bits, valueFormat);
        } else if constexpr (std::is_same_v<V, std::uint64_t>) {
          out += FormatUnsigned(value, valueFormat);
        } else if constexpr (std::is_same_v<V, float>) {
          out += FormatFloating(value, true, valueFormat);
        } else if constexpr (std::is_same_v<V, double>) {
          out += FormatFloating(value, false, valueFormat);
        } else {
          out.append(value);
        }
      },
      arg.value());
}

void NiloText::AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      // "}}" is a literal brace; a lone one is kept as written.
      out += '}';
      i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t close = format.find('}', i + 1);
    // An item that is never closed ends the work, with the rest of the format copied as written.
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      return;
    }
    const std::string_view item = format.substr(i + 1, close - i - 1);
    // For {0,-8:F2} the item splits into the head 0,-8 and the format F2, and the head into index
    // 0 and alignment -8. Without a colon or comma, find gives npos and substr(0, npos) takes the
    // whole text.
    const std::size_t colon = item.find(':');
    const std::string_view head = item.substr(0, colon);
    const std::string_view valueFormat = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    const std::size_t comma = head.find(',');
    const std::string_view indexText = head.substr(0, comma);
    std::size_t index = 0;
    int alignment = 0;
    bool valid = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ec == std::errc() &&
                 !indexText.empty() && index < args.size();
    if (valid && comma != std::string_view::npos) {
      std::string_view alignText = head.substr(comma + 1);
      // from_chars does not skip spaces, so {0, 5} needs them removed first.
      while (!alignText.empty() && alignText.front() == ' ') {
        alignText.remove_prefix(1);
      }
      valid = std::from_chars(alignText.data(), alignText.data() + alignText.size(), alignment).ec == std::errc();
    }
    if (!valid) {
      // An item that names no argument is kept as written rather than failing the whole text.
      out.append(format.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    // The value goes straight into `out` and the padding is put beside it afterwards, so a log
    // line formatted into a reused buffer needs no second string.
    const std::size_t start = out.size();
    AppendValue(out, args[index], valueFormat);
    if (alignment != 0) {
      const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
      // Only the text added for this item is measured, and in code points rather than bytes, so
      // that accented text still lines up.
      const std::size_t length = CodePointCount(std::string_view(out).substr(start));
      if (length < width) {
        // A positive alignment pads in front: 42 at width 5 becomes three spaces and 42. A
        // negative one pads behind. A value longer than the width is left whole.
        if (alignment > 0) {
          out.insert(start, width - length, ' ');
        } else {
          out.append(width - length, ' ');
        }
      }
    }
    i = close + 1;
  }
}

}  // namespace client
