#include "PbCodec.h"
#include "StateData.h"
#include "nilo/FileImage.h"
#include "nilo/LuaModules.h"

#include <vector>

namespace nilo {

namespace {

using detail::StateData;

// Pushes the key table and the metatable cache of the current schemas; answers their slots.
void PushCaches(lua_State* L, StateData& data, int& keysIdx, int& metasIdx) {
  const detail::PbPool& pool = *data.pb;
  if (data.pbCacheGeneration != pool.Generation() || data.pbKeysRef == LUA_NOREF) {
    luaL_unref(L, LUA_REGISTRYINDEX, data.pbKeysRef);
    luaL_unref(L, LUA_REGISTRYINDEX, data.pbMetasRef);
    data.pbKeysRef = data.pbMetasRef = LUA_NOREF;
    const auto& names = pool.KeyNames();
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
      lua_pushlstring(L, names[i].data(), names[i].size());
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    data.pbKeysRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    data.pbMetasRef = luaL_ref(L, LUA_REGISTRYINDEX);
    data.pbCacheGeneration = pool.Generation();
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, data.pbKeysRef);
  keysIdx = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, data.pbMetasRef);
  metasIdx = lua_gettop(L);
}

int PushFailure(lua_State* L, const char* message) {
  lua_pushnil(L);
  lua_pushstring(L, message);
  return 2;
}

int LoadBytes(lua_State* L, const char* bytes, std::size_t size) {
  std::string why;
  const bool ok = detail::StateFor(L).pb->Load({reinterpret_cast<const std::uint8_t*>(bytes), size}, &why);
  if (ok) {
    lua_pushboolean(L, 1);
    return 1;
  }
  lua_pushnil(L);
  lua_pushlstring(L, why.data(), why.size());
  return 2;
}

int Load(lua_State* L) {
  std::size_t size = 0;
  const char* bytes = luaL_checklstring(L, 1, &size);
  return LoadBytes(L, bytes, size);
}

int LoadFile(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const FileImageHandle h = FileImage_Open(path, false);
  if (h == 0) return PushFailure(L, "cannot open the descriptor file");
  const std::int32_t length = FileImage_GetFileLength(h);
  // The bytes live in a Lua userdata, so nothing leaks when a Lua error interrupts.
  auto* buffer = static_cast<char*>(lua_newuserdata(L, static_cast<std::size_t>(length) + 1));
  const bool read = FileImage_Read(h, buffer, static_cast<std::uint32_t>(length));
  FileImage_Close(h);
  if (!read) return PushFailure(L, "cannot read the descriptor file");
  return LoadBytes(L, buffer, static_cast<std::size_t>(length));
}

int Decode(lua_State* L) {
  std::size_t typeLength = 0;
  const char* type = luaL_checklstring(L, 1, &typeLength);
  std::size_t size = 0;
  const char* bytes = luaL_checklstring(L, 2, &size);
  StateData& data = detail::StateFor(L);
  const int row = data.pb->FindMessage({type, typeLength});
  if (row < 0) return PushFailure(L, "unknown message type");
  int keysIdx = 0, metasIdx = 0;
  PushCaches(L, data, keysIdx, metasIdx);
  const char* error = nullptr;
  if (!detail::PbDecode(L, *data.pb, row, reinterpret_cast<const std::uint8_t*>(bytes), size, keysIdx, metasIdx, &error))
    return PushFailure(L, error);
  return 1;
}

int Encode(lua_State* L) {
  const char* type = luaL_checkstring(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  StateData& data = detail::StateFor(L);
  const int row = data.pb->FindMessage(type);
  if (row < 0) return PushFailure(L, "unknown message type");
  int keysIdx = 0, metasIdx = 0;
  PushCaches(L, data, keysIdx, metasIdx);
  std::vector<std::uint8_t>& out = data.pbScratch;
  out.clear();
  const char* error = nullptr;
  if (!detail::PbEncode(L, *data.pb, row, 2, out, keysIdx, &error)) return PushFailure(L, error);
  lua_pushlstring(L, reinterpret_cast<const char*>(out.data()), out.size());
  // A huge message must not pin its buffer for the rest of the run.
  if (out.capacity() > (1u << 20)) std::vector<std::uint8_t>().swap(out);
  return 1;
}

int Has(lua_State* L) {
  lua_pushboolean(L, detail::StateFor(L).pb->FindMessage(luaL_checkstring(L, 1)) >= 0);
  return 1;
}

int Clear(lua_State* L) {
  detail::StateFor(L).pb->Clear();
  return 0;
}

const luaL_Reg kFunctions[] = {
    {"load", Load}, {"loadfile", LoadFile}, {"decode", Decode}, {"encode", Encode},
    {"has", Has},   {"clear", Clear},       {nullptr, nullptr},
};

}  // namespace

int luaopen_pb(lua_State* L) {
  luaL_register(L, "pb", kFunctions);
  lua_pushlightuserdata(L, detail::PbUnknownKey());
  lua_setfield(L, -2, "unknown");
  return 1;
}

}  // namespace nilo
