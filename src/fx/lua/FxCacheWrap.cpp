/*
 * Opens effects to Lua in two ways. Register makes the classes CFxOne and CFxFollowTarget usable
 * as script objects, while Rows hands out effect functions for the GameUtil module, which reach
 * the shared CFxCacheMan through Fx(). A request function takes a slot from the manager, sets it
 * up and pushes the slot's scene object, in several cases with an id. Scripts hand that object to
 * later calls such as StopGfx, where SlotOf finds the CFxOne on it again. Install passes Register
 * on to LuaScriptMgr as a binder.
 */
#include "fx/FxCacheWrap.h"

#include <algorithm>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/render/Projector.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxFollowTarget.h"
#include "fx/CFxOne.h"
#include "fx/FxComponents.h"
#include "fx/PYR3_CurveScripts.h"
#include "luadll/LuaDLL.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "world/CMapUtil.h"

namespace client {

// Defines the two members of LuaClassOf for one component class. #Cls turns the class name into
// the string looked up in BoundClasses, so the C++ name and the bound name have to be the same.
// There is no template <> in front because these are members of a class that is already explicitly
// specialized.
#define CLIENT_FX_LUA_CLASS_BODY(Cls)                                                          \
  const HostClass& LuaClassOf<Cls>::Type() { return BoundClasses::Get(#Cls); }                  \
  HostObject LuaClassOf<Cls>::Wrap(Cls* component) { return ComponentWrap::Wrap(component); }
// These stand outside the unnamed namespace below, since they define members of a template
// declared elsewhere.
CLIENT_FX_LUA_CLASS_BODY(CFxOne)
CLIENT_FX_LUA_CLASS_BODY(CFxFollowTarget)
#undef CLIENT_FX_LUA_CLASS_BODY

namespace {

// ---- Classes ----

void Play(CFxOne* self, float duration) { self->Play(duration); }
// Like its neighbours, a free function with the object as its first parameter, which is the form
// the LuaGlue templates in the tables below are given.
void Stop(CFxOne* self) { self->Stop(); }
bool IsPlaying(CFxOne* self) { return self->IsPlaying(); }
// The target goes through as it came, null included; the follow component decides what that means.
void Apply(CFxFollowTarget* self, bool show, engine::SceneObject* target, float distance, float targetId) {
  self->Apply(show, target, distance, targetId);
}

// The strings are the names scripts use, so renaming one breaks the scripts that call it.
const LuaMethod kFxOneMethods[] = {
    {"Play", &LuaGlue::Method<&Play>},
    {"Stop", &LuaGlue::Method<&Stop>},
};
// The null in the setter's place leaves IsPlaying without a setter.
const LuaField kFxOneFields[] = {
    {"IsPlaying", &LuaGlue::Getter<"IsPlaying", &IsPlaying>, nullptr},
};
const LuaMethod kFollowMethods[] = {
    {"Apply", &LuaGlue::Method<&Apply>},
};

// Takes the Lua path and the base class from the HostClass found under `name`, so a class is bound
// under the name BoundClasses knows it by. `fields` may be left out, as it is for CFxFollowTarget.
void RegisterClass(lua_State* L, std::string_view name, std::span<const LuaMethod> methods,
                   std::span<const LuaField> fields = {}) {
  const HostClass& type = BoundClasses::Get(name);
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, methods, fields, type.base);
}

// ---- GameUtil ----

CFxCacheMan& Fx() { return *CFxCacheMan::Instance(); }

// Gives 0 when no engine is current, so callers need no check of their own.
float GameTime() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0f;
}

// Pushes two values on either path, object or nil and then the id, to match the result count of 2
// in the descriptors that use it. Leaving one out would shift what the script receives.
void PushSlot(lua_State* L, CFxOne* slot, int id) {
  if (slot == nullptr) {
    LuaDLL::lua_pushnil(L);
  } else {
    LuaStack<engine::SceneObject*>::Push(L, &slot->GetSceneObject());
  }
  LuaDLL::lua_pushinteger(L, id);
}

// The answer to a request turned down before or without a slot: nil and id 0.
void PushRefused(lua_State* L) { PushSlot(L, nullptr, 0); }

// The argument check of a function whose parameter error has a text of its own.
bool Fits(lua_State* L, const ModuleFunction& shape) { return ModuleBinder::ChooseOverload(L, shape) >= 0; }

// Accepts null and gives null both for a missing object and for one without a CFxOne, so a single
// test at the caller covers both.
CFxOne* SlotOf(engine::SceneObject* object) { return object != nullptr ? object->GetComponent<CFxOne>() : nullptr; }

// Checks its own arguments, because its descriptor takes "*", and pushes the refused pair after
// each error. lua_type is strict here as well: a number is refused as the effect name, although
// Lua could convert it to a string.
void RequestFx(lua_State* L, const ModuleCall& call) {
  if (LuaDLL::lua_type(L, 1) != LUA_TSTRING) {
    NiloDebuger::LogError("RequestFx: param 1 must be string");
    PushRefused(L);
    return;
  }
  // Strict: a number is not a boolean here.
  if (LuaDLL::lua_type(L, 2) != LUA_TBOOLEAN) {
    NiloDebuger::LogError("RequestFx: param 2 must be boolean");
    PushRefused(L);
    return;
  }
  const int priority = call.Count() >= 3 ? call.Int(3) : 50;
  int id = 0;
  CFxOne* slot = Fx().RequestFxOne(call.String(1), priority, id);
  // Written for true and false alike, so a recycled slot does not keep the setting of its previous
  // use.
  if (slot != nullptr) slot->IsFixRot = LuaDLL::lua_toboolean(L, 2) != 0;
  PushSlot(L, slot, id);
}

void PreloadFxAsset(lua_State* L, const ModuleCall& call) {
  if (LuaDLL::lua_type(L, 1) != LUA_TSTRING) {
    NiloDebuger::LogError("PreLoadHostFx: param 1 must be string");
    return;
  }
  Fx().PreloadFxAsset(call.String(1));
}

void ClearFxManCache(lua_State*, const ModuleCall&) { Fx().ClearCaches(); }
void FxCacheManCleanup(lua_State*, const ModuleCall&) { Fx().Cleanup(); }

// A descriptor without a handler, used just as the pattern for Fits and absent from kRows. The
// letters line up with the reads that follow: "o" with Object(1), "n" with Float(2).
constexpr ModuleFunction kScaleShape{"ResetGameObject", {"on"}, "", 0, nullptr};
void SetFxScale(lua_State* L, const ModuleCall& call) {
  if (!Fits(L, kScaleShape)) {
    NiloDebuger::LogError("invalid arguments to method: GameUtilWrap.ResetGameObject");
    return;
  }
  if (CFxOne* slot = SlotOf(call.Object(1))) slot->SetScale(call.Float(2));
}

constexpr ModuleFunction kMineShape{"SetMineFxScale", {"on"}, "", 0, nullptr};
// Works on the object itself and on components found by GetComponentsInChildren, so it needs no
// CFxOne, unlike SetFxScale. The local scale is replaced by `s` on all three axes, whatever it was
// before.
void SetMineObjectScale(lua_State* L, const ModuleCall& call) {
  if (!Fits(L, kMineShape)) {
    NiloDebuger::LogError("invalid arguments to method: GameUtilWrap.SetMineFxScale");
    return;
  }
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) return;
  const float s = call.Float(2);
  object->GetTransform().SetLocalScale({s, s, s});
  for (engine::Projector* projector : object->GetComponentsInChildren<engine::Projector>()) {
    projector->SetOrthographicSize(projector->OrthographicSize() * s);
  }
  // Restarted, so that each curve runs again with the new factor.
  for (PYR3_ScaleCurves* curve : object->GetComponentsInChildren<PYR3_ScaleCurves>()) {
    curve->SetScaleFactor(s);
    curve->SetActive(true);
  }
}

constexpr ModuleFunction kBluntShape{"BluntAttachedFxs", {"onn"}, "", 0, nullptr};
// Reaches each CFxOne found through GetComponentsInChildren, so one call on a carrier covers the
// effects attached to it.
void BluntAttachedFxs(lua_State* L, const ModuleCall& call) {
  if (!Fits(L, kBluntShape)) {
    NiloDebuger::LogError("invalid arguments to method: GameUtilWrap.BluntAttachedFxs");
    return;
  }
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) return;
  const float bluntTime = call.Float(2);
  const float fixSpeed = call.Float(3);
  for (CFxOne* slot : object->GetComponentsInChildren<CFxOne>()) slot->Blunt(bluntTime, fixSpeed);
}

// Pushes one value, without an id, so StopGfx cannot be given an id from this call. Leaving out
// the second argument means isSingleton is true.
void RequestUncachedFx(lua_State* L, const ModuleCall& call) {
  const bool isSingleton = call.Count() >= 2 ? call.Bool(2) : true;
  CFxOne* slot = Fx().RequestUncachedFx(call.String(1), isSingleton);
  if (slot == nullptr) {
    LuaDLL::lua_pushnil(L);
  } else {
    LuaStack<engine::SceneObject*>::Push(L, &slot->GetSceneObject());
  }
}

void RequestArcFx(lua_State* L, const ModuleCall& call) {
  if (LuaDLL::lua_type(L, 1) != LUA_TSTRING) {
    NiloDebuger::LogError("GetArcFx: param 1 must be string");
    PushRefused(L);
    return;
  }
  // The count is tested first, so an argument that was not passed becomes null, just like an
  // explicit nil, and both end in the error below.
  engine::SceneObject* from = call.Count() >= 2 && !call.IsNil(2) ? call.Object(2) : nullptr;
  engine::SceneObject* to = call.Count() >= 3 && !call.IsNil(3) ? call.Object(3) : nullptr;
  if (from == nullptr || to == nullptr) {
    NiloDebuger::LogError("GetArcFx: param 2 or 3 is null");
    PushRefused(L);
    return;
  }
  const int priority = call.Count() >= 4 ? call.Int(4) : 0;
  int id = 0;
  // Asked for after both ends are known to exist, so a bad call does not take a slot from the
  // manager. The priority is 0 when none is given, against 50 in RequestFx.
  CFxOne* slot = Fx().RequestFxOne(call.String(1), priority, id);
  if (slot == nullptr) {
    PushSlot(L, nullptr, id);
    return;
  }
  slot->IsFixRot = false;
  // A recycled slot may already carry its VoltwireInfo; that one is kept and Set gives it the new
  // ends.
  if (!slot->Voltwire) slot->Voltwire = std::make_unique<VoltwireInfo>();
  slot->Voltwire->Set(&from->GetTransform(), &to->GetTransform());
  PushSlot(L, slot, id);
}

// Telegraphs outlive their fill by this much, so the full shape shows for a moment.
constexpr float kTelegraphTail = 0.2f;
// Shorter telegraphs are refused without a log line: 0.005 is turned down, 0.01 goes through.
constexpr float kShortestTelegraph = 0.01f;

constexpr ModuleFunction kTelegraphShape{"PlaySkillIndicatorGfx", {"svvvnb"}, "n0", 2, nullptr};
// Checks shape and duration before it requests a slot, so a refused call leaves the manager
// untouched. The slot is then placed, given its warning data and played, in that order, so
// placement and data are ready when Play runs.
void PlayEarlyWarningGfx(lua_State* L, const ModuleCall& call) {
  if (!Fits(L, kTelegraphShape)) {
    ModuleBinder::LogParamError(kGameUtilModule, "PlaySkillIndicatorGfx", call.Count());
    PushRefused(L);
    return;
  }
  const float duration = call.Float(5);
  if (duration < kShortestTelegraph) {
    PushRefused(L);
    return;
  }
  int id = 0;
  CFxOne* slot = Fx().RequestFxOne(call.String(1), -1, id);
  if (slot == nullptr) {
    PushRefused(L);
    return;
  }
  const glm::vec3 position = call.Vector(2);
  const glm::vec3 direction = call.Vector(3);
  const glm::vec3 scale = call.Vector(4);
  engine::Transform& transform = slot->GetTransform();
  transform.SetPosition(position);
  // The larger horizontal extent is the distance for the ground rotation: a scale of (3, 1, 5)
  // passes 5.
  transform.SetRotation(CMapUtil::GetMapNormalRotationWithDistance(position, direction, std::max(scale.x, scale.z)));
  // The requested scale goes to EarlyWarning instead of the transform, which is set back to 1 so
  // that a recycled slot brings no old scale along.
  transform.SetLocalScale({1.0f, 1.0f, 1.0f});
  slot->IsFixRot = false;
  if (!slot->EarlyWarning) slot->EarlyWarning = std::make_unique<EarlyWarningInfo>();
  slot->EarlyWarning->Set(GameTime(), duration, scale, call.Bool(6));
  // A duration of 1.5 plays for 1.7 seconds, while the warning data above keeps 1.5.
  slot->Play(duration + kTelegraphTail);
  // The id is read from the slot after Play, and it is the value StopGfx compares with.
  PushSlot(L, slot, slot->ID);
}

void StopGfx(lua_State*, const ModuleCall& call) {
  CFxOne* slot = SlotOf(call.Object(1));
  // The slot may have been recycled and handed to another effect since the id was given out.
  if (slot != nullptr && slot->ID == call.Int(2)) slot->Stop();
}

void ChangeGfxPlaySpeed(lua_State*, const ModuleCall& call) {
  if (CFxOne* slot = SlotOf(call.Object(1))) slot->ChangePlaySpeed(call.Float(2));
}

void SetActiveFxMaxCount(lua_State*, const ModuleCall& call) { Fx().SetMaxActiveFxCount(call.Int(1)); }

void GetFxManUncachedFxsRoot(lua_State* L, const ModuleCall&) {
  // HasInstance is asked first, so a mere query does not go through Instance() when there is no
  // manager; the script then gets nil.
  engine::Transform* root = CFxCacheMan::HasInstance() ? Fx().UncachedFxsRootTrans() : nullptr;
  if (root == nullptr) {
    LuaDLL::lua_pushnil(L);
  } else {
    LuaStack<engine::SceneObject*>::Push(L, &root->GetSceneObject());
  }
}

// Each descriptor gives the script name, the accepted argument shapes, the results and the
// handler. The number before the handler equals the count of values the handler pushes. "*" stands
// where the handler checks its arguments itself or reads none.
constexpr ModuleFunction kRequestFx{"RequestFx", {"*"}, "n0", 2, &RequestFx};
constexpr ModuleFunction kPreloadFxAsset{"PreloadFxAsset", {"*"}, "", 0, &PreloadFxAsset};
constexpr ModuleFunction kClearFxManCache{"ClearFxManCache", {"*"}, "", 0, &ClearFxManCache};
constexpr ModuleFunction kFxCacheManCleanup{"FxCacheManCleanup", {"*"}, "", 0, &FxCacheManCleanup};
constexpr ModuleFunction kSetFxScale{"SetFxScale", {"*"}, "", 0, &SetFxScale};
constexpr ModuleFunction kSetMineObjectScale{"SetMineObjectScale", {"*"}, "", 0, &SetMineObjectScale};
constexpr ModuleFunction kBluntAttachedFxs{"BluntAttachedFxs", {"*"}, "", 0, &BluntAttachedFxs};
constexpr ModuleFunction kRequestUncachedFx{"RequestUncachedFx", {"s", "sb"}, "n", 1, &RequestUncachedFx};
constexpr ModuleFunction kRequestArcFx{"RequestArcFx", {"*"}, "n0", 2, &RequestArcFx};
constexpr ModuleFunction kPlayEarlyWarningGfx{"PlayEarlyWarningGfx", {"*"}, "n0", 2, &PlayEarlyWarningGfx};
constexpr ModuleFunction kStopGfx{"StopGfx", {"!oi"}, "", 0, &StopGfx};
constexpr ModuleFunction kChangeGfxPlaySpeed{"ChangeGfxPlaySpeed", {"!on"}, "", 0, &ChangeGfxPlaySpeed};
constexpr ModuleFunction kSetActiveFxMaxCount{"SetActiveFxMaxCount", {"i"}, "", 0, &SetActiveFxMaxCount};
constexpr ModuleFunction kGetFxManUncachedFxsRoot{"GetFxManUncachedFxsRoot", {"*"}, "n", 1, &GetFxManUncachedFxsRoot};

// A descriptor reaches the module through this array, so a new function needs its row here as
// well.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kRequestFx>(),
    ModuleBinder::Row<kGameUtilModule, kPreloadFxAsset>(),
    ModuleBinder::Row<kGameUtilModule, kClearFxManCache>(),
    ModuleBinder::Row<kGameUtilModule, kFxCacheManCleanup>(),
    ModuleBinder::Row<kGameUtilModule, kSetFxScale>(),
    ModuleBinder::Row<kGameUtilModule, kSetMineObjectScale>(),
    ModuleBinder::Row<kGameUtilModule, kBluntAttachedFxs>(),
    ModuleBinder::Row<kGameUtilModule, kRequestUncachedFx>(),
    ModuleBinder::Row<kGameUtilModule, kRequestArcFx>(),
    ModuleBinder::Row<kGameUtilModule, kPlayEarlyWarningGfx>(),
    ModuleBinder::Row<kGameUtilModule, kStopGfx>(),
    ModuleBinder::Row<kGameUtilModule, kChangeGfxPlaySpeed>(),
    ModuleBinder::Row<kGameUtilModule, kSetActiveFxMaxCount>(),
    ModuleBinder::Row<kGameUtilModule, kGetFxManUncachedFxsRoot>(),
};

}  // namespace

// The span views a constant array with static lifetime, so it can be kept.
std::span<const LuaMethod> FxCacheWrap::Rows() { return kRows; }

// The names must be those the macro at the top turns into strings, so that LuaClassOf and the
// registered library refer to the same HostClass.
void FxCacheWrap::Register(lua_State* L) {
  RegisterClass(L, "CFxOne", kFxOneMethods, kFxOneFields);
  RegisterClass(L, "CFxFollowTarget", kFollowMethods);
}

// Hands over the function pointer without calling it: Register needs a lua_State, which it gets
// when the binder is run.
void FxCacheWrap::Install() {
  RegisterFxComponentTypes();
  LuaScriptMgr::AddManualBinder(&FxCacheWrap::Register);
}

}  // namespace client
