// The proto2 wire coder of the pb module: decodes bytes straight into Lua tables and encodes
// tables back, driven by the rows of a PbPool. No C++ object with a destructor lives across a Lua
// call here, so a Lua error raised inside (out of memory, a script's __index) unwinds cleanly
// under PUC Lua's longjmp too.
#pragma once

#include "PbPool.h"
#include "nilo/LuaApi.h"

#include <cstdint>
#include <vector>

namespace nilo::detail {

// The light userdata key under which a decoded table keeps the bytes of its unknown fields.
void* PbUnknownKey();

// Pushes the table of message `row` decoded from the bytes; false (nothing pushed, the reason in
// *error) for malformed input. keysIdx / metasIdx: absolute stack slots of the per-state key
// table (field names by key id) and metatable cache (by row + 1).
bool PbDecode(lua_State* L, const PbPool& pool, int row, const std::uint8_t* data, std::size_t size, int keysIdx,
              int metasIdx, const char** error);
// Appends the encoding of the table at tableIdx to out; false with the reason for a value of the
// wrong kind. The stack is left as it was either way.
bool PbEncode(lua_State* L, const PbPool& pool, int row, int tableIdx, std::vector<std::uint8_t>& out, int keysIdx,
              const char** error);

}  // namespace nilo::detail
