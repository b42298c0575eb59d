#include "PbCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace nilo::detail {

namespace {

char gUnknownKey;
constexpr int kMaxDepth = 100;

enum WireType : std::uint32_t { kVarint = 0, kFixed64 = 1, kLength = 2, kStartGroup = 3, kEndGroup = 4, kFixed32 = 5 };

const char* FieldError(const char* what, const PbMessage& m, const PbField& f) {
  thread_local char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s: %s.%s", what, m.fullName.c_str(), f.name.c_str());
  return buffer;
}

// Wire kind by PbType number (descriptor.proto's numbering, 0 unused).
constexpr std::uint8_t kWireOf[19] = {kVarint, kFixed64, kFixed32, kVarint, kVarint, kVarint, kFixed64, kFixed32,
                                      kVarint, kLength,  kLength,  kLength, kLength, kVarint, kVarint, kFixed32,
                                      kFixed64, kVarint, kVarint};

inline std::uint32_t WireOf(PbType t) { return kWireOf[static_cast<std::uint8_t>(t)]; }

[[gnu::always_inline]] inline bool ReadVarint(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& v) {
  // Tags, lengths and most template numbers fit one byte.
  if (p < end && *p < 0x80) {
    v = *p++;
    return true;
  }
  if (end - p >= 2 && p[1] < 0x80) {
    v = static_cast<std::uint64_t>(p[0] & 0x7F) | static_cast<std::uint64_t>(p[1]) << 7;
    p += 2;
    return true;
  }
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (p >= end) return false;
    const std::uint8_t b = *p++;
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

bool Skip(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t wire, std::uint32_t number, int depth) {
  std::uint64_t v = 0;
  switch (wire) {
    case kVarint: return ReadVarint(p, end, v);
    case kFixed64: if (end - p < 8) return false; p += 8; return true;
    case kFixed32: if (end - p < 4) return false; p += 4; return true;
    case kLength:
      if (!ReadVarint(p, end, v) || v > static_cast<std::uint64_t>(end - p)) return false;
      p += v;
      return true;
    case kStartGroup:
      if (depth > kMaxDepth) return false;
      while (p < end) {
        std::uint64_t tag = 0;
        if (!ReadVarint(p, end, tag)) return false;
        if ((tag & 7) == kEndGroup) return (tag >> 3) == number;
        if (!Skip(p, end, static_cast<std::uint32_t>(tag & 7), static_cast<std::uint32_t>(tag >> 3), depth + 1)) return false;
      }
      return false;
    default: return false;
  }
}

std::uint32_t Fixed32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::uint64_t Fixed64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Pushes one scalar read from the wire; false for short input.
[[gnu::always_inline]] inline bool PushScalar(lua_State* L, PbType type, const std::uint8_t*& p, const std::uint8_t* end) {
  std::uint64_t v = 0;
  switch (WireOf(type)) {
    case kFixed32: {
      if (end - p < 4) return false;
      const std::uint32_t u = Fixed32(p);
      p += 4;
      if (type == PbType::Float) {
        float f;
        std::memcpy(&f, &u, 4);
        lua_pushnumber(L, f);
      } else if (type == PbType::SFixed32) {
        lua_pushnumber(L, static_cast<std::int32_t>(u));
      } else {
        lua_pushnumber(L, u);
      }
      return true;
    }
    case kFixed64: {
      if (end - p < 8) return false;
      const std::uint64_t u = Fixed64(p);
      p += 8;
      if (type == PbType::Double) {
        double d;
        std::memcpy(&d, &u, 8);
        lua_pushnumber(L, d);
      } else if (type == PbType::SFixed64) {
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(u)));
      } else {
        lua_pushnumber(L, static_cast<lua_Number>(u));
      }
      return true;
    }
    default:
      if (!ReadVarint(p, end, v)) return false;
      switch (type) {
        case PbType::Bool: lua_pushboolean(L, v != 0); break;
        case PbType::Int32: case PbType::Enum: lua_pushnumber(L, static_cast<std::int32_t>(v)); break;
        case PbType::UInt32: lua_pushnumber(L, static_cast<std::uint32_t>(v)); break;
        case PbType::Int64: lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(v))); break;
        case PbType::SInt32:
          lua_pushnumber(L, static_cast<std::int32_t>((static_cast<std::uint32_t>(v) >> 1) ^ -(static_cast<std::int32_t>(v & 1))));
          break;
        case PbType::SInt64:
          lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>((v >> 1) ^ -(v & 1))));
          break;
        default: lua_pushnumber(L, static_cast<lua_Number>(v)); break;
      }
      return true;
  }
}

void PushDefaultsMeta(lua_State* L, const PbPool& pool, int row, int keysIdx, int metasIdx) {
  const PbMessage& m = pool.Message(row);
  lua_createtable(L, 0, 1);
  lua_createtable(L, 0, static_cast<int>(m.fields.size()));
  for (const PbField& f : m.fields) {
    if (f.repeated || f.type == PbType::Message) continue;
    lua_rawgeti(L, keysIdx, f.keyId);
    if (f.type == PbType::Bool)
      lua_pushboolean(L, f.boolDefault);
    else if (f.type == PbType::String || f.type == PbType::Bytes)
      lua_pushlstring(L, f.textDefault.data(), f.textDefault.size());
    else
      lua_pushnumber(L, f.numberDefault);
    lua_rawset(L, -3);
  }
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, -1);
  lua_rawseti(L, metasIdx, row + 1);
}

// A message with more fields than this is decoded the generic way: the constructor takes one
// parameter per field, and a Lua function holds at most 200 locals (250 stack slots in LuaJIT).
constexpr std::size_t kMaxConstructorFields = 190;
// Arrays are sized ahead for at most this many elements; a longer run grows as usual.
constexpr int kMaxPresize = 1 << 20;

// ASCII only, whatever the locale says.
bool IsIdentifier(const std::string& name) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Pushes the constructor of a row's tables, or false when the row has none: a Lua function taking
// one value per field (in field order, nil for absent) and answering the table of those present.
// Built from a table constructor with constant keys, the table is made at its final size with its
// keys already placed, which costs far less than one raw set per field through the C API. Kept in
// the metatable cache under -(row + 1).
void PushConstructor(lua_State* L, const PbMessage& m, int row, int metasIdx) {
  lua_rawgeti(L, metasIdx, -(row + 1));
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  // Field names come from a descriptor set read at run time: only plain identifiers are ever put
  // in the generated source, so no name can change what it does.
  const bool usable = m.fields.size() <= kMaxConstructorFields &&
                      std::all_of(m.fields.begin(), m.fields.end(), [](const PbField& f) { return IsIdentifier(f.name); });
  bool built = false;
  if (usable) {
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    luaL_addstring(&b, "return function(");
    char arg[48];
    for (std::size_t i = 0; i < m.fields.size(); ++i) {
      std::snprintf(arg, sizeof arg, i == 0 ? "a%zu" : ",a%zu", i);
      luaL_addstring(&b, arg);
    }
    luaL_addstring(&b, ") return {");
    for (std::size_t i = 0; i < m.fields.size(); ++i) {
      luaL_addstring(&b, "[\"");
      luaL_addlstring(&b, m.fields[i].name.data(), m.fields[i].name.size());
      std::snprintf(arg, sizeof arg, "\"]=a%zu,", i);
      luaL_addstring(&b, arg);
    }
    luaL_addstring(&b, "} end");
    luaL_pushresult(&b);
    std::size_t len = 0;
    const char* source = lua_tolstring(L, -1, &len);
    if (luaL_loadbuffer(L, source, len, "=pb constructor") == 0) {
      lua_call(L, 0, 1);
      built = lua_isfunction(L, -1);
    }
    // Stack: the source, then the constructor or what came instead.
    if (built)
      lua_remove(L, -2);
    else
      lua_pop(L, 2);
  }
  if (!built) lua_pushboolean(L, 0);
  lua_pushvalue(L, -1);
  lua_rawseti(L, metasIdx, -(row + 1));
}

// The number of elements of a repeated field about to be read: the whole packed run, or the run
// of the same tag that starts at valueStart (records write a repeated field's elements together).
int CountElements(const PbField& f, bool packedRun, std::uint64_t tag, const std::uint8_t* valueStart,
                  const std::uint8_t* valueEnd, const std::uint8_t* end) {
  if (packedRun) {
    const std::size_t bytes = static_cast<std::size_t>(valueEnd - valueStart);
    std::size_t n = 0;
    switch (WireOf(f.type)) {
      case kFixed32: n = bytes / 4; break;
      case kFixed64: n = bytes / 8; break;
      default:
        for (const std::uint8_t* q = valueStart; q < valueEnd; ++q) n += (*q & 0x80) == 0;
        break;
    }
    return static_cast<int>(std::min<std::size_t>(n, kMaxPresize));
  }
  const auto wire = static_cast<std::uint32_t>(tag & 7);
  const std::uint8_t* q = valueStart;
  int n = 0;
  while (n < kMaxPresize) {
    // Step over one value; a malformed one ends the count (the decode proper reports it).
    switch (wire) {
      case kVarint:
        while (q < end && (*q & 0x80)) ++q;
        if (q >= end) return std::max(n, 1);
        ++q;
        break;
      case kFixed32:
      case kFixed64: {
        const std::ptrdiff_t width = wire == kFixed32 ? 4 : 8;
        if (end - q < width) return std::max(n, 1);
        q += width;
        break;
      }
      default: {
        std::uint64_t len = 0;
        if (!ReadVarint(q, end, len) || len > static_cast<std::uint64_t>(end - q)) return std::max(n, 1);
        q += len;
        break;
      }
    }
    ++n;
    std::uint64_t nextTag = 0;
    if (q == end || !ReadVarint(q, end, nextTag) || nextTag != tag) break;
  }
  return std::max(n, 1);
}

// The unknown fields of one message, gathered in the stack slot `slot`: the first as a string, the
// rest in a growing userdata buffer (a userdata, so a Lua error mid-decode frees it like any other
// value). Joining strings field by field would copy everything gathered so far each time.
struct UnknownBuffer {
  std::size_t size;
  std::size_t capacity;
  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

void GatherUnknown(lua_State* L, int slot, const std::uint8_t* bytes, std::size_t n) {
  if (lua_isnil(L, slot)) {
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes), n);
    lua_replace(L, slot);
    return;
  }
  std::size_t held = 0;
  const char* heldBytes = nullptr;
  auto* buffer = static_cast<UnknownBuffer*>(lua_touserdata(L, slot));
  if (buffer != nullptr) {
    if (buffer->capacity - buffer->size >= n) {
      std::memcpy(buffer->Bytes() + buffer->size, bytes, n);
      buffer->size += n;
      return;
    }
    held = buffer->size;
    heldBytes = buffer->Bytes();
  } else {
    heldBytes = lua_tolstring(L, slot, &held);
  }
  const std::size_t capacity = std::max<std::size_t>(2 * (held + n), 64);
  auto* grown = static_cast<UnknownBuffer*>(lua_newuserdata(L, sizeof(UnknownBuffer) + capacity));
  grown->size = held + n;
  grown->capacity = capacity;
  std::memcpy(grown->Bytes(), heldBytes, held);
  std::memcpy(grown->Bytes() + held, bytes, n);
  lua_replace(L, slot);
}

// Leaves the gathered unknown fields in `slot` as one string.
void FinishUnknown(lua_State* L, int slot) {
  if (auto* buffer = static_cast<UnknownBuffer*>(lua_touserdata(L, slot))) {
    lua_pushlstring(L, buffer->Bytes(), buffer->size);
    lua_replace(L, slot);
  }
}

bool Decode(lua_State* L, const PbPool& pool, int row, const std::uint8_t* p, const std::uint8_t* end, int keysIdx,
            int metasIdx, int depth, const char** error) {
  if (depth > kMaxDepth || !lua_checkstack(L, 24)) {
    *error = "message nested too deeply";
    return false;
  }
  const PbMessage& m = pool.Message(row);
  const PbField* const fields = m.fields.data();
  const int fieldCount = static_cast<int>(m.fields.size());
  // Stack from mark: the unknown-field bytes gathered so far, then either the constructor and one
  // slot per field, or the table and the array of the repeated field read last.
  const int mark = lua_gettop(L);
  const int unknownSlot = mark + 1;
  lua_pushnil(L);
  bool constructed = false;
  if (lua_checkstack(L, fieldCount + 24)) {
    PushConstructor(L, m, row, metasIdx);
    constructed = lua_isfunction(L, -1);
    if (!constructed) lua_pop(L, 1);
  }
  const int base = mark + 2;  // the constructor, or the table
  if (!constructed) {
    lua_createtable(L, 0, fieldCount);
    lua_pushnil(L);
  }
  // Fields arrive in number order, which is slot order: a slot comes into being when its value is
  // pushed onto the top, and only a value that arrives late is moved down into its slot.
  int filled = 0;  // slots above the constructor so far
  const PbField* arrayField = nullptr;
  int arraySlot = base + 1;
  int arrayCount = 0;
  auto failAt = [&](const char* why) {
    lua_settop(L, mark);
    *error = why;
    return false;
  };
  // Readies the stack for the value of field index i; true when the push lands in its slot.
  auto atSlot = [&](int i) {
    if (filled > i) return false;
    if (filled < i) lua_settop(L, base + i);
    filled = i + 1;
    return true;
  };
  // Stores the value just pushed (atSlot said no, or there are no slots) as the singular field f.
  auto store = [&](const PbField& f) {
    if (constructed) {
      lua_replace(L, base + 1 + static_cast<int>(&f - fields));
    } else {
      lua_rawgeti(L, keysIdx, f.keyId);
      lua_insert(L, -2);
      lua_rawset(L, base);
    }
  };
  while (p < end) {
    const std::uint8_t* fieldStart = p;
    std::uint64_t tag = 0;
    if (!ReadVarint(p, end, tag) || (tag >> 3) == 0 || (tag >> 3) > 0x1FFFFFFF) return failAt("bad field tag");
    const auto number = static_cast<std::uint32_t>(tag >> 3);
    const auto wire = static_cast<std::uint32_t>(tag & 7);
    const PbField* f = m.FindField(number);
    const std::uint32_t expected = f ? WireOf(f->type) : 0;
    if (f && wire == expected && !f->repeated) {
      const bool direct = constructed && atSlot(static_cast<int>(f - fields));
      if (wire == kLength) {
        std::uint64_t len = 0;
        if (!ReadVarint(p, end, len) || len > static_cast<std::uint64_t>(end - p)) {
          return failAt("truncated length-delimited field");
        }
        const std::uint8_t* valueEnd = p + len;
        if (f->type == PbType::Message) {
          if (!Decode(L, pool, f->message, p, valueEnd, keysIdx, metasIdx, depth + 1, error)) {
            lua_settop(L, mark);
            return false;
          }
        } else {
          lua_pushlstring(L, reinterpret_cast<const char*>(p), static_cast<std::size_t>(len));
        }
        p = valueEnd;
      } else if (!PushScalar(L, f->type, p, end)) {
        return failAt("truncated field");
      }
      if (!direct) store(*f);
      continue;
    }
    const bool packedRun = f && f->repeated && wire == kLength && expected != kLength;
    if (!f || (wire != expected && !packedRun)) {
      if (!Skip(p, end, wire, number, depth)) return failAt("truncated or malformed field");
      GatherUnknown(L, unknownSlot, fieldStart, static_cast<std::size_t>(p - fieldStart));
      continue;
    }
    // An element (or a packed run of elements) of a repeated field.
    const std::uint8_t* valueStart = p;
    const std::uint8_t* valueEnd = end;
    if (wire == kLength) {
      std::uint64_t len = 0;
      if (!ReadVarint(p, end, len) || len > static_cast<std::uint64_t>(end - p)) return failAt("truncated length-delimited field");
      valueEnd = p + len;
    }
    if (f != arrayField) {
      const int index = static_cast<int>(f - fields);
      bool found = false;
      if (constructed) {
        const bool direct = atSlot(index);
        arraySlot = base + 1 + index;
        found = !direct && !lua_isnil(L, arraySlot);
        if (found) {
          arrayCount = static_cast<int>(lua_objlen(L, arraySlot));
        } else {
          lua_createtable(L, CountElements(*f, packedRun, tag, packedRun ? p : valueStart, valueEnd, end), 0);
          if (!direct) lua_replace(L, arraySlot);
        }
      } else {
        arraySlot = base + 1;
        lua_rawgeti(L, keysIdx, f->keyId);
        lua_rawget(L, base);
        found = !lua_isnil(L, -1);
        if (found) {
          arrayCount = static_cast<int>(lua_objlen(L, -1));
        } else {
          lua_pop(L, 1);
          lua_createtable(L, CountElements(*f, packedRun, tag, packedRun ? p : valueStart, valueEnd, end), 0);
          lua_rawgeti(L, keysIdx, f->keyId);
          lua_pushvalue(L, -2);
          lua_rawset(L, base);
        }
        lua_replace(L, arraySlot);
      }
      if (!found) arrayCount = 0;
      arrayField = f;
    }
    if (packedRun) {
      while (p < valueEnd) {
        if (!PushScalar(L, f->type, p, valueEnd)) return failAt("truncated packed field");
        lua_rawseti(L, arraySlot, ++arrayCount);
      }
    } else if (f->type == PbType::Message) {
      if (!Decode(L, pool, f->message, p, valueEnd, keysIdx, metasIdx, depth + 1, error)) {
        lua_settop(L, mark);
        return false;
      }
      lua_rawseti(L, arraySlot, ++arrayCount);
      p = valueEnd;
    } else if (wire == kLength) {
      lua_pushlstring(L, reinterpret_cast<const char*>(p), static_cast<std::size_t>(valueEnd - p));
      lua_rawseti(L, arraySlot, ++arrayCount);
      p = valueEnd;
    } else {
      if (!PushScalar(L, f->type, p, end)) return failAt("truncated field");
      lua_rawseti(L, arraySlot, ++arrayCount);
    }
  }
  if (constructed) {
    lua_settop(L, base + fieldCount);
    lua_call(L, fieldCount, 1);
  } else {
    lua_settop(L, base);
  }
  // The table is at base (mark + 2) now.
  if (!lua_isnil(L, unknownSlot)) {
    FinishUnknown(L, unknownSlot);
    lua_pushlightuserdata(L, &gUnknownKey);
    lua_pushvalue(L, unknownSlot);
    lua_rawset(L, base);
  }
  lua_replace(L, unknownSlot);
  lua_rawgeti(L, metasIdx, row + 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    PushDefaultsMeta(L, pool, row, keysIdx, metasIdx);
  }
  lua_setmetatable(L, unknownSlot);
  return true;
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutFixed(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

// Integer value of a Lua number for an integer field; false when it is not integral or out of range.
bool ToInteger(lua_State* L, int idx, PbType type, std::uint64_t& bits) {
  const double d = lua_tonumber(L, idx);
  if (!std::isfinite(d) || d != std::trunc(d)) return false;
  switch (type) {
    case PbType::Int32: case PbType::SFixed32: case PbType::SInt32: case PbType::Enum:
      if (d < -2147483648.0 || d > 2147483647.0) return false;
      bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
      return true;
    case PbType::UInt32: case PbType::Fixed32:
      if (d < 0 || d > 4294967295.0) return false;
      bits = static_cast<std::uint64_t>(d);
      return true;
    case PbType::UInt64: case PbType::Fixed64:
      if (d < 0 || d >= 18446744073709551616.0) return false;
      bits = static_cast<std::uint64_t>(d);
      return true;
    default:
      if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
      bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
      return true;
  }
}

// Writes the value at idx (no tag); false when it is of the wrong kind.
bool PutScalar(lua_State* L, const PbPool& pool, const PbField& f, int idx, std::vector<std::uint8_t>& out) {
  const int lt = lua_type(L, idx);
  switch (f.type) {
    case PbType::Bool:
      if (lt != LUA_TBOOLEAN) return false;
      out.push_back(lua_toboolean(L, idx) ? 1 : 0);
      return true;
    case PbType::String: case PbType::Bytes: {
      if (lt != LUA_TSTRING && lt != LUA_TNUMBER) return false;
      std::size_t len = 0;
      lua_pushvalue(L, idx);
      const char* s = lua_tolstring(L, -1, &len);
      PutVarint(out, len);
      PutFixed(out, s, len);
      lua_pop(L, 1);
      return true;
    }
    case PbType::Float: case PbType::Double: {
      if (lt != LUA_TNUMBER) return false;
      const double d = lua_tonumber(L, idx);
      if (f.type == PbType::Float) {
        const float x = static_cast<float>(d);
        PutFixed(out, &x, 4);
      } else {
        PutFixed(out, &d, 8);
      }
      return true;
    }
    default: break;
  }
  std::uint64_t bits = 0;
  if (f.type == PbType::Enum && lt == LUA_TSTRING) {
    const PbEnum* e = pool.FindEnum(f.enumRow);
    const auto it = e->values.find(lua_tostring(L, idx));
    if (it == e->values.end()) return false;
    bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(it->second));
  } else if (lt != LUA_TNUMBER || !ToInteger(L, idx, f.type, bits)) {
    return false;
  }
  switch (f.type) {
    case PbType::Fixed32: case PbType::SFixed32: {
      const auto v = static_cast<std::uint32_t>(bits);
      PutFixed(out, &v, 4);
      return true;
    }
    case PbType::Fixed64: case PbType::SFixed64: PutFixed(out, &bits, 8); return true;
    case PbType::SInt32: {
      const auto v = static_cast<std::int32_t>(bits);
      PutVarint(out, static_cast<std::uint32_t>((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31)));
      return true;
    }
    case PbType::SInt64: {
      const auto v = static_cast<std::int64_t>(bits);
      PutVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
      return true;
    }
    default: PutVarint(out, bits); return true;
  }
}

bool EqualsDefault(lua_State* L, const PbPool& pool, const PbField& f, int idx) {
  const int lt = lua_type(L, idx);
  switch (f.type) {
    case PbType::Bool: return lt == LUA_TBOOLEAN && (lua_toboolean(L, idx) != 0) == f.boolDefault;
    case PbType::String: case PbType::Bytes: {
      if (lt != LUA_TSTRING) return false;
      std::size_t len = 0;
      const char* s = lua_tolstring(L, idx, &len);
      return len == f.textDefault.size() && std::memcmp(s, f.textDefault.data(), len) == 0;
    }
    case PbType::Message: return false;
    default:
      if (f.type == PbType::Enum && lt == LUA_TSTRING) {
        const PbEnum* e = pool.FindEnum(f.enumRow);
        const auto it = e->values.find(lua_tostring(L, idx));
        return it != e->values.end() && it->second == f.numberDefault;
      }
      return lt == LUA_TNUMBER && lua_tonumber(L, idx) == f.numberDefault;
  }
}

void PutTag(std::vector<std::uint8_t>& out, std::uint32_t number, std::uint32_t wire) {
  PutVarint(out, (static_cast<std::uint64_t>(number) << 3) | wire);
}

// Puts the length of out[start..] before it.
void PrefixLength(std::vector<std::uint8_t>& out, std::size_t start) {
  std::uint8_t prefix[10];
  std::size_t n = 0;
  std::uint64_t v = out.size() - start;
  while (v >= 0x80) {
    prefix[n++] = static_cast<std::uint8_t>(v | 0x80);
    v >>= 7;
  }
  prefix[n++] = static_cast<std::uint8_t>(v);
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), prefix, prefix + n);
}

bool Encode(lua_State* L, const PbPool& pool, int row, int t, std::vector<std::uint8_t>& out, int keysIdx, int depth,
            const char** error) {
  if (depth > kMaxDepth || !lua_checkstack(L, 8)) {
    *error = "message nested too deeply (or holds itself)";
    return false;
  }
  const PbMessage& m = pool.Message(row);
  const int top = lua_gettop(L);
  auto putValue = [&](const PbField& f, int idx) -> bool {
    if (f.type == PbType::Message) {
      if (lua_type(L, idx) != LUA_TTABLE) {
        *error = FieldError("table expected", m, f);
        return false;
      }
      PutTag(out, f.number, kLength);
      const std::size_t start = out.size();
      if (!Encode(L, pool, f.message, idx, out, keysIdx, depth + 1, error))
        return false;
      PrefixLength(out, start);
      return true;
    }
    if (!f.packed) PutTag(out, f.number, WireOf(f.type));
    if (!PutScalar(L, pool, f, idx, out)) {
      *error = FieldError("value of the wrong kind", m, f);
      return false;
    }
    return true;
  };
  for (const PbField& f : m.fields) {
    lua_rawgeti(L, keysIdx, f.keyId);
    lua_gettable(L, t);
    const int v = lua_gettop(L);
    if (lua_isnil(L, v)) {
      if (f.required) {
        *error = FieldError("required field missing", m, f);
        lua_settop(L, top);
        return false;
      }
      lua_settop(L, top);
      continue;
    }
    if (f.repeated) {
      if (lua_type(L, v) != LUA_TTABLE) {
        *error = FieldError("array expected", m, f);
        lua_settop(L, top);
        return false;
      }
      const int n = static_cast<int>(lua_objlen(L, v));
      std::size_t packedStart = 0;
      if (f.packed && n > 0) {
        PutTag(out, f.number, kLength);
        packedStart = out.size();
      }
      for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, v, i);
        if (!putValue(f, lua_gettop(L))) {
          lua_settop(L, top);
          return false;
        }
        lua_pop(L, 1);
      }
      if (f.packed && n > 0) PrefixLength(out, packedStart);
    } else if (f.required || !EqualsDefault(L, pool, f, v)) {
      if (!putValue(f, v)) {
        lua_settop(L, top);
        return false;
      }
    }
    lua_settop(L, top);
  }
  lua_pushlightuserdata(L, &gUnknownKey);
  lua_rawget(L, t);
  if (lua_type(L, -1) == LUA_TSTRING) {
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    PutFixed(out, s, len);
  }
  lua_settop(L, top);
  return true;
}

}  // namespace

void* PbUnknownKey() { return &gUnknownKey; }

bool PbDecode(lua_State* L, const PbPool& pool, int row, const std::uint8_t* data, std::size_t size, int keysIdx,
              int metasIdx, const char** error) {
  return Decode(L, pool, row, data, data + size, keysIdx, metasIdx, 0, error);
}

bool PbEncode(lua_State* L, const PbPool& pool, int row, int tableIdx, std::vector<std::uint8_t>& out, int keysIdx,
              const char** error) {
  return Encode(L, pool, row, tableIdx, out, keysIdx, 0, error);
}

}  // namespace nilo::detail
