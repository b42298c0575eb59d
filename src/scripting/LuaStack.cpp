#include "scripting/LuaStack.h"

#include "scripting/LuaFunction.h"
#include "scripting/LuaTable.h"

namespace client {

void LuaStack<LuaFunctionPtr>::Push(lua_State* L, const LuaFunctionPtr& value) {
  LuaScriptMgr::Push(L, static_cast<const LuaBase*>(value.get()));
}

void LuaStack<LuaTablePtr>::Push(lua_State* L, const LuaTablePtr& value) {
  LuaScriptMgr::Push(L, static_cast<const LuaBase*>(value.get()));
}

}  // namespace client
