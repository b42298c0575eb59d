#include "scripting/HostArray.h"

#include <cmath>
#include <utility>

namespace client {

HostArray::HostArray(LuaType elementType, LuaValues elements)
    : elementType_(elementType), elements_(std::move(elements)) {}

HostArray::HostArray(std::vector<std::uint8_t> bytes)
    : elementType_(LuaTypes::Number), isBytes_(true), bytes_(std::move(bytes)) {}

const HostClass& HostArray::Class() {
  static const HostClass type{"Array", "luaNet_array", nullptr};
  return type;
}

LuaValue HostArray::Get(std::size_t index) const {
  if (isBytes_) {
    return static_cast<double>(bytes_[index]);
  }
  return elements_[index];
}

void HostArray::Set(std::size_t index, LuaValue value) {
  if (!isBytes_) {
    elements_[index] = std::move(value);
    return;
  }
  // The host's narrowing: the integer part, wrapped to a byte; nil and NaN store 0.
  const double* number = std::get_if<double>(&value);
  const double whole = number != nullptr && std::isfinite(*number) ? std::trunc(*number) : 0.0;
  const double wrapped = std::fmod(whole, 256.0);
  bytes_[index] = static_cast<std::uint8_t>(static_cast<int>(wrapped < 0 ? wrapped + 256.0 : wrapped));
}

}  // namespace client
