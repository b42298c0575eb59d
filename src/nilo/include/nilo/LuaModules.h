// The native Lua modules of the library, opened by the state owner in this order: pb, lfs, bit,
// tolua, profiler, LuaUInt64, SkillCollision, cbinary. Each opener sets a global table of the
// module's name, stores it in package.loaded, leaves it on the stack and answers 1.
//
// pb: protocol buffers (proto2) for the scripts.
//   pb.load(descriptorSetBytes) -> true | nil, err   adds the types of a binary FileDescriptorSet
//   pb.loadfile(fullPath) -> true | nil, err          the same, read through FileImage
//   pb.decode(typeName, bytes) -> table | nil, err    typeName is the full name ("pkg.Msg")
//   pb.encode(typeName, table) -> bytes | nil, err
//   pb.has(typeName) -> bool;  pb.clear();  pb.unknown (the key of kept unknown fields)
//   Decoded tables hold the fields present on the wire; a missing singular scalar, string or enum
//   field reads as its declared (or proto2 implicit) default through the table's metatable.
//   Repeated fields are arrays (packed or not on the wire); nested messages are tables; enums are
//   numbers (encode also takes an enum value's name); 64-bit integers are Lua numbers (exact up
//   to 2^53); bytes and strings are Lua strings. Fields the schema does not know are kept as
//   their wire bytes under t[pb.unknown] and written back by encode. Encode omits a singular
//   field that is nil or equals its default, and writes fields in number order.
// lfs: file system queries confined to the roots of NILO_Init (a relative path is taken from the
//   document root; "..", drives and paths outside the roots are refused with nil, message).
//   lfs.attributes(path [, name]) -> table {mode="file"|"directory"|"other", size, modification,
//     access} or the one value; nil, err when missing.
//   lfs.dir(path) -> iterator over the entry names ("." and ".." left out).
//   lfs.mkdir(path), lfs.rmdir(path) (empty folders only), lfs.touch(path [, atime [, mtime]])
//     -> true | nil, err.   lfs.currentdir() -> the document root.
// bit: LuaJIT's own module; under PUC Lua the same functions (tobit, tohex, bnot, band, bor,
//   bxor, lshift, rshift, arshift, rol, ror, bswap) on 32-bit values, with the same results.
// tolua: the bridge's helpers: tolua.tag (the light userdata tag of bridge metatables),
//   tolua.index(v) -> the object index of a bridge userdata or -1, tolua.isbridgemeta(t) -> bool,
//   tolua.weaktable(mode) -> a new table whose metatable has __mode = mode ("k", "v" or "kv").
// profiler: a call/return hook profiler of Lua functions.
//   profiler.start(), profiler.stop(), profiler.reset(), profiler.running() -> bool,
//   profiler.report() -> array of {name, source, line, calls, total, self} sorted by total time
//   (seconds), profiler.text([limit]) -> the same as printable lines.
// LuaUInt64: unsigned 64-bit integers as userdata.
//   LuaUInt64.new(v) from a number n with 0 <= n < 2^64 (fraction dropped), a decimal text or a
//   "0x" hex text,
//   or another UInt64; nil, err for anything else. Operators + - * / % (wrapping modulo 2^64,
//   division by zero raises), == < <= between UInt64 values; tostring gives the decimal text.
//   LuaUInt64.tonumber(u), .tostring(u), .tohex(u), .band/.bor/.bxor(a, b), .bnot(a),
//   .lshift/.rshift(a, n), .compare(a, b) -> -1, 0, 1, .fromparts(high, low), .parts(u) -> high, low.
//   Numbers given to the binary functions are converted as by new.
// SkillCollision: skill hit areas (SkillShape.h for the geometry).
//   SkillCollision.RECT 0, FAN 1, CYCLE 2.
//   SkillCollision.CreateShape(kind, radius, length, angle, pos, dir) -> shape | nil, where pos and
//   dir are tables with x, y, z (a Vector3). shape:IsCollideWith(pos, radius) -> bool;
//   shape:Destroy() (a second call does nothing); shape:Type() -> kind. The collector and
//   clear_luastate destroy shapes the scripts forgot.
// cbinary: little-endian packing for the scripts' protocol payloads.
//   cbinary.pack(format, ...) -> string;  cbinary.unpack(format, bytes [, offset]) -> values...,
//   nextOffset (offsets count from 1). Format letters: b/B int8/uint8, h/H int16/uint16, i/I
//   int32/uint32, l/L int64/uint64 (as numbers), f float32, d float64, s a string after a uint16
//   byte count, S a string after a uint32 byte count; spaces are ignored. Out-of-range numbers and
//   short input raise errors naming the position.
#pragma once

#include "nilo/LuaApi.h"

namespace nilo {

int luaopen_pb(lua_State* L);
int luaopen_lfs(lua_State* L);
int luaopen_bit(lua_State* L);
int tolua_openlibs(lua_State* L);
int luaopen_profiler(lua_State* L);
int luaopen_LuaUInt64(lua_State* L);
int luaopen_SkillCollision(lua_State* L);
int luaopen_cbinary(lua_State* L);

}  // namespace nilo
