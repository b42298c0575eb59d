// The scripts' object pool: `GameObjectPool` (class id 31) with `Regist`, `Get` and `Release`, added
// to an object by `AddComponent(31)`.
#pragma once

#include "nilo/LuaApi.h"
#include "scripting/HostClass.h"
#include "scripting/HostObject.h"

namespace client {

class GameObjectPool;

template <class T>
struct LuaClassOf;

template <>
struct LuaClassOf<GameObjectPool> {
  static const HostClass& Type();
  static HostObject Wrap(GameObjectPool* component);
};

class GameObjectPoolWrap {
 public:
  // Registers the component type and adds the class binding to those made when a state is bound.
  static void Install();
  // Binds the class into `L` at once (the tests' states).
  static void Register(lua_State* L);
};

}  // namespace client
