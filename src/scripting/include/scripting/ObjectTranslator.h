// Keeps the host objects Lua holds: one small index per object inside its userdata, the map back
// from object to index, and the weak cache of userdata so that one object is one Lua value while
// Lua holds it. Objects of classes without a binding get a fallback metatable that names them.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "scripting/HostArray.h"
#include "scripting/HostObject.h"
#include "scripting/ObjectIndexMap.h"

struct lua_State;

namespace client {

class LuaState;

class ObjectTranslator {
 public:
  ObjectTranslator(LuaState& interpreter, lua_State* L);
  ~ObjectTranslator();
  ObjectTranslator(const ObjectTranslator&) = delete;
  ObjectTranslator& operator=(const ObjectTranslator&) = delete;

  // Adds the translator to the process-wide list and sets the state's global "_translator" to
  // its number there; once, when the state is built.
  void PushTranslator(lua_State* L);
  // The translator whose number the state's "_translator" global holds; null when the global is
  // missing or its translator is gone. Any thread of the state finds the same translator.
  static ObjectTranslator* FromState(lua_State* L);

  // nil for a null or destroyed object; the cached userdata while Lua still holds it.
  void PushObject(lua_State* L, const HostObject& object);
  // As PushObject, with the metatable of a registry reference in place of the class's own.
  void PushMetaObject(lua_State* L, const HostObject& object, int metaRef);
  // Makes the bridge userdata at pos stand for `value`; false when pos holds none.
  bool SetValueObject(lua_State* L, int pos, const HostObject& value);
  // An array userdata (nil for null); the translator shares the array's ownership until Lua
  // collects the userdata.
  void PushArray(lua_State* L, const HostArrayPtr& array);
  // The array of the array userdata at pos; null for any other value.
  HostArrayPtr GetArray(lua_State* L, int pos) const;
  // The object of the bridge userdata at pos; a null object for any other value.
  HostObject GetRawNetObject(lua_State* L, int pos) const;
  // Called by the "__gc" of every bridge userdata.
  void CollectObject(int index);

  // Frees the metatable references; at the close of the state.
  void Destroy();
  std::size_t ObjectCount() const { return objects_.size(); }
  int WeakTableRef() const { return weakTableRef_; }
  LuaState& Interpreter() const { return interpreter_; }

  // The fixed registry of bound classes that luanet.import_type resolves against.
  static void RegisterClassPath(std::string luaPath, std::string qualifiedName);
  static const std::unordered_map<std::string, std::string>& ClassPaths();

  // The C function behind every bridge userdata's "__gc".
  static int CollectFunction(lua_State* L);
  // "<class>" for a live object, "<class> (null)" for a destroyed one.
  static int ToStringFunction(lua_State* L);

 private:
  int AddObject(const HostObject& object);
  // Pushes the userdata Lua still holds for the object and answers true; otherwise drops the
  // object's stale index and answers false with nothing pushed.
  bool PushCached(lua_State* L, const HostObject& object);
  void PushNewObject(lua_State* L, const HostObject& object, int index);
  void PushClassMetatable(lua_State* L, const HostClass& type);

  LuaState& interpreter_;
  // The index maps take and give back one node per push and collection; the pool keeps the freed
  // nodes for the next pushes, so a steady frame that pushes and lets go of objects asks for none.
  // Declared before the maps, which give their nodes back to it when they go.
  std::pmr::unsynchronized_pool_resource nodePool_;
  std::pmr::unordered_map<int, HostObject> objects_{&nodePool_};
  // A new object at a freed address has another generation or class than the entry.
  ObjectIndexMap objectsBackMap_;
  std::pmr::unordered_map<int, HostArrayPtr> arrays_{&nodePool_};
  std::unordered_set<const HostClass*> warnedTypes_;
  // Each class's metatable reference, ordered by class. Room for every bound class and some
  // more is made with the translator, so the first object of a class pushed in a frame adds its
  // entry without the heap.
  std::vector<std::pair<const HostClass*, int>> typeMetas_;
  // From 1: the weak cache keeps its userdata in its array part, the cheapest lookups Lua has.
  int nextObj_ = 1;
  int weakTableRef_ = -1;
};

}  // namespace client
