// The scripts' classes of the entity layer: the motors (`CMotor.Fly` and each curve's settings)
// and `EntityComponent.AnimationUnit`, with the stance and idle behaviours
// (`CombatStateChangeBehaviour`, `HorseStandBehaviour`, `NpcStandBehaviour`), in their class-id slots, so that
// `go:AddComponent(25):Fly(from, to, speed, tolerance, cb)` reaches the host.
#pragma once

#include "scripting/ComponentWrap.h"
#include "scripting/HostClass.h"
#include "scripting/HostObject.h"

namespace client {

class AnimationUnit;
class CMotor;
class CLinearMotor;
class CTargetMotor;
class CParabolicMotor;
class CMutantBezierMotor;
class CBallCurvMotor;
class CombatStateChangeBehaviour;
class HorseStandBehaviour;
class NpcStandBehaviour;

template <class T>
struct LuaClassOf;

// Components cross with the descriptor of their own registered type.
#define CLIENT_ENTITY_LUA_CLASS(Cls)          \
  template <>                                  \
  struct LuaClassOf<Cls> {                     \
    static const HostClass& Type();            \
    static HostObject Wrap(Cls* component);    \
  };
CLIENT_ENTITY_LUA_CLASS(CMotor)
CLIENT_ENTITY_LUA_CLASS(CTargetMotor)
CLIENT_ENTITY_LUA_CLASS(CParabolicMotor)
CLIENT_ENTITY_LUA_CLASS(CMutantBezierMotor)
CLIENT_ENTITY_LUA_CLASS(CBallCurvMotor)
CLIENT_ENTITY_LUA_CLASS(AnimationUnit)
CLIENT_ENTITY_LUA_CLASS(CombatStateChangeBehaviour)
CLIENT_ENTITY_LUA_CLASS(HorseStandBehaviour)
CLIENT_ENTITY_LUA_CLASS(NpcStandBehaviour)
#undef CLIENT_ENTITY_LUA_CLASS

class EntityWrap {
 public:
  // Registers the component types and adds the class bindings to those made when a state is bound.
  static void Install();
  // Binds the classes into `L` at once (the tests' states).
  static void Register(lua_State* L);
};

}  // namespace client
