/*
 * Supplies the C functions and the bootstrap chunk that scripts lean on: loading, protected calls,
 * printing, tracebacks and the panic handler. The load functions turn a name into bytes through
 * one of two replaceable hooks and compile them, leaving either the chunk or an error message on
 * the stack for the caller to return or raise. The hooks and the startup query are static, so Lua
 * states share them. C++ strings live in helpers or inner blocks that end before lua_error, which
 * may leave by a long jump and skip destructors.
 */
#include "scripting/LuaStatic.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "core/NiloDebuger.h"
#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/Nilo.h"
#include "scripting/LuaException.h"

namespace client {

LuaStatic::ReadLuaFile LuaStatic::Load = &LuaStatic::DefaultLoader;
// Empty until a host installs it; LoadChunk tests for that, so dofile then raises its read error
// instead of calling an empty function.
LuaStatic::ReadLuaFile LuaStatic::LoadFromAssetsPath;
std::function<bool()> LuaStatic::IsStartupFinished = [] { return false; };

namespace {

// Compiles the file named `name` read by `hook` under `chunkName`. On success the chunk is on the
// stack and true is answered; otherwise the error message is there instead.
bool LoadChunk(lua_State* L, const LuaStatic::ReadLuaFile& hook, std::string_view name,
               const std::string& chunkName, const char* missingText) {
  std::optional<std::string> bytes;
  // An unset hook, a refused name and a hook without bytes share one failure path, so the message
  // does not tell them apart.
  if (hook && LuaStatic::IsSafeScriptName(name)) {
    bytes = hook(name);
  }
  if (!bytes) {
    const std::string message = std::string(missingText) + chunkName;
    lua_pushlstring(L, message.data(), message.size());
    return false;
  }
  // The explicit size lets chunks with zero bytes load, and makes an empty file a valid empty
  // chunk. A syntax error leaves its message where the chunk would be.
  return luaL_loadbuffer(L, bytes->data(), bytes->size(), chunkName.c_str()) == 0;
}

// "ui.Main" gives "ui/Main.lua". Names come without extension, since "Main.lua" would give
// "Main/lua.lua".
std::string ModulePath(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '.') {
      c = '/';
    }
  }
  return path + ".lua";
}

// Module names and loadfile names resolve the same way; the chunk or the message is left on top.
bool LoadModule(lua_State* L, std::string_view name) {
  const std::string path = ModulePath(name);
  // The module name itself is checked: its dots have become separators in `path`.
  if (!LuaStatic::IsSafeScriptName(name)) {
    const std::string message = "loader failed to read file with path: " + path;
    lua_pushlstring(L, message.data(), message.size());
    return false;
  }
  // LoadChunk checks once more, now on the path: ".Main" passes the check above but becomes
  // "/Main.lua" and is refused there.
  return LoadChunk(L, LuaStatic::Load, path, path, "loader failed to read file with path: ");
}

// Each argument through the global tostring, joined with tabs; a value without text adds none.
std::string JoinArguments(lua_State* L, const char* nullText) {
  // Counted before tostring is pushed, so the loop covers the arguments alone.
  const int n = lua_gettop(L);
  std::string text;
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    // The protected call leaves exactly one value, result or error, so the single pop below fits
    // both and a failing __tostring does not abort the caller.
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) {
      std::size_t length = 0;
      const char* s = lua_tolstring(L, -1, &length);
      text.append(s, length);
    } else {
      NiloDebuger::LogError(nullText);
    }
    lua_pop(L, 1);
    if (i < n) {
      text.push_back('\t');
    }
  }
  lua_pop(L, 1);
  return text;
}

}  // namespace

std::optional<std::string> LuaStatic::DefaultLoader(std::string_view name) {
  // Binary mode keeps the bytes as stored, which precompiled chunks need. An empty file answers an
  // empty string, not nullopt.
  std::ifstream file{std::string(name), std::ios::binary};
  if (!file) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool LuaStatic::IsSafeScriptName(std::string_view name) {
  // ".." is refused anywhere, even inside a part such as "a..b".
  if (name.empty() || name.find("..") != std::string_view::npos) {
    return false;
  }
  if (name.front() == '/' || name.front() == '\\') {
    return false;
  }
  // Also catches drive-relative names such as "C:x". The cast matters because isalpha is undefined
  // for negative char values.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    return false;
  }
  // An embedded zero would cut the name short in calls that take C strings.
  return name.find('\0') == std::string_view::npos;
}

std::string LuaStatic::GetTraceBackInfo(lua_State* L, std::string_view message) {
  const int top = lua_gettop(L);
  std::string text(message);
  if (lua_checkstack(L, 3) != 0) {
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "traceback");
      if (lua_isfunction(L, -1)) {
        lua_pushlstring(L, message.data(), message.size());
        lua_pushinteger(L, 1);
        if (lua_pcall(L, 2, 1, 0) == 0 && lua_isstring(L, -1)) {
          text = lua_tostring(L, -1);
        }
      }
    }
  }
  // Drops whatever the steps above left, however far they got; `text` still holds the plain
  // message if one of them failed.
  lua_settop(L, top);
  return text;
}

int LuaStatic::loader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!LoadModule(L, name)) {
    return lua_error(L);
  }
  return 1;
}

int LuaStatic::loadfile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!LoadModule(L, name)) {
    return lua_error(L);
  }
  return 1;
}

int LuaStatic::dofile(lua_State* L) {
  if (lua_gettop(L) < 1) {
    return luaL_error(L, "dofile function - 1 param expected, got 0");
  }
  // Results are counted from here: with one argument base is 1, and a chunk returning two values
  // leaves the top at 3, so 2 is answered.
  const int base = lua_gettop(L);
  bool loaded = false;
  {
    // Null for a value that is neither string nor number; it becomes an empty name, which
    // LoadChunk refuses.
    const char* raw = lua_tostring(L, 1);
    const std::string name = raw != nullptr ? raw : "";
    loaded = LoadChunk(L, LoadFromAssetsPath, name, name,
                       "loadfileFromAssetsPath failed to read file with path: ");
  }
  if (!loaded) {
    return lua_error(L);
  }
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

int LuaStatic::pcall(lua_State* L) {
  luaL_checkany(L, 1);
  // For pcall(f, a, b) the top is 3, so 2 arguments are passed. If f returns x, the status is slid
  // beneath it and 2 values are answered; a failure gives false and the message.
  const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);
}

int LuaStatic::print(lua_State* L) {
  if (!NiloDebuger::Admits(LogLevel::Log)) {
    return 0;
  }
  {
    const std::string text = JoinArguments(L, "!!!! lua print return null*");
    if (!IsStartupFinished()) {
      LuaDLL::NILO_LogString("print LUA: " + text);
    }
  }
  return 0;
}

int LuaStatic::warn(lua_State* L) {
  if (!NiloDebuger::Admits(LogLevel::Warning)) {
    return 0;
  }
  {
    const std::string text = JoinArguments(L, "!!!! lua warn return null*");
    if (!IsStartupFinished()) {
      LuaDLL::NILO_LogString("warn LUA: " + text);
    }
    // Sent whether or not startup has finished, unlike the line above.
    NiloDebuger::LogWarningFormat("LUA: {0}", text);
  }
  return 0;
}

int LuaStatic::breakFunc(lua_State* /*L*/) { return 0; }

int LuaStatic::panic(lua_State* L) {
  const char* raw = lua_tostring(L, -1);
  // Copied before the pop, as the characters belong to Lua. Throwing matters: if a panic handler
  // returns, Lua ends the process.
  std::string message = raw != nullptr ? raw : "";
  lua_pop(L, 1);
  throw LuaException("unprotected error in call to Lua API (" + message + ")");
}

int LuaStatic::traceback(lua_State* L) {
  lua_getglobal(L, "debug");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_pushvalue(L, 1);
    return 1;
  }
  lua_getfield(L, -1, "traceback");
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 2);
    lua_pushvalue(L, 1);
    return 1;
  }
  lua_pushvalue(L, 1);
  // Level 0 is debug.traceback and level 1 this function, so the trace starts at 2, its caller.
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

int LuaStatic::errorFunc_traceback(lua_State* L) {
  // Error values of other types, such as tables, pass through unchanged so that a handler can
  // still inspect them.
  if (lua_type(L, 1) != LUA_TSTRING) {
    lua_settop(L, 1);
    return 1;
  }
  return traceback(L);
}

// Expects a global `luanet` that already holds the four functions taken as locals. For
// luanet.client.Foo the root's false ".fqn" gives "client", then the nested table gives
// "client.Foo"; rawset stores each result, so a key is resolved once per table.
const char* const LuaStatic::init_luanet = R"lua(
local metatable = {}
local rawget = luanet.rawget
local rawset = luanet.rawset
local import_type = luanet.import_type
local load_assembly = luanet.load_assembly

-- Namespace tables resolve host types by full name; an unknown name becomes a nested namespace.
function metatable:__index(key)
  local fqn = rawget(self, ".fqn")
  fqn = ((fqn and fqn .. ".") or "") .. key
  local obj = rawget(luanet, key) or import_type(fqn)
  if obj == nil then
    pcall(load_assembly, fqn)
    obj = { [".fqn"] = fqn }
    setmetatable(obj, metatable)
  end
  rawset(self, key, obj)
  return obj
end

function metatable:__call(...)
  error("No such type: " .. rawget(self, ".fqn"), 2)
end

luanet.error, luanet.type = error, type
luanet[".fqn"] = false
setmetatable(luanet, metatable)
load_assembly("client")

function traceback(msg)
  return debug.traceback(msg, 1)
end
)lua";

}  // namespace client
