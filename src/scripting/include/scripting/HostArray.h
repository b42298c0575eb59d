// An array the host hands to the scripts (the components of a query, a byte buffer): Lua holds it
// as a userdata with the "luaNet_array" metatable, reads it from index 0 and asks its `Length`, so
// scripts written against the host's arrays index them as the host does. The translator keeps the
// array alive while Lua holds its userdata. A byte array keeps its bytes as bytes, so a host
// function that fills a script's buffer (CGameSession.IntToBytes) writes into the very array the
// script passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scripting/HostClass.h"
#include "scripting/HostObject.h"
#include "scripting/LuaType.h"
#include "scripting/LuaValue.h"

namespace client {

class HostArray {
 public:
  HostArray(LuaType elementType, LuaValues elements);
  explicit HostArray(std::vector<std::uint8_t> bytes);
  ~HostArray();
  HostArray(const HostArray&) = delete;
  HostArray& operator=(const HostArray&) = delete;

  // The class every array userdata carries; its metatable key is the array metatable's name.
  static const HostClass& Class();
  // The array as a host object: a value read back from Lua (GetVarObject) holds no share of the
  // array, so it asks the array's serial whether the array still lives.
  HostObject AsObject();

  LuaType ElementType() const { return elementType_; }
  bool IsByteArray() const { return isBytes_; }
  std::size_t Length() const { return isBytes_ ? bytes_.size() : elements_.size(); }
  // Bytes are numbers to the scripts.
  LuaValue Get(std::size_t index) const;
  // The value is already of the element type; a byte array keeps the number's low byte.
  void Set(std::size_t index, LuaValue value);
  // Empty for an array of another kind.
  std::span<std::uint8_t> Bytes() { return isBytes_ ? std::span<std::uint8_t>(bytes_) : std::span<std::uint8_t>(); }
  const LuaValues& Elements() const { return elements_; }

 private:
  static bool IsLive(std::uint32_t serial, std::uint32_t generation);

  std::uint32_t serial_;
  LuaType elementType_;
  bool isBytes_ = false;
  LuaValues elements_;
  std::vector<std::uint8_t> bytes_;
};

using HostArrayPtr = std::shared_ptr<HostArray>;

}  // namespace client
