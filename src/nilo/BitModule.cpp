/*
 * Registers Lua's `bit` table: each function turns its arguments into 32-bit integers with ToBit,
 * works on them unsigned and returns through Push as a signed number. When NILO_LUA_IS_JIT is set,
 * none of that is compiled and the loader calls LuaJIT's own opener instead.
 */
#include "nilo/LuaModules.h"

#include <cstdint>
#include <cstring>

namespace nilo {

#if !NILO_LUA_IS_JIT
namespace {

// The conversion LuaJIT's bit module uses: round to the nearest integer, then wrap modulo 2^32.
std::int32_t ToBit(lua_State* L, int i) {
  // The sum lands between 2^52 and 2^53, where doubles are exactly 1 apart, so the addition itself
  // rounds and the low 32 bits of the mantissa hold the wrapped integer. For example, -1 leaves
  // 0xFFFFFFFF there and 2^32 + 5 leaves 5.
  const double d = luaL_checknumber(L, i) + 6755399441055744.0;  // 2^52 + 2^51
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

int Push(lua_State* L, std::uint32_t v) {
  // The signed cast makes 0xFFFFFFFF reach Lua as -1, not 4294967295.
  lua_pushnumber(L, static_cast<std::int32_t>(v));
  return 1;
}

int Tobit(lua_State* L) { return Push(L, static_cast<std::uint32_t>(ToBit(L, 1))); }
int Bnot(lua_State* L) { return Push(L, ~static_cast<std::uint32_t>(ToBit(L, 1))); }

template <typename Op>
int Fold(lua_State* L, Op op) {
  std::uint32_t v = static_cast<std::uint32_t>(ToBit(L, 1));
  // Runs from the last argument down to the second; the order is free because and, or and xor
  // commute. A single argument comes back merely converted.
  for (int i = lua_gettop(L); i > 1; --i) v = op(v, static_cast<std::uint32_t>(ToBit(L, i)));
  return Push(L, v);
}
int Band(lua_State* L) { return Fold(L, [](std::uint32_t a, std::uint32_t b) { return a & b; }); }
int Bor(lua_State* L) { return Fold(L, [](std::uint32_t a, std::uint32_t b) { return a | b; }); }
int Bxor(lua_State* L) { return Fold(L, [](std::uint32_t a, std::uint32_t b) { return a ^ b; }); }

// Masking keeps the count in 0 to 31, since shifting a 32-bit value by 32 or more is undefined in
// C++; a count of 33 shifts by 1.
std::uint32_t Count(lua_State* L) { return static_cast<std::uint32_t>(ToBit(L, 2)) & 31; }
int Lshift(lua_State* L) { return Push(L, static_cast<std::uint32_t>(ToBit(L, 1)) << Count(L)); }
int Rshift(lua_State* L) { return Push(L, static_cast<std::uint32_t>(ToBit(L, 1)) >> Count(L)); }
// Shifts the signed value, so the sign bit is copied in from the left: -8 by 1 gives -4.
int Arshift(lua_State* L) { return Push(L, static_cast<std::uint32_t>(ToBit(L, 1) >> Count(L))); }
int Rol(lua_State* L) {
  const std::uint32_t v = static_cast<std::uint32_t>(ToBit(L, 1)), n = Count(L);
  // Zero is handled apart because the other half would shift by 32.
  return Push(L, n == 0 ? v : (v << n) | (v >> (32 - n)));
}
int Ror(lua_State* L) {
  const std::uint32_t v = static_cast<std::uint32_t>(ToBit(L, 1)), n = Count(L);
  return Push(L, n == 0 ? v : (v >> n) | (v << (32 - n)));
}
int Bswap(lua_State* L) { return Push(L, __builtin_bswap32(static_cast<std::uint32_t>(ToBit(L, 1)))); }

int Tohex(lua_State* L) {
  std::uint32_t v = static_cast<std::uint32_t>(ToBit(L, 1));
  std::int32_t n = lua_isnoneornil(L, 2) ? 8 : ToBit(L, 2);
  const char* digits = "0123456789abcdef";
  if (n < 0) {
    n = -n;
    digits = "0123456789ABCDEF";
  }
  if (n > 8) n = 8;
  char buf[8];
  // Fills from the right with the lowest digit first, so a short width keeps the low digits:
  // 0x1234 with n = 2 gives "34".
  for (int i = n - 1; i >= 0; --i) {
    buf[i] = digits[v & 15];
    v >>= 4;
  }
  lua_pushlstring(L, buf, static_cast<std::size_t>(n));
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"tobit", Tobit}, {"bnot", Bnot},     {"band", Band}, {"bor", Bor},   {"bxor", Bxor},   {"lshift", Lshift},
    {"rshift", Rshift}, {"arshift", Arshift}, {"rol", Rol}, {"ror", Ror}, {"bswap", Bswap}, {"tohex", Tohex},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_bit(lua_State* L) {
  luaL_register(L, "bit", kFunctions);
  return 1;
}
#else
int luaopen_bit(lua_State* L) {
  // LuaJIT's own module (luaL_openlibs opened it already; opening it again is harmless).
  lua_pushcfunction(L, ::luaopen_bit);
  lua_call(L, 0, 1);
  return 1;
}
#endif

}  // namespace nilo
