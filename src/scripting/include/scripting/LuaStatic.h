// The two file hooks through which the bridge reads scripts, and the C functions the host
// installs in the state in place of or beside Lua's own (module loader, loadfile, dofile, pcall,
// lprint, lwarn, breakpoint, panic and the message handlers).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace client {

class LuaStatic {
 public:
  // A name in, the whole file out, or nullopt when it cannot be read.
  using ReadLuaFile = std::function<std::optional<std::string>(std::string_view name)>;

  // Module and loadfile reads (start-up sets the Lua directory reader); until then a plain file.
  static ReadLuaFile Load;
  // dofile reads; null until start-up sets it.
  static ReadLuaFile LoadFromAssetsPath;
  static std::optional<std::string> DefaultLoader(std::string_view name);
  // Whether the start-up chain has finished (lprint and lwarn stop writing to the native log).
  static std::function<bool()> IsStartupFinished;

  // A relative name without "..", a drive letter or a leading separator: only such names reach
  // the file hooks.
  static bool IsSafeScriptName(std::string_view name);

  // debug.traceback(message, 1) as text; the stack is left as it was.
  static std::string GetTraceBackInfo(lua_State* L, std::string_view message);

  static int loader(lua_State* L);
  static int loadfile(lua_State* L);
  static int dofile(lua_State* L);
  static int pcall(lua_State* L);
  static int print(lua_State* L);
  static int warn(lua_State* L);
  static int breakFunc(lua_State* L);
  static int panic(lua_State* L);
  static int traceback(lua_State* L);
  static int errorFunc_traceback(lua_State* L);

  static const char* const init_luanet;
};

}  // namespace client
