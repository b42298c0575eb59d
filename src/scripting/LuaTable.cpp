/*
 * Reads and writes a Lua table from C++ through its reference. The methods note the stack height,
 * push the table, work above it and reset the height at the end, so early exits need no matching
 * pops; results are therefore converted before that reset. Path lookups walk dotted names and
 * honour metamethods, while the raw variants take a name as one literal key and bypass them.
 * Failed lookups answer an empty result instead of raising an error.
 */
#include "scripting/LuaTable.h"

#include "nilo/LuaApi.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"
#include "scripting/ObjectTranslator.h"

namespace client {
namespace {

// Indexes the value at the top with one key, replacing it; false (stack unchanged in height)
// when the value cannot be indexed.
bool IndexTop(lua_State* L, std::string_view key) {
  // Only real tables are indexed; userdata counts as a miss even if it has __index. The nil put in
  // its place keeps the height the caller expects.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
  }
  lua_pushlstring(L, key.data(), key.size());
  lua_gettable(L, -2);
  lua_remove(L, -2);
  return !lua_isnil(L, -1);
}

// Pushes the value at every part of the path but the last; false when the walk meets a nil.
bool WalkToParent(lua_State* L, std::string_view path, std::string_view& last) {
  // For "a.b.c" the walk indexes "a" and "b" and hands back "c". A path without dots indexes
  // nothing, so the starting table itself is the parent.
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    if (dot == std::string_view::npos) {
      last = path.substr(start);
      return true;
    }
    if (!IndexTop(L, path.substr(start, dot - start))) {
      return false;
    }
    start = dot + 1;
  }
}

}  // namespace

LuaValue LuaTable::Get(std::string_view path) const {
  const int top = lua_gettop(L_);
  push(L_);
  std::string_view last;
  LuaValue result;
  if (WalkToParent(L_, path, last) && IndexTop(L_, last)) {
    result = LuaScriptMgr::GetVarObject(L_, -1);
  }
  lua_settop(L_, top);
  return result;
}

LuaValue LuaTable::Get(const LuaValue& key) const {
  // A string key is treated as a path, so "a.b" takes two steps; a key that contains a dot is
  // reached through rawget.
  if (const auto* text = std::get_if<std::string>(&key)) {
    return Get(std::string_view(*text));
  }
  const int top = lua_gettop(L_);
  push(L_);
  LuaValue result;
  if (lua_istable(L_, -1)) {
    LuaScriptMgr::PushVarObject(L_, key);
    lua_gettable(L_, -2);
    result = LuaScriptMgr::GetVarObject(L_, -1);
  }
  lua_settop(L_, top);
  return result;
}

void LuaTable::Set(std::string_view path, const LuaValue& value) const {
  const int top = lua_gettop(L_);
  push(L_);
  std::string_view last;
  // Missing parents are not created: setting "a.b" when "a" is nil changes nothing and reports
  // nothing.
  if (WalkToParent(L_, path, last) && lua_istable(L_, -1)) {
    lua_pushlstring(L_, last.data(), last.size());
    LuaScriptMgr::PushVarObject(L_, value);
    lua_settable(L_, -3);
  }
  lua_settop(L_, top);
}

// Writes past __newindex, and "a.b" is a single key here, unlike in Set.
void LuaTable::RawSet(std::string_view key, const LuaValue& value) const {
  const int top = lua_gettop(L_);
  push(L_);
  if (lua_istable(L_, -1)) {
    lua_pushlstring(L_, key.data(), key.size());
    LuaScriptMgr::PushVarObject(L_, value);
    lua_rawset(L_, -3);
  }
  lua_settop(L_, top);
}

LuaValue LuaTable::rawget(std::string_view field) const {
  const int top = lua_gettop(L_);
  push(L_);
  LuaValue result;
  if (lua_istable(L_, -1)) {
    lua_pushlstring(L_, field.data(), field.size());
    lua_rawget(L_, -2);
    result = LuaScriptMgr::GetVarObject(L_, -1);
  }
  lua_settop(L_, top);
  return result;
}

std::shared_ptr<LuaFunction> LuaTable::RawGetFunc(std::string_view field) const {
  const int top = lua_gettop(L_);
  push(L_);
  std::shared_ptr<LuaFunction> result;
  // The lookup uses lua_gettable, so a function inherited through __index is found too; dots in
  // the name are not split.
  if (IndexTop(L_, field) && lua_isfunction(L_, -1)) {
    // Takes the function off the stack and anchors it in the registry, so it survives the reset
    // below; the LuaFunction carries that reference.
    const int reference = luaL_ref(L_, LUA_REGISTRYINDEX);
    result = std::make_shared<LuaFunction>(reference, L_);
  }
  lua_settop(L_, top);
  return result;
}

std::shared_ptr<LuaFunction> LuaTable::rawgetFunction(std::string_view field) const {
  const int top = lua_gettop(L_);
  push(L_);
  lua_CFunction function = nullptr;
  if (lua_istable(L_, -1)) {
    lua_pushlstring(L_, field.data(), field.size());
    lua_rawget(L_, -2);
    // Answers C functions only; a function written in Lua gives null. What is kept is the plain
    // function pointer, so no registry reference is made.
    function = lua_iscfunction(L_, -1) ? lua_tocfunction(L_, -1) : nullptr;
  }
  lua_settop(L_, top);
  ObjectTranslator* translator = LuaScriptMgr::GetTranslator(L_);
  if (function == nullptr || translator == nullptr) {
    return nullptr;
  }
  return std::make_shared<LuaFunction>(function, translator->Interpreter());
}

void LuaTable::SetMetaTable(const LuaTable& meta) const {
  const int top = lua_gettop(L_);
  push(L_);
  meta.push(L_);
  // With both pushed, the metatable is on top and the target just below, which is the order
  // lua_setmetatable needs.
  if (lua_istable(L_, -2) && lua_istable(L_, -1)) {
    lua_setmetatable(L_, -2);
  }
  lua_settop(L_, top);
}

std::vector<std::pair<LuaValue, LuaValue>> LuaTable::GetTableDict() const {
  const int top = lua_gettop(L_);
  push(L_);
  std::vector<std::pair<LuaValue, LuaValue>> entries;
  if (lua_istable(L_, -1) && LuaScriptMgr::HasInstance() &&
      LuaScriptMgr::Instance().GetLuaState() != nullptr) {
    // Passes an absolute index, which stays right while the callee pushes keys and values; -1
    // would not.
    entries = LuaScriptMgr::Instance().GetLuaState()->GetTableDict(lua_gettop(L_));
  }
  lua_settop(L_, top);
  return entries;
}

LuaValues LuaTable::ToArray() const {
  const int top = lua_gettop(L_);
  push(L_);
  LuaValues values;
  if (lua_istable(L_, -1)) {
    for (int i = 1;; ++i) {
      lua_rawgeti(L_, -1, i);
      // The first nil ends the array: {1, 2, nil, 4} answers 1 and 2. The leftover nil goes with
      // the reset below.
      if (lua_isnil(L_, -1)) {
        break;
      }
      values.push_back(LuaScriptMgr::GetVarObject(L_, -1));
      lua_pop(L_, 1);
    }
  }
  lua_settop(L_, top);
  return values;
}

}  // namespace client
