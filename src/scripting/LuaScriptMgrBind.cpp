// The binding of LuaScriptMgr: class tables, their metatables and the order the binders run in.
#include <memory>
#include <string>
#include <vector>

#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/BridgeUserdata.h"
#include "nilo/LuaStateHelpers.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/ComponentWrap.h"
#include "scripting/EngineServicesWrap.h"
#include "scripting/HostObject.h"
#include "scripting/ObjectTranslator.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"

namespace client {
namespace {

struct Binders {
  std::vector<LuaScriptMgr::Binder> manual;
  std::vector<LuaScriptMgr::Binder> automatic;
  std::function<BindRoutine(lua_State*)> gameUtil;
};

Binders& AllBinders() {
  static Binders binders;
  return binders;
}

// Host arrays are handed to the scripts as Lua tables, so the array metatable only answers the
// errors of a userdata that is no array.
int IndexArray(lua_State* L) { return luaL_error(L, "trying to index an invalid Array reference"); }
int NewIndexArray(lua_State* L) { return luaL_error(L, "trying to index and invalid object reference"); }

void GetOrCreateMetatable(lua_State* L, std::string_view qualifiedName) {
  const std::string key(qualifiedName);
  luaL_getmetatable(L, key.c_str());
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    luaL_newmetatable(L, key.c_str());
  }
}

// `__eq` of every instance class: two engine objects are equal when they are the same live
// object; a destroyed object and a value that is no host object both count as null.
int EqualObjects(lua_State* L) {
  const HostObject a = LuaScriptMgr::GetLuaObject(L, 1);
  const HostObject b = LuaScriptMgr::GetLuaObject(L, 2);
  lua_pushboolean(L, (a.IsAlive() ? a.pointer : nullptr) == (b.IsAlive() ? b.pointer : nullptr));
  return 1;
}

// Base types whose metatable was made before their own registration filled it.
std::set<std::string>& CheckBaseType() {
  static std::set<std::string> types;
  return types;
}

}  // namespace

void LuaScriptMgr::AddManualBinder(Binder binder) { AllBinders().manual.push_back(std::move(binder)); }
void LuaScriptMgr::AddAutoBinder(Binder binder) { AllBinders().automatic.push_back(std::move(binder)); }
void LuaScriptMgr::SetGameUtilRegistration(std::function<BindRoutine(lua_State*)> registration) {
  AllBinders().gameUtil = std::move(registration);
}

void LuaScriptMgr::ClearBinders() { AllBinders() = Binders{}; }

BindRoutine LuaScriptMgr::Bind() {
  struct State {
    int step = 0;
    BindRoutine gameUtil;
  };
  auto state = std::make_shared<State>();
  return BindRoutine([this, state]() -> bool {
    lua_State* L = GetL();
    if (L == nullptr) {
      return false;
    }
    switch (state->step) {
      case 0:
        BindArray(L);
        WrapClassID::Register();
        state->step = 1;
        return true;
      case 1:
        // The engine's base classes and the scene object first: other classes derive from them.
        EngineServicesWrap::Register(L);
        ComponentWrap::Register(L);
        SceneObjectWrap::Register(L);
        for (const Binder& binder : AllBinders().manual) {
          binder(L);
        }
        state->step = 2;
        if (AllBinders().gameUtil) {
          state->gameUtil = AllBinders().gameUtil(L);
        }
        return true;
      case 2:
        // The GameUtil registration's own yields are ours; its end runs the generated binders
        // in the same step.
        if (state->gameUtil.MoveNext()) {
          return true;
        }
        for (const Binder& binder : AllBinders().automatic) {
          binder(L);
        }
        state->step = 3;
        return true;
      default:
        enumMetaRef_ = GetTypeMetaRef("client.Enum");
        typeMetaRef_ = GetTypeMetaRef("client.Type");
        delegateMetaRef_ = GetTypeMetaRef("client.Delegate");
        iterMetaRef_ = GetTypeMetaRef("client.Enumerator");
        CheckBaseType().clear();
        return false;
    }
  });
}

engine::Routine LuaScriptMgr::BindFrames() {
  BindRoutine bind = Bind();
  while (bind.MoveNext()) {
    co_await engine::NextFrame{};
  }
}

void LuaScriptMgr::BindArray(lua_State* L) {
  luaL_newmetatable(L, "luaNet_array");
  const int meta = lua_gettop(L);
  const std::pair<const char*, lua_CFunction> entries[] = {
      {"__index", &IndexArray}, {"__gc", &ObjectTranslator::CollectFunction}, {"__newindex", &NewIndexArray}};
  for (const auto& [name, function] : entries) {
    lua_pushstring(L, name);
    lua_pushcfunction(L, function);
    lua_rawset(L, meta);
  }
  arrayMetaRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_settop(L, 0);
}

void LuaScriptMgr::CreateTable(lua_State* L, std::string_view fullPath) {
  const int top = lua_gettop(L);
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    const std::size_t dot = fullPath.find('.', start);
    const std::string part(fullPath.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (first) {
      lua_getglobal(L, part.c_str());
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, part.c_str());
      }
      first = false;
    } else {
      lua_pushlstring(L, part.data(), part.size());
      lua_rawget(L, -2);
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlstring(L, part.data(), part.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
      }
    }
    if (dot == std::string_view::npos) {
      break;
    }
    start = dot + 1;
  }
  if (lua_gettop(L) > top + 1) {
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
  }
}

void LuaScriptMgr::RegisterLib(lua_State* L, std::string_view libName, std::span<const LuaMethod> regs) {
  CreateTable(L, libName);
  for (const LuaMethod& row : regs) {
    lua_pushstring(L, row.name);
    lua_pushcfunction(L, row.func);
    lua_rawset(L, -3);
  }
  lua_settop(L, 0);
}

void LuaScriptMgr::RegisterLib(lua_State* L, std::string_view libName, const HostClass& type,
                               std::span<const LuaMethod> regs, std::span<const LuaField> fields,
                               const HostClass* baseType) {
  CreateTable(L, libName);
  const int classTable = lua_gettop(L);
  GetOrCreateMetatable(L, type.qualifiedName);
  const int meta = lua_gettop(L);
  if (baseType != nullptr) {
    const std::string baseKey(baseType->qualifiedName);
    luaL_getmetatable(L, baseKey.c_str());
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      luaL_newmetatable(L, baseKey.c_str());
      CheckBaseType().insert(baseKey);
    } else {
      CheckBaseType().erase(baseKey);
    }
    lua_setmetatable(L, meta);
  }
  LuaDLL::tolua_setindex(L);
  LuaDLL::tolua_setnewindex(L);
  lua_pushstring(L, "__call");
  lua_getfield(L, LUA_REGISTRYINDEX, "luaTableCall");
  lua_rawset(L, meta);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, &ObjectTranslator::CollectFunction);
  lua_rawset(L, meta);
  lua_pushstring(L, "__eq");
  lua_pushcfunction(L, &EqualObjects);
  lua_rawset(L, meta);
  lua_pushstring(L, "__tostring");
  lua_pushcfunction(L, &ObjectTranslator::ToStringFunction);
  lua_rawset(L, meta);
  // The userdata carries the bridge tag so the fallback can tell our metatables apart.
  lua_pushlightuserdata(L, LuaDLL::luanet_gettag());
  lua_pushinteger(L, 1);
  lua_rawset(L, meta);
  for (const LuaMethod& row : regs) {
    lua_pushstring(L, row.name);
    lua_pushcfunction(L, row.func);
    lua_rawset(L, meta);
  }
  for (const LuaField& row : fields) {
    lua_pushstring(L, row.name);
    lua_createtable(L, 2, 0);
    if (row.getter != nullptr) {
      lua_pushcfunction(L, row.getter);
      lua_rawseti(L, -2, 1);
    }
    if (row.setter != nullptr) {
      lua_pushcfunction(L, row.setter);
      lua_rawseti(L, -2, 2);
    }
    lua_rawset(L, meta);
  }
  lua_pushvalue(L, meta);
  lua_setmetatable(L, classTable);
  lua_settop(L, 0);
  CheckBaseType().erase(std::string(type.qualifiedName));
  ObjectTranslator::RegisterClassPath(std::string(libName), std::string(type.qualifiedName));
}

void LuaScriptMgr::RegisterEnum(lua_State* L, std::string_view libName, std::string_view qualifiedName,
                                std::span<const LuaMethod> regs) {
  CreateTable(L, libName);
  const int table = lua_gettop(L);
  GetOrCreateMetatable(L, qualifiedName);
  const int meta = lua_gettop(L);
  lua_pushstring(L, "__index");
  lua_getfield(L, LUA_REGISTRYINDEX, "ToLua_EnumIndex");
  lua_rawset(L, meta);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, &ObjectTranslator::CollectFunction);
  lua_rawset(L, meta);
  for (std::size_t i = 0; i < regs.size(); ++i) {
    lua_pushstring(L, regs[i].name);
    lua_pushcfunction(L, regs[i].func);
    lua_rawset(L, i + 1 < regs.size() ? meta : table);
  }
  lua_pushvalue(L, meta);
  lua_setmetatable(L, table);
  lua_settop(L, 0);
}

int LuaScriptMgr::GetTypeMetaRef(std::string_view qualifiedName) {
  lua_State* L = GetL();
  if (L == nullptr) {
    return -1;
  }
  const std::string key(qualifiedName);
  luaL_getmetatable(L, key.c_str());
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return -1;
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

bool LuaScriptMgr::PushClassTable(lua_State* L, std::string_view name) {
  const auto& paths = ObjectTranslator::ClassPaths();
  std::string path;
  if (paths.contains(std::string(name))) {
    path = std::string(name);
  } else {
    for (const auto& [luaPath, qualified] : paths) {
      if (qualified == name) {
        path = luaPath;
        break;
      }
    }
  }
  if (path.empty()) {
    return false;
  }
  const int top = lua_gettop(L);
  if (!PushLuaTable(L, path)) {
    lua_settop(L, top);
    return false;
  }
  return true;
}

}  // namespace client
