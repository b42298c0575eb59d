/*
 * Holds a host-side array that Lua can use through a HostObject, stored either as general Lua
 * values or as raw bytes. An array takes a serial number on construction and leaves the live set
 * on destruction; the HostObject carries that serial, so IsLive can tell whether the array still
 * exists.
 */
#include "scripting/HostArray.h"

#include <cmath>
#include <unordered_set>
#include <utility>

namespace client {
namespace {

// The serials of the arrays alive now. Main thread only, as the arrays are.
struct LiveArrays {
  std::uint32_t next = 1;
  std::unordered_set<std::uint32_t> serials;
};

LiveArrays& Live() {
  static LiveArrays live;
  return live;
}

std::uint32_t NewSerial() {
  LiveArrays& live = Live();
  const std::uint32_t serial = live.next++;
  live.serials.insert(serial);
  return serial;
}

}  // namespace

HostArray::HostArray(LuaType elementType, LuaValues elements)
    : serial_(NewSerial()), elementType_(elementType), elements_(std::move(elements)) {}

HostArray::HostArray(std::vector<std::uint8_t> bytes)
    : serial_(NewSerial()), elementType_(LuaTypes::Number), isBytes_(true), bytes_(std::move(bytes)) {}

HostArray::~HostArray() { Live().serials.erase(serial_); }

// Tests the serial and not the address, since a new array may be given the memory of a destroyed
// one.
bool HostArray::IsLive(std::uint32_t serial, std::uint32_t /*generation*/) { return Live().serials.contains(serial); }

HostObject HostArray::AsObject() { return HostObject::Tracked(this, Class(), &IsLive, serial_, 0); }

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
  // 300.7 is cut to 300 and wraps to 44; -1 wraps to 255. Wrapping comes before the cast because
  // converting an out-of-range double is undefined.
  const double wrapped = std::fmod(whole, 256.0);
  bytes_[index] = static_cast<std::uint8_t>(static_cast<int>(wrapped < 0 ? wrapped + 256.0 : wrapped));
}

}  // namespace client
