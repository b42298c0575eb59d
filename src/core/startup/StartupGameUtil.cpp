/*
 * Lua-callable functions and the table that names them; a call with unexpected arguments is logged
 * and does nothing else. The 0 they return tells Lua that no results were pushed.
 */
#include "core/startup/StartupGameUtil.h"

#include "core/startup/EntryPoint.h"
#include "nilo/LuaApi.h"
#include "scripting/gameutil/GameUtilWrap.h"

namespace client {

int StartupGameUtil::QuitGame(lua_State* L) {
  const int count = lua_gettop(L);
  if (count != 0) {
    GameUtilWrap::LogParamError("QuitGame", count);
    return 0;
  }
  EntryPoint::ExitGame();
  return 0;
}

int StartupGameUtil::DebugCommand(lua_State* L) {
  const int count = lua_gettop(L);
  // The type test is strict: the number 5 is rejected, although lua_tolstring would convert it.
  if (count != 1 || lua_type(L, 1) != LUA_TSTRING) {
    GameUtilWrap::LogParamError("DebugCommand", count);
    return 0;
  }
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  if (EntryPoint* entry = EntryPoint::Instance()) entry->OnDebugCmd(std::string_view(text, length));
  return 0;
}

std::span<const LuaMethod> StartupGameUtil::Rows() {
  static constexpr LuaMethod rows[] = {
      {"DebugCommand", &StartupGameUtil::DebugCommand},
      {"QuitGame", &StartupGameUtil::QuitGame},
  };
  return rows;
}

}  // namespace client
