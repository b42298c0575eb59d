/*
 * Represents a host object in Lua as a small userdata holding an integer index, and reads that
 * index back after checking the block. A registry table maps each index to its userdata:
 * tolua_pushudata looks there for an existing one, and tolua_pushnewudata creates one and stores
 * it there.
 */
#include "nilo/BridgeUserdata.h"

#include <cstdint>

namespace nilo {

namespace {

// The layout of a bridge userdata; the marker keeps userdata of other modules from reading as one.
struct BridgeBlock {
  std::uint32_t marker;
  std::int32_t index;
};
constexpr std::uint32_t kBridgeMarker = 0x4E4C4F42;  // "BOLN"

// Only the address matters: it is a unique table key that no Lua string or number can equal.
char gTag;

const BridgeBlock* AsBridge(lua_State* L, int pos) {
  // The size is compared before the marker is read, so a smaller block from another module is not
  // read past its end.
  if (lua_type(L, pos) != LUA_TUSERDATA || lua_objlen(L, pos) != sizeof(BridgeBlock)) return nullptr;
  const auto* block = static_cast<const BridgeBlock*>(lua_touserdata(L, pos));
  return block && block->marker == kBridgeMarker ? block : nullptr;
}

}  // namespace

void luanet_newudata(lua_State* L, int index) {
  auto* block = static_cast<BridgeBlock*>(lua_newuserdata(L, sizeof(BridgeBlock)));
  block->marker = kBridgeMarker;
  block->index = index;
}

int luanet_rawnetobj(lua_State* L, int pos) {
  const BridgeBlock* block = AsBridge(L, pos);
  // -1 stands for "not a bridge userdata".
  return block ? block->index : -1;
}

int luanet_tonetobject(lua_State* L, int pos) { return luanet_rawnetobj(L, pos); }

int luanet_checkudata(lua_State* L, int pos, const char* metatableName) {
  const BridgeBlock* block = AsBridge(L, pos);
  // lua_getmetatable pushes nothing when there is no metatable, so this return leaves the stack
  // balanced.
  if (!block || !lua_getmetatable(L, pos)) return -1;
  lua_getfield(L, LUA_REGISTRYINDEX, metatableName);
  // An unregistered name yields nil here, which never equals the metatable.
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same ? block->index : -1;
}

void* luanet_gettag() { return &gTag; }

int luaL_checkmetatable(lua_State* L, int pos) {
  if (lua_type(L, pos) != LUA_TTABLE) return 0;
  // The push below would shift a relative position, so it is made absolute first: with 5 values on
  // the stack, -1 becomes 5. Pseudo-indices stay as they are.
  const int abs = pos > 0 || pos <= LUA_REGISTRYINDEX ? pos : lua_gettop(L) + pos + 1;
  lua_pushlightuserdata(L, luanet_gettag());
  lua_rawget(L, abs);
  const int carries = lua_isnil(L, -1) ? 0 : 1;
  lua_pop(L, 1);
  return carries;
}

// Leaves one value on the stack when it returns true and nothing when it returns false.
bool tolua_pushudata(lua_State* L, int weakRef, int index) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_rawgeti(L, -1, index);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return false;
  }
  lua_remove(L, -2);
  return true;
}

bool tolua_pushnewudata(lua_State* L, int metaRef, int weakRef, int index) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef);
  luanet_newudata(L, index);
  lua_rawgeti(L, LUA_REGISTRYINDEX, metaRef);
  if (lua_istable(L, -1))
    lua_setmetatable(L, -2);
  else
    lua_pop(L, 1);
  // The table from weakRef lies just under the userdata; if that reference holds no table, the
  // userdata is still returned, only not stored.
  if (lua_istable(L, -2)) {
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, index);
  }
  lua_remove(L, -2);
  return true;
}

}  // namespace nilo
