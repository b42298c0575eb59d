// One argument of the client's composite formatting ("{0}", "{1,8:F2}"): every value the client
// formats is turned into one of these, so the formatter is written once for all callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

class FormatArg {
 public:
  struct Signed {
    std::int64_t value;
    int bits;  // width of the original type, for hexadecimal output of negative numbers
  };
  using Value = std::variant<std::monostate, bool, Signed, std::uint64_t, float, double,
                             std::string_view, std::string>;

  FormatArg() = default;
  FormatArg(bool value) : value_(value) {}
  FormatArg(char value) : value_(std::string(1, value)) {}
  template <class T>
    requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, bool>)
  FormatArg(T value) : value_(Signed{value, static_cast<int>(sizeof(T) * 8)}) {}
  template <class T>
    requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
  FormatArg(T value) : value_(static_cast<std::uint64_t>(value)) {}
  template <class T>
    requires std::is_enum_v<T>
  FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(const char* value) : value_(std::string_view(value == nullptr ? "" : value)) {}
  FormatArg(std::string_view value) : value_(value) {}
  FormatArg(const std::string& value) : value_(std::string_view(value)) {}
  // Vectors print as the engine prints them: "(1.0, 2.0, 3.0)".
  FormatArg(const glm::vec3& value);
  FormatArg(const glm::vec2& value);

  const Value& value() const { return value_; }

 private:
  Value value_;
};

}  // namespace client
