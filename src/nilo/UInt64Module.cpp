/*
 * Gives Lua unsigned 64-bit integers, which a double cannot hold exactly above 2^53. A value is a
 * userdata of eight bytes, recognized by its registered metatable. Operands pass through ToU64, so
 * a UInt64, a plain number and a text can be mixed in one call, and PushU64 makes a fresh userdata
 * for each 64-bit result. Results are never changed in place, and equal values remain distinct as
 * table keys.
 */
#include "nilo/LuaModules.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace nilo {

namespace {

constexpr const char* kMeta = "LuaUInt64";

void PushU64(lua_State* L, std::uint64_t v);

// Parses decimal or "0x" hex text holding a value below 2^64.
bool ParseText(const char* s, std::size_t len, std::uint64_t& out) {
  if (len == 0) return false;
  std::uint64_t v = 0;
  // A bare "0x" is too short for this branch and fails in the decimal loop at the x.
  if (len > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // The prefix plus 16 digits fill 64 bits; leading zeros count towards the limit.
    if (len > 18) return false;
    for (std::size_t i = 2; i < len; ++i) {
      const char c = s[i];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    out = v;
    return true;
  }
  for (std::size_t i = 0; i < len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const auto d = static_cast<std::uint64_t>(s[i] - '0');
    // Tests for overflow before it happens. With v at 1844674407370955161, a next digit of 5 gives
    // exactly 2^64 - 1 and passes, while 6 lowers the bound to 1844674407370955160 and is refused.
    if (v > (UINT64_MAX - d) / 10) return false;
    v = v * 10 + d;
  }
  out = v;
  return true;
}

// The value at i: a UInt64, a number in [0, 2^64) (fraction dropped) or a text.
bool ToU64(lua_State* L, int i, std::uint64_t& out) {
  switch (lua_type(L, i)) {
    case LUA_TUSERDATA: {
      void* p = lua_touserdata(L, i);
      // Pushes nothing when there is no metatable, so this exit has nothing to pop.
      if (!lua_getmetatable(L, i)) return false;
      luaL_getmetatable(L, kMeta);
      const bool same = lua_rawequal(L, -1, -2) != 0;
      lua_pop(L, 2);
      if (!same) return false;
      std::memcpy(&out, p, sizeof out);
      return true;
    }
    case LUA_TNUMBER: {
      const double d = std::trunc(lua_tonumber(L, i));
      // Written as a negation so that NaN is refused too; casting a double outside this range is
      // undefined. Truncation comes first, so -0.5 is taken as 0. Large values are better passed
      // as text: 2^64 - 1 written as a number rounds up to 2^64 and fails.
      if (!(d >= 0 && d < 18446744073709551616.0)) return false;
      out = static_cast<std::uint64_t>(d);
      return true;
    }
    case LUA_TSTRING: {
      std::size_t len = 0;
      const char* s = lua_tolstring(L, i, &len);
      return ParseText(s, len, out);
    }
    default: return false;
  }
}

std::uint64_t Check(lua_State* L, int i) {
  std::uint64_t v = 0;
  // luaL_argerror does not return, so callers never see the placeholder zero of a failed
  // conversion.
  if (!ToU64(L, i, v)) luaL_argerror(L, i, "UInt64, number in [0, 2^64) or integer text expected");
  return v;
}

void PushU64(lua_State* L, std::uint64_t v) {
  void* p = lua_newuserdata(L, sizeof v);
  std::memcpy(p, &v, sizeof v);
  luaL_getmetatable(L, kMeta);
  lua_setmetatable(L, -2);
}

int New(lua_State* L) {
  std::uint64_t v = 0;
  // Unlike the operators, which raise through Check, a bad value here gives nil and a message.
  if (!ToU64(L, 1, v)) {
    lua_pushnil(L);
    lua_pushstring(L, "LuaUInt64.new: not an unsigned 64-bit value");
    return 2;
  }
  PushU64(L, v);
  return 1;
}

// Add, Sub and Mul wrap modulo 2^64: 0 - 1 gives 18446744073709551615.
int Add(lua_State* L) { PushU64(L, Check(L, 1) + Check(L, 2)); return 1; }
int Sub(lua_State* L) { PushU64(L, Check(L, 1) - Check(L, 2)); return 1; }
int Mul(lua_State* L) { PushU64(L, Check(L, 1) * Check(L, 2)); return 1; }
int Div(lua_State* L) {
  const std::uint64_t a = Check(L, 1), b = Check(L, 2);
  // Integer division by zero is undefined in C++, so it becomes a Lua error; there is no infinity
  // to return.
  if (b == 0) return luaL_error(L, "LuaUInt64: division by zero");
  PushU64(L, a / b);
  return 1;
}
int Mod(lua_State* L) {
  const std::uint64_t a = Check(L, 1), b = Check(L, 2);
  if (b == 0) return luaL_error(L, "LuaUInt64: division by zero");
  PushU64(L, a % b);
  return 1;
}
// Lua tries __eq only on two values of the same type, so == between a UInt64 and a plain number is
// false without coming here. Compare accepts such a mix.
int Eq(lua_State* L) { lua_pushboolean(L, Check(L, 1) == Check(L, 2)); return 1; }
int Lt(lua_State* L) { lua_pushboolean(L, Check(L, 1) < Check(L, 2)); return 1; }
int Le(lua_State* L) { lua_pushboolean(L, Check(L, 1) <= Check(L, 2)); return 1; }
int Compare(lua_State* L) {
  const std::uint64_t a = Check(L, 1), b = Check(L, 2);
  lua_pushnumber(L, a < b ? -1 : a > b ? 1 : 0);
  return 1;
}
int ToString(lua_State* L) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%" PRIu64, Check(L, 1));
  lua_pushstring(L, buf);
  return 1;
}
int ToHex(lua_State* L) {
  char buf[24];
  // Always 16 digits, so 255 gives 0x00000000000000ff, a text that New reads back.
  std::snprintf(buf, sizeof buf, "0x%016" PRIx64, Check(L, 1));
  lua_pushstring(L, buf);
  return 1;
}
// Rounds above 2^53: 9007199254740993 becomes 9007199254740992. Parts loses nothing.
int ToNumber(lua_State* L) { lua_pushnumber(L, static_cast<lua_Number>(Check(L, 1))); return 1; }
int Band(lua_State* L) { PushU64(L, Check(L, 1) & Check(L, 2)); return 1; }
int Bor(lua_State* L) { PushU64(L, Check(L, 1) | Check(L, 2)); return 1; }
int Bxor(lua_State* L) { PushU64(L, Check(L, 1) ^ Check(L, 2)); return 1; }
int Bnot(lua_State* L) { PushU64(L, ~Check(L, 1)); return 1; }
int Shift(lua_State* L, bool left) {
  const std::uint64_t v = Check(L, 1);
  const lua_Number n = luaL_checknumber(L, 2);
  // NaN is refused by the second test, since it differs from itself.
  if (n < 0 || n != std::floor(n)) return luaL_argerror(L, 2, "shift count must be a whole number >= 0");
  // Shifting by 64 or more is undefined in C++, so such counts, infinity included, give 0 before
  // the cast is reached.
  PushU64(L, n >= 64 ? 0 : left ? v << static_cast<int>(n) : v >> static_cast<int>(n));
  return 1;
}
int Lshift(lua_State* L) { return Shift(L, true); }
int Rshift(lua_State* L) { return Shift(L, false); }
int FromParts(lua_State* L) {
  const lua_Number hi = luaL_checknumber(L, 1), lo = luaL_checknumber(L, 2);
  if (hi < 0 || hi > 4294967295.0 || lo < 0 || lo > 4294967295.0 || hi != std::floor(hi) || lo != std::floor(lo))
    return luaL_error(L, "LuaUInt64.fromparts: parts must be whole numbers in [0, 2^32)");
  // With hi 1 and lo 2 the result is 4294967298. Both halves fit a double exactly, so FromParts
  // undoes Parts.
  PushU64(L, (static_cast<std::uint64_t>(hi) << 32) | static_cast<std::uint64_t>(lo));
  return 1;
}
int Parts(lua_State* L) {
  const std::uint64_t v = Check(L, 1);
  lua_pushnumber(L, static_cast<lua_Number>(v >> 32));
  lua_pushnumber(L, static_cast<lua_Number>(v & 0xFFFFFFFFu));
  return 2;
}

const luaL_Reg kMetaMethods[] = {
    {"__add", Add}, {"__sub", Sub}, {"__mul", Mul}, {"__div", Div}, {"__mod", Mod},
    {"__eq", Eq},   {"__lt", Lt},   {"__le", Le},   {"__tostring", ToString}, {nullptr, nullptr},
};

const luaL_Reg kFunctions[] = {
    {"new", New},     {"tonumber", ToNumber}, {"tostring", ToString}, {"tohex", ToHex},
    {"band", Band},   {"bor", Bor},           {"bxor", Bxor},         {"bnot", Bnot},
    {"lshift", Lshift}, {"rshift", Rshift},   {"compare", Compare},   {"fromparts", FromParts},
    {"parts", Parts}, {nullptr, nullptr},
};

}  // namespace

int luaopen_LuaUInt64(lua_State* L) {
  luaL_newmetatable(L, kMeta);
  // No __index is set, so scripts call LuaUInt64.tohex(v), not v:tohex().
  luaL_register(L, nullptr, kMetaMethods);
  lua_pop(L, 1);
  luaL_register(L, "LuaUInt64", kFunctions);
  return 1;
}

}  // namespace nilo
