// The binding of LuaScriptMgr: class tables, their metatables and the order the binders run in.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/BridgeUserdata.h"
#include "nilo/LuaStateHelpers.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/ComponentWrap.h"
#include "scripting/EngineAnimationWrap.h"
#include "scripting/EngineServicesWrap.h"
#include "scripting/HostObject.h"
#include "scripting/ObjectTranslator.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/UiClassesWrap.h"
#include "scripting/WrapClassID.h"

namespace client {
namespace {

// Holds what is queued for Bind. Each list runs in the order it was filled: the manual ones first,
// then the routine made by gameUtil, then the automatic ones.
struct Binders {
  std::vector<LuaScriptMgr::Binder> manual;
  std::vector<LuaScriptMgr::Binder> automatic;
  std::function<BindRoutine(lua_State*)> gameUtil;
};

Binders& AllBinders() {
  // The list is built on the first call, so a binder can be added from a static initialiser in
  // another source file whatever the initialisation order is.
  static Binders binders;
  return binders;
}

HostArrayPtr ArrayArgument(lua_State* L) {
  ObjectTranslator* translator = LuaScriptMgr::GetTranslator(L);
  return translator != nullptr && lua_type(L, 1) == LUA_TUSERDATA ? translator->GetArray(L, 1) : nullptr;
}

// The index of a number key counted from 0, or -1 when it falls outside the array. The texts are
// pushed onto the Lua stack before raising, so the array's share is released first.
long long ArrayIndex(lua_State* L, const HostArray& array, int keyPos) {
  // The key is cut toward zero: with a length of 3, 2.9 reads slot 2, -0.5 reads slot 0, and 3
  // gives -1. The test is written as !(whole >= 0) so that NaN, for which every comparison is
  // false, is refused as well.
  const double key = lua_tonumber(L, keyPos);
  const double whole = std::trunc(key);
  if (!(whole >= 0) || whole >= static_cast<double>(array.Length())) {
    return -1;
  }
  return static_cast<long long>(whole);
}

void PushOutOfBounds(lua_State* L, int keyPos, std::size_t length) {
  const double whole = std::trunc(lua_tonumber(L, keyPos));
  char text[96];
  // The key comes first and the length second, so key 5 on an array of 3 ends in "5 3". The text
  // is formatted here because lua_pushfstring does not know %.0f or %zu.
  std::snprintf(text, sizeof text, "array index out of bounds: %.0f %zu", std::isnan(whole) ? 0.0 : whole, length);
  lua_pushstring(L, text);
}

// `__index` of the array userdata: arr[i] from 0, arr.Length; any other key answers itself.
int IndexArray(lua_State* L) {
  // The error is noted in a flag and raised after the inner block, because lua_error may leave by
  // a long jump that skips destructors. The array share and the element value must be gone by
  // then.
  bool raise = false;
  {
    const HostArrayPtr array = ArrayArgument(L);
    if (array == nullptr) {
      lua_pushstring(L, "trying to index an invalid Array reference");
      raise = true;
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
      const long long index = ArrayIndex(L, *array, 2);
      if (index < 0) {
        PushOutOfBounds(L, 2, array->Length());
        raise = true;
      } else {
        const LuaValue value = array->Get(static_cast<std::size_t>(index));
        const HostObject* object = std::get_if<HostObject>(&value);
        // An empty slot and a destroyed object raise an error instead of answering nil, so a
        // script cannot read a null element as an ordinary value.
        if (IsNil(value) || (object != nullptr && !object->IsAlive())) {
          lua_pushfstring(L, "array index %d is null", static_cast<int>(index));
          raise = true;
        } else {
          LuaScriptMgr::PushVarObject(L, value);
        }
      }
    } else if (lua_type(L, 2) == LUA_TSTRING && std::string_view(lua_tostring(L, 2)) == "Length") {
      lua_pushnumber(L, static_cast<double>(array->Length()));
    } else {
      lua_pushvalue(L, 2);
    }
  }
  return raise ? lua_error(L) : 1;
}

// `__newindex`: the value must fit the element type; it is stored converted, counted from 0.
int NewIndexArray(lua_State* L) {
  // Works with the same flag and inner block as IndexArray. The value is checked before the index,
  // so a call that is wrong in both reports the type.
  bool raise = false;
  {
    const HostArrayPtr array = ArrayArgument(L);
    if (array == nullptr) {
      lua_pushstring(L, "trying to index and invalid object reference");
      raise = true;
    } else if (!LuaScriptMgr::CheckType(L, array->ElementType(), 3)) {
      lua_pushstring(L, "trying to set object type is not correct");
      // ArrayIndex is asked only about a real number, since a key of another type has its own
      // message below.
      raise = true;
    } else if (lua_type(L, 2) != LUA_TNUMBER || ArrayIndex(L, *array, 2) < 0) {
      if (lua_type(L, 2) == LUA_TNUMBER) {
        PushOutOfBounds(L, 2, array->Length());
      } else {
        lua_pushstring(L, "array index must be a number");
      }
      raise = true;
    } else {
      const auto index = static_cast<std::size_t>(ArrayIndex(L, *array, 2));
      // CheckType lets nil through for each element type, so the scalar cases test for it first
      // and store an empty value. Without that test lua_tostring would hand a null pointer to
      // std::string.
      LuaValue value;
      switch (array->ElementType().kind) {
        case LuaKind::Number:
          value = lua_isnil(L, 3) ? LuaValue{} : LuaValue{lua_tonumber(L, 3)};
          break;
        case LuaKind::Bool:
          value = lua_isnil(L, 3) ? LuaValue{} : LuaValue{lua_toboolean(L, 3) != 0};
          break;
        case LuaKind::String:
          value = lua_isnil(L, 3) ? LuaValue{} : LuaValue{std::string(lua_tostring(L, 3))};
          break;
        case LuaKind::Class: {
          const HostObject object = LuaScriptMgr::GetLuaObject(L, 3);
          value = object.IsNull() ? LuaValue{} : LuaValue{object};
          break;
        }
        default:
          value = LuaScriptMgr::GetVarObject(L, 3);
          break;
      }
      array->Set(index, std::move(value));
    }
  }
  return raise ? lua_error(L) : 0;
}

void GetOrCreateMetatable(lua_State* L, std::string_view qualifiedName) {
  const std::string key(qualifiedName);
  // Leaves exactly one value on the stack, the metatable. A table that a derived class already
  // made for its base is found and filled here, not replaced, so links to it stay valid.
  luaL_getmetatable(L, key.c_str());
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    luaL_newmetatable(L, key.c_str());
  }
}

// `__eq` of every instance class: two engine objects are equal when they are the same live
// object; a destroyed object and a value that is no host object both count as null.
int EqualObjects(lua_State* L) {
  // Compares the host pointers, not the userdata, so two userdata for one object are equal. Two
  // destroyed objects also compare equal, as both sides become nullptr.
  const HostObject a = LuaScriptMgr::GetLuaObject(L, 1);
  const HostObject b = LuaScriptMgr::GetLuaObject(L, 2);
  lua_pushboolean(L, (a.IsAlive() ? a.pointer : nullptr) == (b.IsAlive() ? b.pointer : nullptr));
  return 1;
}

// Base types whose metatable was made before their own registration filled it.
std::set<std::string>& CheckBaseType() {
  // RegisterLib adds a base here when it has to create its metatable early and removes it when
  // that type registers itself. The last step of Bind clears the set.
  static std::set<std::string> types;
  return types;
}

}  // namespace

// Bind walks this list with a range loop, so a binder must not add to the list it is being run
// from: growth would invalidate the loop's iterators.
void LuaScriptMgr::AddManualBinder(Binder binder) { AllBinders().manual.push_back(std::move(binder)); }
void LuaScriptMgr::AddAutoBinder(Binder binder) { AllBinders().automatic.push_back(std::move(binder)); }
void LuaScriptMgr::SetGameUtilRegistration(std::function<BindRoutine(lua_State*)> registration) {
  AllBinders().gameUtil = std::move(registration);
}

// Drops the GameUtil registration together with both lists. A routine already obtained from it
// lives in Bind's own state and is not touched.
void LuaScriptMgr::ClearBinders() { AllBinders() = Binders{}; }

// Returns a routine that does one step per call and answers true while there is more to do. If
// GameUtil yields twice, five calls answer true (array, base classes, two yields, generated
// binders) and the sixth takes the metatable references and answers false. The manager must
// outlive the routine, which holds a plain this.
BindRoutine LuaScriptMgr::Bind() {
  struct State {
    int step = 0;
    BindRoutine gameUtil;
  };
  // Progress sits in shared state, so a copy of the lambda goes on from the same step and does not
  // start again.
  auto state = std::make_shared<State>();
  return BindRoutine([this, state]() -> bool {
    // The Lua state is fetched anew at each step, because frames may pass in between; if it is
    // gone, the binding ends there.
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
        EngineAnimationWrap::Register(L);
        UiClassesWrap::Register(L);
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
        // These lookups wait until the binders have run, because a metatable exists only once
        // something registered its type. A type nobody registered gives -1.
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
  // The routine is a local of the coroutine, so it survives each suspension. One step runs per
  // frame, which spreads the work of binding over several frames.
  BindRoutine bind = Bind();
  while (bind.MoveNext()) {
    co_await engine::NextFrame{};
  }
}

void LuaScriptMgr::BindArray(lua_State* L) {
  // The metatable is kept twice: in the registry under its name and, through luaL_ref, under an
  // integer that can be fetched without a string lookup.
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
  // Clears the whole stack and not just what was pushed here, so a caller must keep nothing on it.
  // Both RegisterLib forms and RegisterEnum do the same.
  lua_settop(L, 0);
}

// Walks a dotted path and leaves its last table as the one new value on the stack. Parts that
// exist are reused, so classes registered under the same prefix share their parent table.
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
        // Storing a table pops it, so a second copy is pushed first to remain as the parent for
        // the next part.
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
        // The stack holds parent, new table, key, new table, which puts the parent at -4.
        lua_rawset(L, -4);
      }
    }
    if (dot == std::string_view::npos) {
      break;
    }
    start = dot + 1;
  }
  if (lua_gettop(L) > top + 1) {
    // For a path of three parts the stack has grown by three tables. The last one is moved into
    // the first one's slot and the rest are dropped.
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
  }
}

void LuaScriptMgr::RegisterLib(lua_State* L, std::string_view libName, std::span<const LuaMethod> regs) {
  // This form makes a plain function table: the rows go straight into it and it gets no metatable.
  CreateTable(L, libName);
  for (const LuaMethod& row : regs) {
    lua_pushstring(L, row.name);
    lua_pushcfunction(L, row.func);
    NameBoundFunction(L, -1, libName, row.name);
    lua_rawset(L, -3);
  }
  lua_settop(L, 0);
}

void LuaScriptMgr::RegisterLib(lua_State* L, std::string_view libName, const HostClass& type,
                               std::span<const LuaMethod> regs, std::span<const LuaField> fields,
                               const HostClass* baseType) {
  // Methods and fields go into the type's metatable, not into the class table, which merely gets
  // that metatable set on it at the end.
  CreateTable(L, libName);
  const int classTable = lua_gettop(L);
  GetOrCreateMetatable(L, type.qualifiedName);
  const int meta = lua_gettop(L);
  if (baseType != nullptr) {
    const std::string baseKey(baseType->qualifiedName);
    luaL_getmetatable(L, baseKey.c_str());
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      // The base has not been registered yet, so an empty metatable stands in for it. Its own
      // registration later fills this same table, and this class then sees the base's methods
      // without being linked again.
      luaL_newmetatable(L, baseKey.c_str());
      CheckBaseType().insert(baseKey);
    } else {
      CheckBaseType().erase(baseKey);
    }
    // Inheritance is a chain of metatables: the base's metatable becomes the metatable of this
    // one.
    lua_setmetatable(L, meta);
  }
  LuaDLL::tolua_setindex(L);
  LuaDLL::tolua_setnewindex(L);
  lua_pushstring(L, "__call");
  // If the registry has no such entry, this pushes nil and the rawset leaves __call unset. The
  // entry therefore has to exist before classes are registered.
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
  // These rows are written after the metamethods above, so a row named __eq or __tostring replaces
  // the general one.
  for (const LuaMethod& row : regs) {
    lua_pushstring(L, row.name);
    lua_pushcfunction(L, row.func);
    NameBoundFunction(L, -1, type.luaName, row.name);
    lua_rawset(L, meta);
  }
  for (const LuaField& row : fields) {
    lua_pushstring(L, row.name);
    // A field is stored as a small table, getter in slot 1 and setter in slot 2, which sets it
    // apart from a method, stored as a bare function. A read-only field has an empty slot 2.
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
  // The last row goes into the enumeration's own table and the ones before it into the metatable.
  // With three rows, the first two land in the metatable; a single row lands in the table.
  for (std::size_t i = 0; i < regs.size(); ++i) {
    lua_pushstring(L, regs[i].name);
    lua_pushcfunction(L, regs[i].func);
    lua_rawset(L, i + 1 < regs.size() ? meta : table);
  }
  lua_pushvalue(L, meta);
  lua_setmetatable(L, table);
  lua_settop(L, 0);
  // luanet.import_type finds an enumeration as it finds a class.
  ObjectTranslator::RegisterClassPath(std::string(libName), std::string(qualifiedName));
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
  // Each call makes a new registry reference that the caller owns, so the result is meant to be
  // kept, not asked for repeatedly.
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

bool LuaScriptMgr::PushClassTable(lua_State* L, std::string_view name) {
  // Accepts either the Lua path or the qualified name. A path match wins; otherwise the entries
  // are searched one by one and the first with that qualified name is taken.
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
    // Puts the stack back to its earlier height whatever the failed lookup left on it, so false
    // means that nothing was pushed.
    lua_settop(L, top);
    return false;
  }
  return true;
}

}  // namespace client
