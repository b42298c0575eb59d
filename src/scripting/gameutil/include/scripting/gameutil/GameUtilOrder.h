// The fixed order in which the GameUtil module's 438 functions are registered: the scripts see
// the table filled in this order and the registration yields a frame at rows 0, 200 and 400.
#pragma once

#include <span>
#include <string_view>

namespace client {

class GameUtilOrder {
 public:
  static constexpr int kRowCount = 438;
  static std::span<const std::string_view> Names();
  // The row number of a name, or -1 when the module has no function of that name.
  static int IndexOf(std::string_view name);
};

}  // namespace client
