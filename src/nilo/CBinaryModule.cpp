/*
 * Converts between Lua values and packed little-endian bytes, driven by a format string with one
 * letter per value. Pack appends each argument to a Lua buffer, and Unpack walks the input with a
 * byte position, pushing one result per letter and then the position where it stopped. Both look
 * up integer letters in the same table, so sizes and signedness agree in the two directions. Bad
 * letters, values that do not fit and short input raise Lua errors.
 */
#include "nilo/LuaModules.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/LittleEndian.h"

namespace nilo {

namespace {

struct IntegerLetter {
  char letter;
  int size;
  // Inclusive bounds kept as doubles, the type Lua numbers arrive in, so the check happens before
  // any integer conversion.
  double min, max;
  bool isSigned;
};

// One row per integer format letter: its byte count and the values it can hold.
constexpr IntegerLetter kIntegers[] = {
    {'b', 1, -128.0, 127.0, true},
    {'B', 1, 0.0, 255.0, false},
    {'h', 2, -32768.0, 32767.0, true},
    {'H', 2, 0.0, 65535.0, false},
    {'i', 4, -2147483648.0, 2147483647.0, true},
    {'I', 4, 0.0, 4294967295.0, false},
    {'l', 8, -9223372036854775808.0, 9223372036854775807.0, true},
    {'L', 8, 0.0, 18446744073709551615.0, false},
};

const IntegerLetter* FindInteger(char c) {
  for (const IntegerLetter& row : kIntegers)
    if (row.letter == c) return &row;
  return nullptr;
}

// Emits the lowest byte first by shifting, so the result does not depend on the machine's byte
// order: 0x0102 with size 2 gives 02 01.
void AddLittleEndian(luaL_Buffer* b, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) luaL_addchar(b, static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Every width a format letter has: 1, 2, 4 or 8 bytes.
std::uint64_t ReadLittleEndian(const unsigned char* p, int size) {
  switch (size) {
    case 1: return client::LoadLittleEndian<std::uint8_t>(p);
    case 2: return client::LoadLittleEndian<std::uint16_t>(p);
    case 4: return client::LoadLittleEndian<std::uint32_t>(p);
    default: return client::LoadLittleEndian<std::uint64_t>(p);
  }
}

int Pack(lua_State* L) {
  const char* format = luaL_checkstring(L, 1);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  int arg = 2;
  for (const char* f = format; *f; ++f) {
    const char c = *f;
    // Spaces only separate letters; skipping here leaves `arg` alone, so they consume no argument.
    if (c == ' ') continue;
    if (const IntegerLetter* row = FindInteger(c)) {
      const double d = luaL_checknumber(L, arg);
      // Above 2^63 the double's upper bound rounds up, so the comparisons use < for the top end.
      const bool inRange = row->size == 8 ? d >= row->min && d < row->max + 1.0 : d >= row->min && d <= row->max;
      // Rejects NaN, infinities and fractions as well as values out of range, because converting a
      // double that does not fit to an integer is undefined. With 'b', 127 passes while 128 and
      // 1.5 raise an error.
      if (!std::isfinite(d) || d != std::trunc(d) || !inRange)
        return luaL_error(L, "cbinary.pack: argument %d does not fit format '%c'", arg, c);
      // Negative values must go through the signed type, as a direct conversion to unsigned is
      // undefined for them. With 'h', -2 becomes FE FF once the low two bytes are written.
      const std::uint64_t bits = row->isSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(d)) : static_cast<std::uint64_t>(d);
      AddLittleEndian(&b, bits, row->size);
    } else if (c == 'f') {
      // Narrowing to float may lose precision, and unlike the integer letters this raises no
      // error.
      const float v = static_cast<float>(luaL_checknumber(L, arg));
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      AddLittleEndian(&b, bits, 4);
    } else if (c == 'd') {
      const double v = luaL_checknumber(L, arg);
      std::uint64_t bits;
      std::memcpy(&bits, &v, 8);
      AddLittleEndian(&b, bits, 8);
    } else if (c == 's' || c == 'S') {
      std::size_t len = 0;
      const char* s = luaL_checklstring(L, arg, &len);
      if (c == 's' && len > 0xFFFF) return luaL_error(L, "cbinary.pack: argument %d longer than 65535 bytes", arg);
      if (len > 0xFFFFFFFFull) return luaL_error(L, "cbinary.pack: argument %d too long", arg);
      // The length goes in front of the bytes, in two bytes for 's' and four for 'S', so "ab"
      // under 's' becomes 02 00 61 62. Embedded zero bytes survive because the length is explicit.
      AddLittleEndian(&b, len, c == 's' ? 2 : 4);
      luaL_addlstring(&b, s, len);
    } else {
      return luaL_error(L, "cbinary.pack: bad format letter '%c'", c);
    }
    ++arg;
  }
  luaL_pushresult(&b);
  return 1;
}

int Unpack(lua_State* L) {
  const char* format = luaL_checkstring(L, 1);
  std::size_t size = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 2, &size));
  const lua_Number start = luaL_optnumber(L, 3, 1);
  // Offsets count from 1, and size + 1 is allowed: it means the end of the input, which is what a
  // previous call returns after reading everything. NaN passes the first two comparisons and is
  // caught by the last.
  if (start < 1 || start > static_cast<lua_Number>(size) + 1 || start != std::floor(start))
    return luaL_error(L, "cbinary.unpack: offset out of range");
  std::size_t pos = static_cast<std::size_t>(start) - 1;
  int results = 0;
  // Since `pos` never exceeds `size`, the subtraction cannot wrap, whereas `pos + n` could for a
  // huge length.
  auto need = [&](std::size_t n) { return size - pos >= n; };
  for (const char* f = format; *f; ++f) {
    const char c = *f;
    if (c == ' ') continue;
    // Room for this value and for the final position pushed after the loop.
    luaL_checkstack(L, 2, "cbinary.unpack: too many values");
    if (const IntegerLetter* row = FindInteger(c)) {
      if (!need(static_cast<std::size_t>(row->size))) return luaL_error(L, "cbinary.unpack: input ends at byte %d", static_cast<int>(pos + 1));
      const std::uint64_t v = ReadLittleEndian(data + pos, row->size);
      pos += static_cast<std::size_t>(row->size);
      if (!row->isSigned) {
        // Lua numbers here are doubles, so 64-bit values beyond 2^53 may be rounded.
        lua_pushnumber(L, static_cast<lua_Number>(v));
      } else {
        const int shift = 64 - 8 * row->size;
        // Moves the value's top bit to bit 63 and shifts back as signed, which extends the sign:
        // for 'b' the shift is 56 and 0xFF becomes -1.
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(v << shift) >> shift));
      }
    } else if (c == 'f' || c == 'd') {
      const int n = c == 'f' ? 4 : 8;
      if (!need(static_cast<std::size_t>(n))) return luaL_error(L, "cbinary.unpack: input ends at byte %d", static_cast<int>(pos + 1));
      const std::uint64_t bits = ReadLittleEndian(data + pos, n);
      pos += static_cast<std::size_t>(n);
      if (c == 'f') {
        float v;
        const auto b32 = static_cast<std::uint32_t>(bits);
        std::memcpy(&v, &b32, 4);
        lua_pushnumber(L, v);
      } else {
        double v;
        std::memcpy(&v, &bits, 8);
        lua_pushnumber(L, v);
      }
    } else if (c == 's' || c == 'S') {
      const int n = c == 's' ? 2 : 4;
      if (!need(static_cast<std::size_t>(n))) return luaL_error(L, "cbinary.unpack: input ends at byte %d", static_cast<int>(pos + 1));
      const std::uint64_t len = ReadLittleEndian(data + pos, n);
      pos += static_cast<std::size_t>(n);
      // The prefix comes from the input itself, so it is checked against the bytes left before the
      // string is copied.
      if (!need(len)) return luaL_error(L, "cbinary.unpack: string at byte %d runs past the input", static_cast<int>(pos + 1));
      lua_pushlstring(L, reinterpret_cast<const char*>(data + pos), len);
      pos += len;
    } else {
      return luaL_error(L, "cbinary.unpack: bad format letter '%c'", c);
    }
    ++results;
  }
  // The extra last result is the next offset, counted from 1, ready to be passed as the third
  // argument of another call. Reading "i" from the start returns the number and then 5.
  lua_pushnumber(L, static_cast<lua_Number>(pos + 1));
  return results + 1;
}

const luaL_Reg kFunctions[] = {{"pack", Pack}, {"unpack", Unpack}, {nullptr, nullptr}};

}  // namespace

int luaopen_cbinary(lua_State* L) {
  luaL_register(L, "cbinary", kFunctions);
  return 1;
}

}  // namespace nilo
