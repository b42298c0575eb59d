/*
 * Renders a Lua stack as text, one line per slot from the bottom up, and leaves the stack as it
 * found it.
 */
#include "luadll/LuaDLL.h"

std::string LuaDLL::lua_stackdump(lua_State* L) {
  std::string out = "----lua stackdump begin----\n";
  const int top = ::lua_gettop(L);
  for (int i = 1; i <= top; ++i) {
    const int t = ::lua_type(L, i);
    out += std::to_string(i) + " " + ::lua_typename(L, t) + " ";
    switch (t) {
      case LUA_TBOOLEAN:
        out += ::lua_toboolean(L, i) ? "true" : "false";
        break;
      case LUA_TNUMBER:
      case LUA_TSTRING: {
        std::size_t len = 0;
        // A copy, so a number on the stack is not turned into a string in place.
        ::lua_pushvalue(L, i);
        const char* s = ::lua_tolstring(L, -1, &len);
        // Appended by length, so zero bytes inside a string survive, and before the pop, since a
        // number's text lives only in the copy.
        out.append(s, len);
        ::lua_settop(L, -2);
        break;
      }
      case LUA_TNIL:
        out += "nil";
        break;
      // Tables, functions, userdata and threads show only their address.
      default: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%p", ::lua_topointer(L, i));
        out += buffer;
      }
    }
    out += '\n';
  }
  return out + "----lua stackdump end----";
}
