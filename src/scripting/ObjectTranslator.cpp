#include "scripting/ObjectTranslator.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/ShortString.h"
#include "nilo/BridgeUserdata.h"
#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/LuaStateHelpers.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"

namespace client {
namespace {

// A class's metatable key as the C string the registry lookups take. Keys are short names, so
// the first push of a class looks its metatable up without a copy on the heap.
using MetatableKey = engine::ShortString<127>;

// Classes without a binding of their own (engine types the bindings do not name) that the
// scripts may meet besides the bound ones.
constexpr std::size_t kUnboundClassRoom = 64;

// Compiled while "luanet" is the globals table: its free names resolve there.
const char* const kFallbackIndex = R"lua(
return function(obj, name)
  local meta = getmetatable(obj)
  local cache = rawget(meta, "cache")
  local cached = cache[name]
  if cached ~= nil then
    return cached
  end
  local value, flag = get_object_member(obj, name)
  if value == nil and type(flag) == "string" then
    error(flag, 2)
  end
  if flag == true then
    cache[name] = value
  end
  return value
end
)lua";

ObjectTranslator* TranslatorOf(lua_State* L) { return LuaScriptMgr::GetTranslator(L); }

// luanet.get_object_member(obj, key): the host has no member reflection, so an unbound object
// answers only the two errors of a member lookup.
int GetObjectMember(lua_State* L) {
  ObjectTranslator* translator = TranslatorOf(L);
  const HostObject object =
      translator != nullptr ? translator->GetRawNetObject(L, 1) : HostObject{};
  lua_pushnil(L);
  if (!object.IsAlive()) {
    lua_pushstring(L, "trying to index an invalid object reference");
    return 2;
  }
  lua_pushstring(L, "unknown member name ");
  lua_pushvalue(L, 2);
  lua_concat(L, 2);
  return 2;
}

int FallbackNewIndex(lua_State* L) {
  ObjectTranslator* translator = TranslatorOf(L);
  const HostObject object =
      translator != nullptr ? translator->GetRawNetObject(L, 1) : HostObject{};
  if (!object.IsAlive()) {
    return luaL_error(L, "trying to index and invalid object reference");
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    return luaL_error(L, "property names must be strings");
  }
  return luaL_error(L, "field or property '%s' does not exist", lua_tostring(L, 2));
}

// luanet.import_type(name): the class table of a bound class, by Lua path or qualified name.
int ImportType(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!LuaScriptMgr::PushClassTable(L, name)) {
    lua_pushnil(L);
  }
  return 1;
}

// luanet.load_assembly(name): the host loads no libraries; only its own fixed set of bound
// classes (the "client" root) exists.
int LoadAssembly(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (std::string_view(name) == "client") {
    lua_pushboolean(L, 1);
    return 1;
  }
  return luaL_error(L, "assembly not found: %s", name);
}

int Unsupported(lua_State* L) {
  const char* what = lua_tostring(L, lua_upvalueindex(1));
  return luaL_error(L, "%s is not available in this host", what);
}

int Enum(lua_State* L) {
  if (lua_type(L, 2) != LUA_TNUMBER && lua_type(L, 2) != LUA_TSTRING) {
    return luaL_error(L, "second argument must be a integer or a string");
  }
  return luaL_error(L, "not an enum");
}

int CType(lua_State* L) { return luaL_error(L, "not a class reference"); }

void SetFunction(lua_State* L, int table, const char* name, lua_CFunction function) {
  lua_pushcfunction(L, function);
  lua_setfield(L, table, name);
}

}  // namespace

namespace {
// Main thread only, as the states are; a slot goes null when its translator is destroyed.
std::vector<ObjectTranslator*>& TranslatorList() {
  static std::vector<ObjectTranslator*> list;
  return list;
}

std::unordered_map<std::string, std::string>& MutableClassPaths() {
  static std::unordered_map<std::string, std::string> paths;
  return paths;
}
}  // namespace

void ObjectTranslator::RegisterClassPath(std::string luaPath, std::string qualifiedName) {
  MutableClassPaths()[std::move(luaPath)] = std::move(qualifiedName);
}

const std::unordered_map<std::string, std::string>& ObjectTranslator::ClassPaths() {
  return MutableClassPaths();
}

ObjectTranslator::ObjectTranslator(LuaState& interpreter, lua_State* L) : interpreter_(interpreter) {
  typeMetas_.reserve(BoundClasses::All().size() + kUnboundClassRoom);
  const int top = lua_gettop(L);
  // The weak cache: index -> userdata, dropped once Lua holds the userdata nowhere else.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, "luaNet_objects");
  weakTableRef_ = luaL_ref(L, LUA_REGISTRYINDEX);

  if (luaL_loadstring(L, kFallbackIndex) == 0 && lua_pcall(L, 0, 1, 0) == 0) {
    lua_setfield(L, LUA_REGISTRYINDEX, "luaNet_indexfunction");
  } else {
    lua_pop(L, 1);
  }

  for (const char* name : {"luaNet_searchbase", "luaNet_class", "luaNet_function"}) {
    luaL_newmetatable(L, name);
    const int meta = lua_gettop(L);
    SetFunction(L, meta, "__gc", &ObjectTranslator::CollectFunction);
    SetFunction(L, meta, "__tostring", &ObjectTranslator::ToStringFunction);
    lua_pop(L, 1);
  }

  // The luanet functions: the current globals table is "luanet" while this runs.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  const int luanet = lua_gettop(L);
  SetFunction(L, luanet, "get_object_member", &GetObjectMember);
  SetFunction(L, luanet, "import_type", &ImportType);
  SetFunction(L, luanet, "load_assembly", &LoadAssembly);
  SetFunction(L, luanet, "enum", &Enum);
  SetFunction(L, luanet, "ctype", &CType);
  for (const char* name : {"make_object", "free_object", "get_method_bysig", "get_constructor_bysig"}) {
    lua_pushstring(L, name);
    lua_pushcclosure(L, &Unsupported, 1);
    lua_setfield(L, luanet, name);
  }
  lua_settop(L, top);
}

ObjectTranslator::~ObjectTranslator() {
  for (ObjectTranslator*& entry : TranslatorList()) {
    if (entry == this) {
      entry = nullptr;
    }
  }
}

void ObjectTranslator::PushTranslator(lua_State* L) {
  TranslatorList().push_back(this);
  lua_pushnumber(L, static_cast<lua_Number>(TranslatorList().size() - 1));
  lua_setglobal(L, "_translator");
}

ObjectTranslator* ObjectTranslator::FromState(lua_State* L) {
  if (L == nullptr) {
    return nullptr;
  }
  lua_getglobal(L, "_translator");
  const bool isNumber = lua_type(L, -1) == LUA_TNUMBER;
  const lua_Number number = isNumber ? lua_tonumber(L, -1) : -1;
  lua_pop(L, 1);
  const std::vector<ObjectTranslator*>& list = TranslatorList();
  if (!(number >= 0) || number >= static_cast<lua_Number>(list.size())) {
    return nullptr;
  }
  return list[static_cast<std::size_t>(number)];
}

int ObjectTranslator::AddObject(const HostObject& object) {
  const int index = nextObj_++;
  objects_[index] = object;
  objectsBackMap_.Insert(ObjectIndexMap::Entry{object.pointer, index, object.type, object.slot, object.generation});
  return index;
}

void ObjectTranslator::CollectObject(int index) {
  const auto found = objects_.find(index);
  if (found == objects_.end()) {
    return;
  }
  // A newer push of the same object may own the back entry by now.
  objectsBackMap_.Erase(found->second.pointer, index);
  objects_.erase(found);
  arrays_.erase(index);
}

void ObjectTranslator::PushArray(lua_State* L, const HostArrayPtr& array) {
  if (array == nullptr) {
    lua_pushnil(L);
    return;
  }
  PushObject(L, array->AsObject());
  const int index = LuaDLL::luanet_rawnetobj(L, -1);
  if (index >= 0) {
    arrays_.try_emplace(index, array);
  }
}

HostArrayPtr ObjectTranslator::GetArray(lua_State* L, int pos) const {
  const int index = LuaDLL::luanet_rawnetobj(L, pos);
  if (index < 0) {
    return nullptr;
  }
  const auto found = arrays_.find(index);
  return found != arrays_.end() ? found->second : nullptr;
}

bool ObjectTranslator::PushCached(lua_State* L, const HostObject& object) {
  const ObjectIndexMap::Entry* back = objectsBackMap_.Find(object.pointer);
  if (back == nullptr) {
    return false;
  }
  const int index = back->index;
  // The same address may hold a newer object: of another class, slot or generation.
  if (back->type == object.type && back->slot == object.slot && back->generation == object.generation) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, weakTableRef_);
    lua_rawgeti(L, -1, index);
    if (!lua_isnil(L, -1)) {
      lua_replace(L, -2);
      return true;
    }
    lua_pop(L, 2);
  }
  CollectObject(index);
  return false;
}

void ObjectTranslator::PushObject(lua_State* L, const HostObject& object) {
  if (!object.IsAlive()) {
    lua_pushnil(L);
    return;
  }
  if (!PushCached(L, object)) {
    PushNewObject(L, object, AddObject(object));
  }
}

void ObjectTranslator::PushMetaObject(lua_State* L, const HostObject& object, int metaRef) {
  if (!object.IsAlive()) {
    lua_pushnil(L);
    return;
  }
  if (!PushCached(L, object)) {
    LuaDLL::tolua_pushnewudata(L, metaRef, weakTableRef_, AddObject(object));
  }
}

bool ObjectTranslator::SetValueObject(lua_State* L, int pos, const HostObject& value) {
  const int index = LuaDLL::luanet_rawnetobj(L, pos);
  if (index < 0) {
    return false;
  }
  if (const auto found = objects_.find(index); found != objects_.end()) {
    if (found->second.pointer == value.pointer && found->second.type == value.type) {
      found->second = value;
      return true;
    }
    // The old object no longer has this userdata; the array behind it, if any, is let go.
    objectsBackMap_.Erase(found->second.pointer, index);
    arrays_.erase(index);
  }
  objects_[index] = value;
  // An object Lua already holds elsewhere keeps that userdata as its own.
  if (!value.IsNull() && objectsBackMap_.Find(value.pointer) == nullptr) {
    objectsBackMap_.Insert(ObjectIndexMap::Entry{value.pointer, index, value.type, value.slot, value.generation});
  }
  return true;
}

void ObjectTranslator::PushClassMetatable(lua_State* L, const HostClass& type) {
  const MetatableKey key(type.qualifiedName);
  luaL_getmetatable(L, key.c_str());
  if (!lua_isnil(L, -1)) {
    return;
  }
  lua_pop(L, 1);
  // A class without members of its own whose base is bound gets an empty class metatable on
  // that base, so the inherited members work.
  for (const HostClass* base = type.base; base != nullptr; base = base->base) {
    const MetatableKey baseKey(base->qualifiedName);
    luaL_getmetatable(L, baseKey.c_str());
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    luaL_newmetatable(L, key.c_str());
    lua_insert(L, -2);
    // Lua reads "__eq" from the object's own metatable only, so it is copied from the base.
    lua_pushstring(L, "__eq");
    lua_pushstring(L, "__eq");
    lua_rawget(L, -3);
    lua_rawset(L, -4);
    lua_setmetatable(L, -2);
    LuaDLL::tolua_setindex(L);
    LuaDLL::tolua_setnewindex(L);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, &ObjectTranslator::CollectFunction);
    lua_rawset(L, -3);
    lua_pushstring(L, "__tostring");
    lua_pushcfunction(L, &ObjectTranslator::ToStringFunction);
    lua_rawset(L, -3);
    lua_pushlightuserdata(L, LuaDLL::luanet_gettag());
    lua_pushinteger(L, 1);
    lua_rawset(L, -3);
    return;
  }
  if (warnedTypes_.insert(&type).second) {
    engine::Log::Warning("Create not wrap brig type:" + std::string(type.luaName));
  }
  luaL_newmetatable(L, key.c_str());
  const int meta = lua_gettop(L);
  lua_newtable(L);
  lua_setfield(L, meta, "cache");
  lua_pushlightuserdata(L, LuaDLL::luanet_gettag());
  lua_pushinteger(L, 1);
  lua_rawset(L, meta);
  lua_getfield(L, LUA_REGISTRYINDEX, "luaNet_indexfunction");
  lua_setfield(L, meta, "__index");
  SetFunction(L, meta, "__gc", &ObjectTranslator::CollectFunction);
  SetFunction(L, meta, "__tostring", &ObjectTranslator::ToStringFunction);
  SetFunction(L, meta, "__newindex", &FallbackNewIndex);
}

void ObjectTranslator::PushNewObject(lua_State* L, const HostObject& object, int index) {
  const auto byClass = [](const std::pair<const HostClass*, int>& entry, const HostClass* type) {
    return std::less<const HostClass*>{}(entry.first, type);
  };
  auto found = std::lower_bound(typeMetas_.begin(), typeMetas_.end(), object.type, byClass);
  if (found == typeMetas_.end() || found->first != object.type) {
    PushClassMetatable(L, *object.type);
    found = typeMetas_.insert(found, {object.type, luaL_ref(L, LUA_REGISTRYINDEX)});
  }
  LuaDLL::tolua_pushnewudata(L, found->second, weakTableRef_, index);
}

HostObject ObjectTranslator::GetRawNetObject(lua_State* L, int pos) const {
  const int index = LuaDLL::luanet_rawnetobj(L, pos);
  if (index < 0) {
    return HostObject{};
  }
  const auto found = objects_.find(index);
  return found != objects_.end() ? found->second : HostObject{};
}

void ObjectTranslator::Destroy() {
  lua_State* L = interpreter_.L();
  if (L != nullptr) {
    for (const auto& [type, reference] : typeMetas_) {
      luaL_unref(L, LUA_REGISTRYINDEX, reference);
    }
  }
  typeMetas_.clear();
  objects_.clear();
  arrays_.clear();
  objectsBackMap_.Clear();
}

int ObjectTranslator::ToStringFunction(lua_State* L) {
  ObjectTranslator* translator = LuaScriptMgr::GetTranslator(L);
  const HostObject object =
      translator != nullptr ? translator->GetRawNetObject(L, 1) : HostObject{};
  if (object.type == nullptr) {
    lua_pushstring(L, "<invalid object>");
  } else {
    const std::string text = std::string(object.type->luaName) + (object.IsAlive() ? "" : " (null)");
    lua_pushlstring(L, text.data(), text.size());
  }
  return 1;
}


int ObjectTranslator::CollectFunction(lua_State* L) {
  ObjectTranslator* translator = TranslatorOf(L);
  const int index = LuaDLL::luanet_rawnetobj(L, 1);
  if (translator != nullptr && index >= 0) {
    translator->CollectObject(index);
  }
  return 0;
}

}  // namespace client
