// The simple property types that the offline data checks copy and compare field by field:
// booleans, 32-bit integers (signed and unsigned), 32-bit floats, texts and every enumeration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace client {

class DataSupport {
 public:
  template <class T>
  static constexpr bool IsPropertyInWhiteList() {
    using U = std::remove_cv_t<T>;
    return std::is_same_v<U, bool> || std::is_same_v<U, std::int32_t> || std::is_same_v<U, std::uint32_t> ||
           std::is_same_v<U, float> || std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
           std::is_enum_v<U>;
  }
};

}  // namespace client
