// The scripts' effect classes: `CFxOne` (`Play`, `Stop`, `IsPlaying`) and `CFxFollowTarget`
// (`Apply`), in their class-id slots, and the GameUtil functions that request, scale, slow down,
// blunt and stop effects.
#pragma once

#include <span>

#include "scripting/ComponentWrap.h"
#include "scripting/HostClass.h"
#include "scripting/HostObject.h"
#include "scripting/LuaScriptMgr.h"

namespace client {

class CFxOne;
class CFxFollowTarget;

template <class T>
struct LuaClassOf;

#define CLIENT_FX_LUA_CLASS(Cls)              \
  template <>                                  \
  struct LuaClassOf<Cls> {                     \
    static const HostClass& Type();            \
    static HostObject Wrap(Cls* component);    \
  };
CLIENT_FX_LUA_CLASS(CFxOne)
CLIENT_FX_LUA_CLASS(CFxFollowTarget)
#undef CLIENT_FX_LUA_CLASS

class FxCacheWrap {
 public:
  // Registers the component types and adds the class bindings to those made when a state is bound.
  static void Install();
  // Binds the classes into `L` at once (the tests' states).
  static void Register(lua_State* L);
  // The GameUtil effect rows.
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
