/*
 * Gives Lua scripts a SkillCollision table whose CreateShape wraps a native shape handle in a
 * userdata. The methods reach that handle through CheckShape, which raises a Lua error for a value
 * of another type. Each handle is also noted in the state's StateData on creation and struck off
 * by Release, which both an explicit Destroy and garbage collection go through.
 */
#include "StateData.h"
#include "nilo/LuaModules.h"
#include "nilo/SkillShape.h"

namespace nilo {

namespace {

constexpr const char* kMeta = "SkillCollision.Shape";

struct ShapeBox {
  // Zero once released. No shape is filed under 0, so IsCollideWith then answers false instead of
  // failing.
  SkillShapeHandle handle;
  // Kept here so that Type still answers after Destroy.
  std::int32_t kind;
};

// Reads x, y, z of a table (a Vector3); false when the value is not a table of three numbers.
bool ReadVector(lua_State* L, int i, float out[3]) {
  if (lua_type(L, i) != LUA_TTABLE) return false;
  const char* names[3] = {"x", "y", "z"};
  for (int k = 0; k < 3; ++k) {
    // The type is tested strictly, so the text "1" is refused although lua_tonumber would convert
    // it.
    lua_getfield(L, i, names[k]);
    const bool number = lua_type(L, -1) == LUA_TNUMBER;
    out[k] = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    if (!number) return false;
  }
  return true;
}

ShapeBox* CheckShape(lua_State* L) { return static_cast<ShapeBox*>(luaL_checkudata(L, 1, kMeta)); }

void Release(lua_State* L, ShapeBox* box) {
  // A destroyed shape is still collected later, so Release must do nothing the second time.
  if (box->handle == 0) return;
  SC_DestroyShape(box->handle);
  // FindState rather than StateFor: a release must not create state data just to erase from it.
  if (detail::StateData* data = detail::FindState(L)) data->shapes.erase(box->handle);
  box->handle = 0;
}

int CreateShape(lua_State* L) {
  const lua_Number kind = luaL_checknumber(L, 1);
  const auto radius = static_cast<float>(luaL_checknumber(L, 2));
  const auto length = static_cast<float>(luaL_checknumber(L, 3));
  const auto angle = static_cast<float>(luaL_checknumber(L, 4));
  float pos[3], dir[3];
  if (!ReadVector(L, 5, pos)) return luaL_argerror(L, 5, "vector with x, y, z expected");
  if (!ReadVector(L, 6, dir)) return luaL_argerror(L, 6, "vector with x, y, z expected");
  // The range is tested before the cast, and NaN fails it. A kind of 1.5 truncates to 1, differs,
  // and gives nil to the script rather than an error.
  const SkillShapeHandle handle = kind >= 0 && kind <= 2 && kind == static_cast<int>(kind)
                                      ? SC_CreateShape(static_cast<std::int32_t>(kind), radius, length, angle, pos, dir)
                                      : 0;
  if (handle == 0) {
    lua_pushnil(L);
    return 1;
  }
  auto* box = static_cast<ShapeBox*>(lua_newuserdata(L, sizeof(ShapeBox)));
  box->handle = handle;
  box->kind = static_cast<std::int32_t>(kind);
  luaL_getmetatable(L, kMeta);
  lua_setmetatable(L, -2);
  detail::StateFor(L).shapes.insert(handle);
  return 1;
}

int IsCollideWith(lua_State* L) {
  const ShapeBox* box = CheckShape(L);
  float pos[3];
  if (!ReadVector(L, 2, pos)) return luaL_argerror(L, 2, "vector with x, y, z expected");
  const auto radius = static_cast<float>(luaL_checknumber(L, 3));
  lua_pushboolean(L, SC_IsCollideWithShape(box->handle, pos, radius));
  return 1;
}

int Destroy(lua_State* L) {
  Release(L, CheckShape(L));
  return 0;
}

int Type(lua_State* L) {
  lua_pushnumber(L, CheckShape(L)->kind);
  return 1;
}

const luaL_Reg kMethods[] = {
    {"IsCollideWith", IsCollideWith}, {"Destroy", Destroy}, {"Type", Type}, {nullptr, nullptr},
};

const luaL_Reg kFunctions[] = {{"CreateShape", CreateShape}, {nullptr, nullptr}};

}  // namespace

int luaopen_SkillCollision(lua_State* L) {
  luaL_newmetatable(L, kMeta);
  lua_newtable(L);
  luaL_register(L, nullptr, kMethods);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, Destroy);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
  // Leaves the module table on the stack, where the kind constants are added before it is
  // returned.
  luaL_register(L, "SkillCollision", kFunctions);
  const struct { const char* name; int kind; } kKinds[] = {{"RECT", 0}, {"FAN", 1}, {"CYCLE", 2}};
  for (const auto& k : kKinds) {
    lua_pushnumber(L, k.kind);
    lua_setfield(L, -2, k.name);
  }
  return 1;
}

}  // namespace nilo
