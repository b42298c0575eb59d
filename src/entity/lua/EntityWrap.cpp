/*
 * Binds the motors, the animation unit and the stance and idle behaviours to Lua, so that a
 * script's method call ends in the matching C++ member function. A call passes through three
 * layers: a method table gives the script's name for the function, LuaGlue turns the Lua arguments
 * into C++ ones, and a small free function forwards them to the component. Install registers the
 * component types and queues Register, which hands each class and its table to LuaScriptMgr once a
 * Lua state is bound. Nothing here keeps state of its own; the tables are constants.
 */
#include "entity/EntityWrap.h"

#include <optional>
#include <string>

#include "entity/AnimationUnit.h"
#include "entity/CBallCurvMotor.h"
#include "entity/CMutantBezierMotor.h"
#include "entity/CParabolicMotor.h"
#include "entity/CTargetMotor.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/EntityTypes.h"
#include "entity/HorseStandBehaviour.h"
#include "entity/NpcStandBehaviour.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"

namespace client {

// The stringized class name is the lookup key, so the C++ name must equal the name the type is
// registered under. Each use supplies the bodies for one specialization that the header declares;
// a class added there needs a line here too, or its users fail to link.
#define CLIENT_ENTITY_LUA_CLASS_BODY(Cls)                                                          \
  const HostClass& LuaClassOf<Cls>::Type() { return BoundClasses::Get(#Cls); }                      \
  HostObject LuaClassOf<Cls>::Wrap(Cls* component) { return ComponentWrap::Wrap(component); }
CLIENT_ENTITY_LUA_CLASS_BODY(CMotor)
CLIENT_ENTITY_LUA_CLASS_BODY(CTargetMotor)
CLIENT_ENTITY_LUA_CLASS_BODY(CParabolicMotor)
CLIENT_ENTITY_LUA_CLASS_BODY(CMutantBezierMotor)
CLIENT_ENTITY_LUA_CLASS_BODY(CBallCurvMotor)
CLIENT_ENTITY_LUA_CLASS_BODY(AnimationUnit)
CLIENT_ENTITY_LUA_CLASS_BODY(CombatStateChangeBehaviour)
CLIENT_ENTITY_LUA_CLASS_BODY(HorseStandBehaviour)
CLIENT_ENTITY_LUA_CLASS_BODY(NpcStandBehaviour)
#undef CLIENT_ENTITY_LUA_CLASS_BODY

namespace {

// CMotor::Fly is overloaded, so its plain address names no single function; two differently named
// wrappers give the glue one address each. The callback is moved on because the wrapper has no
// further use for its own reference.
void FlyToPos(CMotor* self, glm::vec3 from, glm::vec3 destPos, float speed, float tolerance, LuaFunctionPtr cb) {
  self->Fly(from, destPos, speed, tolerance, std::move(cb));
}
void FlyToTarget(CMotor* self, glm::vec3 from, engine::SceneObject* destGo, float speed, float tolerance,
                 LuaFunctionPtr cb) {
  self->Fly(from, destGo, speed, tolerance, std::move(cb));
}
void ParabolicSetParams(CParabolicMotor* self, float fGravity, float curveHeight) {
  self->SetParams(fGravity, curveHeight);
}
// The prefixes keep the wrapper names unique. Overloading one SetParms on its `self` type would
// leave `&SetParms` ambiguous as a template argument.
void TargetSetParms(CTargetMotor* self, float fAcc, bool stopWhenArrived) { self->SetParms(fAcc, stopWhenArrived); }
void BezierSetParms(CMutantBezierMotor* self, float fAcc) { self->SetParms(fAcc); }
void BallSetParam(CBallCurvMotor* self, float h, float s) { self->SetParam(h, s); }
// Both objects have the same pointer type, so swapping `fromObj` and `bulletObj` here would still
// compile.
void BallCurvFly(CBallCurvMotor* self, glm::vec3 target, engine::SceneObject* fromObj, engine::SceneObject* bulletObj,
                 float angle) {
  self->BallCurvFly(target, fromObj, bulletObj, angle);
}

// The two candidates differ only in their second parameter, a position or a scene object; that
// argument alone tells them apart. Fly has no row in the curves' tables, as it belongs to their
// base class.
const LuaMethod kMotorMethods[] = {
    {"Fly", &LuaGlue::Overloads<&FlyToPos, &FlyToTarget>},
};
const LuaMethod kParabolicMethods[] = {
    {"SetParams", &LuaGlue::Method<&ParabolicSetParams>},
};
const LuaMethod kTargetMethods[] = {
    {"SetParms", &LuaGlue::Method<&TargetSetParms>},
};
// The quoted names are what scripts call, and they differ by class: SetParms here and for
// CTargetMotor, SetParams for the parabola, SetParam for CBallCurvMotor. For example,
// `SetParms(30)` on a Bezier motor goes through BezierSetParms and replaces the default
// acceleration of 20 with 30.
const LuaMethod kBezierMethods[] = {
    {"SetParms", &LuaGlue::Method<&BezierSetParms>},
};
const LuaMethod kBallCurvMethods[] = {
    {"SetParam", &LuaGlue::Method<&BallSetParam>},
    {"BallCurvFly", &LuaGlue::Method<&BallCurvFly>},
};

// An absent clone name selects the one-argument overload, while an empty string still counts as
// given and selects the two-argument one. The view points into this call's own string, so it is
// valid only until the call returns.
bool IsPlaying(AnimationUnit* self, std::string aniName, std::optional<std::string> cloneAniName) {
  return cloneAniName ? self->IsPlaying(aniName, std::string_view(*cloneAniName)) : self->IsPlaying(aniName);
}
bool IsRealPlaying(AnimationUnit* self, std::string aniName) { return self->IsRealPlaying(aniName); }
bool HasAnimation(AnimationUnit* self, std::string aniName) { return self->HasAnimation(aniName); }
void PlayAnimation(AnimationUnit* self, std::string aniname, float fade_time, bool is_queued, float life_time,
                   bool clampForever, float fixedSpeed) {
  self->PlayAnimation(aniname, fade_time, is_queued, life_time, clampForever, fixedSpeed);
}
void StopAnimation(AnimationUnit* self, std::string aniname, std::int32_t layer) { self->StopAnimation(aniname, layer); }
// Unlike in IsPlaying, an absent name and an empty one become the same here: both reach the unit
// as "".
void PlayHurtAnimation(AnimationUnit* self, bool additive, std::optional<std::string> hurt_ani) {
  self->PlayHurtAnimation(additive, hurt_ani.value_or(""));
}
void PlayDieAnimation(AnimationUnit* self, bool onlyLastFrame) { self->PlayDieAnimation(onlyLastFrame); }
void PlayPartialSkillAnimation(AnimationUnit* self, std::string aniname) { self->PlayPartialSkillAnimation(aniname); }
void StopPartialSkillAnimation(AnimationUnit* self, std::string aniname) { self->StopPartialSkillAnimation(aniname); }
float BluntCurSkillAnimation(AnimationUnit* self, float bluntTime, bool correctWhenEnd) {
  return self->BluntCurSkillAnimation(bluntTime, correctWhenEnd);
}
float GetAniLength(AnimationUnit* self, std::string aniName) { return self->GetAniLength(aniName); }
std::string GetCurAnimNameAtLayer(AnimationUnit* self, std::int32_t layer) { return self->GetCurAnimNameAtLayer(layer); }
float GetCurAnimTimeAtLayer(AnimationUnit* self, std::int32_t layer) { return self->GetCurAnimTimeAtLayer(layer); }
void PlayAssignedAniClip(AnimationUnit* self, std::string aniname, float time) {
  self->PlayAssignedAniClip(aniname, time);
}
void EnableAnimationComponent(AnimationUnit* self, bool act) { self->EnableAnimationComponent(act); }
void CloneAnimationState(AnimationUnit* self, std::string aniname) { self->CloneAnimationState(aniname); }

const LuaMethod kAnimationUnitMethods[] = {
    {"IsPlaying", &LuaGlue::Method<&IsPlaying>},
    {"IsRealPlaying", &LuaGlue::Method<&IsRealPlaying>},
    {"HasAnimation", &LuaGlue::Method<&HasAnimation>},
    {"PlayAnimation", &LuaGlue::Method<&PlayAnimation>},
    {"StopAnimation", &LuaGlue::Method<&StopAnimation>},
    {"PlayHurtAnimation", &LuaGlue::Method<&PlayHurtAnimation>},
    {"PlayDieAnimation", &LuaGlue::Method<&PlayDieAnimation>},
    {"PlayPartialSkillAnimation", &LuaGlue::Method<&PlayPartialSkillAnimation>},
    {"StopPartialSkillAnimation", &LuaGlue::Method<&StopPartialSkillAnimation>},
    {"BluntCurSkillAnimation", &LuaGlue::Method<&BluntCurSkillAnimation>},
    {"GetAniLength", &LuaGlue::Method<&GetAniLength>},
    {"GetCurAnimNameAtLayer", &LuaGlue::Method<&GetCurAnimNameAtLayer>},
    {"GetCurAnimTimeAtLayer", &LuaGlue::Method<&GetCurAnimTimeAtLayer>},
    {"PlayAssignedAniClip", &LuaGlue::Method<&PlayAssignedAniClip>},
    {"EnableAnimationComponent", &LuaGlue::Method<&EnableAnimationComponent>},
    {"CloneAnimationState", &LuaGlue::Method<&CloneAnimationState>},
};

// The two times are both floats, scale first and hang point second; a swap would compile and
// exchange the moments of the two steps.
void ChangeState(CombatStateChangeBehaviour* self, bool changeImmediatelly, bool is2Combat, float scaleChangeTime,
                 float hangPointChangeTime) {
  self->ChangeState(changeImmediatelly, is2Combat, scaleChangeTime, hangPointChangeTime);
}
void EnableWeaponStateSwtichable(CombatStateChangeBehaviour* self, bool enable) {
  self->EnableWeaponStateSwtichable(enable);
}
// Init takes the clip name as a view of this wrapper's local string, so whatever it keeps beyond
// the call has to be a copy. `host` is the rider and may be null.
void HorseInit(HorseStandBehaviour* self, std::int32_t minInterval, std::int32_t maxInterval, std::string standAnimName,
               engine::SceneObject* host) {
  self->Init(minInterval, maxInterval, standAnimName, host);
}
void HorseStartIdle(HorseStandBehaviour* self) { self->StartIdle(); }
void HorseStopIdle(HorseStandBehaviour* self) { self->StopIdle(); }
void HorseStartBorn(HorseStandBehaviour* self) { self->StartBorn(); }
void NpcInit(NpcStandBehaviour* self, std::string standAni) { self->Init(standAni); }
void NpcStartIdle(NpcStandBehaviour* self) { self->StartIdle(); }
void NpcStopIdle(NpcStandBehaviour* self) { self->StopIdle(); }
void NpcStartTalk(NpcStandBehaviour* self) { self->StartNpcTalk(); }

// The spelling of EnableWeaponStateSwtichable is part of the script interface; changing the quoted
// name breaks the scripts that call it.
const LuaMethod kCombatStateMethods[] = {
    {"ChangeState", &LuaGlue::Method<&ChangeState>},
    {"EnableWeaponStateSwtichable", &LuaGlue::Method<&EnableWeaponStateSwtichable>},
};
const LuaMethod kHorseStandMethods[] = {
    {"Init", &LuaGlue::Method<&HorseInit>},
    {"StartIdle", &LuaGlue::Method<&HorseStartIdle>},
    {"StopIdle", &LuaGlue::Method<&HorseStopIdle>},
    {"StartBorn", &LuaGlue::Method<&HorseStartBorn>},
};
const LuaMethod kNpcStandMethods[] = {
    {"Init", &LuaGlue::Method<&NpcInit>},
    {"StartIdle", &LuaGlue::Method<&NpcStartIdle>},
    {"StopIdle", &LuaGlue::Method<&NpcStopIdle>},
    {"StartNpcTalk", &LuaGlue::Method<&NpcStartTalk>},
};

// `type.base` links a class to its parent, which is how a curve offers Fly although only CMotor's
// table lists it. The methods span refers to arrays with static storage, so it stays valid after
// this returns.
void RegisterClass(lua_State* L, std::string_view name, std::span<const LuaMethod> methods) {
  const HostClass& type = BoundClasses::Get(name);
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, methods, {}, type.base);
}

}  // namespace

void EntityWrap::Register(lua_State* L) {
  RegisterClass(L, "CMotor", kMotorMethods);
  // CLinearMotor adds no methods of its own, yet it still needs registering to exist as a class
  // for scripts; the empty table leaves it with what it inherits.
  RegisterClass(L, "CLinearMotor", {});
  RegisterClass(L, "CParabolicMotor", kParabolicMethods);
  RegisterClass(L, "CTargetMotor", kTargetMethods);
  RegisterClass(L, "CMutantBezierMotor", kBezierMethods);
  RegisterClass(L, "CBallCurvMotor", kBallCurvMethods);
  RegisterClass(L, "AnimationUnit", kAnimationUnitMethods);
  RegisterClass(L, "CombatStateChangeBehaviour", kCombatStateMethods);
  RegisterClass(L, "NpcStandBehaviour", kNpcStandMethods);
  RegisterClass(L, "HorseStandBehaviour", kHorseStandMethods);
}

// The types are registered first because Register later looks them up by name. Register does not
// do this itself, so code that binds a state directly has to call EntityTypes::Register
// beforehand; repeating that call is harmless.
void EntityWrap::Install() {
  EntityTypes::Register();
  LuaScriptMgr::AddManualBinder(&EntityWrap::Register);
}

}  // namespace client
