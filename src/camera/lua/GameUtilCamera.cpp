/*
 * Gives the Lua scripts their camera controls. Row functions read a call's arguments through
 * ModuleCall and hand them to the camera manager or its follow camera, and the getters push their
 * results on the Lua stack. A script function passed as a completion is wrapped in an owner of its
 * registry reference, so the camera can keep it after the call has returned. Descriptors and a row
 * table then publish the functions through Rows. InstallLuaHooks serves the other direction,
 * letting the follow and near cameras call Lua globals by name.
 */
#include "camera/GameUtilCamera.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "camera/CCamCtrlMan.h"
#include "camera/CPlayerNearCam.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "engine/Engine.h"
#include "luadll/LuaDLL.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

CCamCtrlMan& Man() { return CCamCtrlMan::Instance(); }
// Dereferences the pointer without a test, so the manager must already hold its follow camera when
// a script calls a row that goes through here.
CPlayerFollowCam& Follow() { return *Man().GetGameCamCtrl(); }

// A script's completion of a camera move, held by its registry reference inside the camera's
// callback: called at most once, then released; a closed Lua state makes it do nothing and a Lua
// error is logged and goes no further. Dropped uncalled, it queues its reference for release, as
// any dropped handle does.
class ScriptCompletion {
 public:
  // The function at `pos`, or an empty completion for nil; anything else is the scripts' error.
  ScriptCompletion(lua_State* L, int pos) {
    // Nil passes this line and leaves the object empty. Any other value that is not a function
    // raises a Lua error here, before a reference has been taken.
    if (!lua_isnil(L, pos) && !lua_isfunction(L, pos)) luaL_typerror(L, pos, "function");
    if (!lua_isfunction(L, pos)) return;
    // luaL_ref pops the value it stores, so a copy is pushed first and the call's own arguments
    // keep their positions.
    lua_pushvalue(L, pos);
    L_ = L;
    reference_ = luaL_ref(L, LUA_REGISTRYINDEX);
    // A reference is just a number in one state's registry. The generation records which state
    // that was, so the number is not used after that state has closed.
    generation_ = LuaScriptMgr::LiveGeneration();
  }
  // Ownership moves with the reference: the source is left with 0, so its destructor queues
  // nothing and a reference is released once. Declaring this constructor also removes copying, so
  // CameraMoveCallback has to accept a callable that can only be moved.
  ScriptCompletion(ScriptCompletion&& other) noexcept
      : L_(other.L_), generation_(other.generation_), reference_(std::exchange(other.reference_, 0)) {}
  ScriptCompletion& operator=(ScriptCompletion&&) = delete;
  ~ScriptCompletion() {
    // Live() is false for an empty or moved-from object and for one whose Lua state has closed, so
    // none of these queues a release.
    if (Live()) LuaScriptMgr::EnqueueRelease(LuaRef{L_, generation_, reference_});
  }

  // luaL_ref returns positive numbers for stored values, its special results LUA_REFNIL and
  // LUA_NOREF are negative, and 0 is this class's own mark for nothing held. Hence the test
  // against 0 covers them all.
  bool Empty() const { return reference_ <= 0; }

  void operator()() {
    // Taken out first, so a second call does nothing; not called, it is dropped here.
    ScriptCompletion held(std::move(*this));
    // Reached on a second call, where the reference is already 0, or after the state has closed.
    // The destructor of held makes the same test and queues nothing.
    if (!held.Live()) return;
    // The shared one-shot call, on a handle made in place that takes the reference over.
    LuaFunction function(std::exchange(held.reference_, 0), held.L_);
    // By now held has given its reference away and reads 0, so its destructor does not queue a
    // second release of what the LuaFunction owns.
    CallLuaCompletion(function);
  }

 private:
  // An object with generation 0 is never live, even if LiveGeneration() returns 0 as well, so the
  // equality test alone would not be enough.
  bool Live() const { return reference_ > 0 && generation_ != 0 && generation_ == LuaScriptMgr::LiveGeneration(); }

  lua_State* L_ = nullptr;
  std::uint64_t generation_ = 0;
  int reference_ = 0;
};

// Turns nil into an empty callback, not into one that does nothing when called, so the receiver
// can still tell that no completion was given. A wrong type raises its Lua error inside the
// constructor.
CameraMoveCallback Completion(lua_State* L, int pos) {
  ScriptCompletion completion(L, pos);
  if (completion.Empty()) return {};
  return CameraMoveCallback(std::move(completion));
}

// Tells the forms apart by argument count alone. The signatures in kSetCameraParams have 1, 4, 5
// and 6 letters, so the default branch serves the six-argument form; a new signature needs its own
// case here.
void SetCameraParams(lua_State* L, const ModuleCall& call) {
  const int mode = call.Int(1);
  switch (call.Count()) {
    case 1:
      Man().SetCurCamCtrl(mode, true, nullptr, 1);
      return;
    case 4:
      // Completion is called only once there is a target. With a null target the error is logged,
      // the camera mode stays as it is, and the script's function is neither referenced nor
      // called.
      if (engine::SceneObject* target = call.Object(2)) {
        Man().SetCurCamCtrl(mode, true, target, call.Int(3), Completion(L, 4));
      } else {
        NiloDebuger::LogError("the target object you wanna look at is null. => GameUtil.SetCameraParams");
      }
      return;
    case 5:
      // This form passes its target on untested, so a null target reaches SetCurCamCtrl instead of
      // being logged as in the forms with four and six arguments.
      Man().SetCurCamCtrl(mode, call.Bool(2), call.Object(3), call.Int(4), Completion(L, 5));
      return;
    default:
      if (engine::SceneObject* target = call.Object(3)) {
        // The vector is handed over before the switch, so it is in place when SetCurCamCtrl runs.
        // This form selects NPC whatever mode argument 1 holds.
        Man().SetNpcInfo(call.Vector(5));
        Man().SetCurCamCtrl(CCamCtrlMan::NPC, true, target, call.Int(4), Completion(L, 6));
      } else {
        NiloDebuger::LogError("the target object you wanna look at is null. => GameUtil.SetCameraParams");
      }
      return;
  }
}

// The row accepts any arguments, so the checks are made here. Fewer than two arguments, a first
// argument that is not a number, or a mode other than DUNGEON end the call silently; a DUNGEON
// call with the wrong parameters is logged.
void SetCameraParamsEX(lua_State* L, const ModuleCall& call) {
  if (call.Count() < 2 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::Number)) return;
  if (call.Int(1) != CCamCtrlMan::DUNGEON) return;
  // The mode counts too, so position, rotation and fov make four arguments, and their type check
  // starts at stack position 2.
  if (call.Count() != 4 || !LuaScriptMgr::CheckTypes(L, 2, LuaTypes::Vector3, LuaTypes::Vector3, LuaTypes::Number)) {
    GameUtilWrap::LogParamError("SetCameraParamsEX DUNGEON should be with params of : pos, rot, fov. ", call.Count());
    return;
  }
  Man().SetDungeonCamParam(call.Vector(2), call.Vector(3), call.Float(4));
}

void SetGameCamHeightOffsetInterval(lua_State*, const ModuleCall& call) {
  Follow().SetHeightOffsetInterval(call.Float(1), call.Float(2), call.Bool(3));
}
void SetGameCamOwnDestDistOffset(lua_State*, const ModuleCall& call) {
  Follow().SetOwnDestDistOffset(call.Float(1), call.Bool(2));
}
void SetGameCamDefaultDestDistOffset(lua_State*, const ModuleCall& call) { Follow().SetDefaultDestDistOffset(call.Bool(1)); }
void SetGameCamDestDistOffset(lua_State*, const ModuleCall& call) { Follow().SetDestDistOffset(call.Float(1), call.Bool(2)); }
void SetDestDistOffsetAndDestPitchDeg(lua_State*, const ModuleCall& call) {
  Follow().SetDestDistOffsetAndDestPitchDeg(call.Float(1), call.Float(2), call.Float(3), call.Float(4));
}

void SetSkillActCamMode(lua_State*, const ModuleCall& call) {
  // Set before the mode switch, so that the four values are already in the manager when
  // SetCurCamCtrl selects SKILLACT.
  Man().SetSkillActInfo(call.Float(2), call.Float(3), call.Float(4), call.Float(5));
  Man().SetCurCamCtrl(CCamCtrlMan::SKILLACT, true, call.Object(1), 1);
}

void GetGameCamDestDistOffset(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushnumber(L, Follow().DistOffsetDest()); }
void GetGameCamCurDistOffset(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushnumber(L, Follow().DistOffset()); }
void SetGameCamCtrlParams(lua_State*, const ModuleCall& call) { Follow().SetCamParams(call.Bool(1), call.Int(2)); }
void AddOrSubForTest(lua_State*, const ModuleCall& call) { Man().AddOrSubForTest(call.Int(1), call.Bool(2)); }
void SetExteriorDebugParams(lua_State*, const ModuleCall& call) {
  Man().SetExteriorDebugParams(call.Float(1), call.Float(2), call.Float(3), call.Float(4));
}
void SetExteriorCamParams(lua_State*, const ModuleCall& call) {
  Man().SetExteriorCamParams(call.Float(1), call.Float(2), call.Float(3), call.Float(4), call.Float(5));
}
void SetExteriorCamHeightOffset(lua_State*, const ModuleCall& call) { Man().SetExteriorCamHeightOffset(call.Float(1)); }

void SetGameCamCtrlMode(lua_State*, const ModuleCall& call) {
  const int mode = call.Int(1);
  // The check relies on FOLLOW and FIX25D being the lowest and highest modes. A mode numbered
  // outside them is refused here until the bounds are changed.
  if (mode < CPlayerFollowCam::FOLLOW || mode > CPlayerFollowCam::FIX25D) {
    NiloDebuger::LogErrorFormat("SetGameCamCtrlMode: invalid mode {0}", mode);
    return;
  }
  Follow().SetCameraCtrlMode(mode, call.Bool(2), call.Bool(3), call.Bool(4), call.Bool(5));
}

void GetGameCamCtrlMode(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, Follow().DestCamCtrlMode()); }
void SetTransToPortal(lua_State*, const ModuleCall& call) { Man().IsTransToPortal = call.Bool(1); }
void SetProDefaultSpeed(lua_State*, const ModuleCall& call) { Man().CurProDefaultSpeed = call.Float(1); }
void SetCamToDefault(lua_State*, const ModuleCall& call) {
  Follow().SetToDefaultCamera(call.Bool(1), call.Bool(2), call.Bool(3), call.Bool(4));
}

void QuickRecoverCamToDest(lua_State*, const ModuleCall& call) {
  // With FIX25D as the destination mode the request is dropped without a log, and the script gets
  // no sign of it.
  if (Follow().DestCamCtrlMode() == CPlayerFollowCam::FIX25D) return;
  Man().QuickRecoverCamToDest(call.Float(1), call.Float(2));
}

// Takes a bool, or a bool and a scene object. The row lets any arguments through, so both forms
// are checked here before anything is read.
void SetCamLockState(lua_State* L, const ModuleCall& call) {
  // Its parameter error carries the camera's older name for the function.
  const bool ok = (call.Count() == 2 && LuaScriptMgr::CheckTypes(L, 1, LuaTypes::Bool,
                                                                  LuaType::Class(LuaClassOf<engine::SceneObject>::Type()))) ||
                  (call.Count() == 1 && LuaScriptMgr::CheckTypes(L, 1, LuaTypes::Bool));
  if (!ok) {
    GameUtilWrap::LogParamError("SetCamLockOrNot", call.Count());
    return;
  }
  // The count can only be 1 or 2 at this point. Argument 2 is read only when it was passed, and
  // the short form hands over null.
  Follow().SetCamFightLockState(call.Bool(1), call.Count() == 2 ? call.Object(2) : nullptr);
}

// Puts the camera rig in front of the npc's spine bone and turns it to face the bone. It moves the
// rig's transform directly instead of asking the manager. If the npc, the bone, the engine or the
// rig is missing, it returns silently and nothing moves.
void CameraLookAtNpc(lua_State*, const ModuleCall& call) {
  engine::SceneObject* npc = call.Object(1);
  if (npc == nullptr) return;
  engine::SceneObject* spine = CEngineHelper::FindChildRecursively(npc, "Bip001 Spine1");
  engine::Engine* engine = engine::Engine::Current();
  if (spine == nullptr || engine == nullptr) return;
  engine::SceneObject* rig = engine->GetSceneManager().FindObject("MainCameraRoot");
  if (rig == nullptr) return;
  glm::vec3 forward = npc->GetTransform().Forward();
  // Without the vertical part the rig stays level with the bone. For a spine at (5, 1.2, 5) and a
  // forward of (0, 0, 1), the rig goes to (5, 1.2, 8) and looks back along the z axis.
  forward.y = 0.0f;
  const glm::vec3 spinePos = spine->GetTransform().Position();
  rig->GetTransform().SetPosition(spinePos + forward * 3.0f);
  rig->GetTransform().LookAt(spinePos);
}

void SetGameCam2DHeightOffset(lua_State*, const ModuleCall& call) { Follow().SetHeightOffset2D(call.Float(1)); }
void SetNearCamProfCfg(lua_State*, const ModuleCall& call) { Man().SetNearCamProfCfg(call.Bool(1)); }
void SetNearCamRollSensitivity(lua_State*, const ModuleCall& call) { Man().SetNearCamRollSensitivity(call.Float(1)); }
void EnableNearCamLookIK(lua_State*, const ModuleCall& call) { Man().EnableNearCamLookIK(call.Bool(1)); }

// Lua receives the values in the order they are pushed, x and then z. The pair is not normalised
// after y is left out: a direction of (0, -0.6, 0.8) gives 0 and 0.8.
void GetGameCamDirXZ(lua_State* L, const ModuleCall&) {
  const glm::vec3& dir = Follow().GetCamDir();
  LuaDLL::lua_pushnumber(L, dir.x);
  LuaDLL::lua_pushnumber(L, dir.z);
}

// The optional number comes before the function, so the function's position depends on the count:
// 2 with a number, 1 without. A missing number is passed as 0.
void StartBossCamMove(lua_State* L, const ModuleCall& call) {
  if (call.Count() == 2) {
    Man().StartBossCamMove(Completion(L, 2), call.Float(1));
  } else {
    Man().StartBossCamMove(Completion(L, 1), 0.0f);
  }
}

void IsGameObjectInCamera(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("IsGameObjectInCamera: param 1 must be SceneObject");
    // The row declares one result, so the error path pushes false before it returns.
    LuaDLL::lua_pushboolean(L, false);
    return;
  }
  LuaDLL::lua_pushboolean(L, Man().IsGameObjectInCamera(&object->GetTransform(), call.Vector(2)));
}

// Each string in the braces is one accepted argument list with a letter per argument. Matched with
// the reads above, i is an integer, f a float, b a bool, o an object, v a vector and F the
// completion. The string after the braces has one character per result, and its length has to
// agree with the count that follows.
constexpr ModuleFunction kSetCameraParams{"SetCameraParams", {"i", "ioiF", "iboiF", "iboivF"}, "", 0, &SetCameraParams};
// The star leaves checking to the function itself, which is why SetCameraParamsEX tests its count
// and types before reading.
constexpr ModuleFunction kSetCameraParamsEX{"SetCameraParamsEX", {"*"}, "", 0, &SetCameraParamsEX};
constexpr ModuleFunction kSetGameCamHeightOffsetInterval{"SetGameCamHeightOffsetInterval", {"ffb"}, "", 0,
                                                         &SetGameCamHeightOffsetInterval};
constexpr ModuleFunction kSetGameCamOwnDestDistOffset{"SetGameCamOwnDestDistOffset", {"fb"}, "", 0,
                                                      &SetGameCamOwnDestDistOffset};
constexpr ModuleFunction kSetGameCamDefaultDestDistOffset{"SetGameCamDefaultDestDistOffset", {"b"}, "", 0,
                                                          &SetGameCamDefaultDestDistOffset};
constexpr ModuleFunction kSetGameCamDestDistOffset{"SetGameCamDestDistOffset", {"fb"}, "", 0, &SetGameCamDestDistOffset};
constexpr ModuleFunction kSetDestDistOffsetAndDestPitchDeg{"SetDestDistOffsetAndDestPitchDeg", {"ffff"}, "", 0,
                                                           &SetDestDistOffsetAndDestPitchDeg};
constexpr ModuleFunction kSetSkillActCamMode{"SetSkillActCamMode", {"offff"}, "", 0, &SetSkillActCamMode};
constexpr ModuleFunction kGetGameCamDestDistOffset{"GetGameCamDestDistOffset", {""}, "0", 1, &GetGameCamDestDistOffset};
constexpr ModuleFunction kGetGameCamCurDistOffset{"GetGameCamCurDistOffset", {""}, "0", 1, &GetGameCamCurDistOffset};
constexpr ModuleFunction kSetGameCamCtrlParams{"SetGameCamCtrlParams", {"bi"}, "", 0, &SetGameCamCtrlParams};
constexpr ModuleFunction kAddOrSubForTest{"AddOrSubForTest", {"ib"}, "", 0, &AddOrSubForTest};
constexpr ModuleFunction kSetExteriorDebugParams{"SetExteriorDebugParams", {"ffff"}, "", 0, &SetExteriorDebugParams};
constexpr ModuleFunction kSetExteriorCamParams{"SetExteriorCamParams", {"fffff"}, "", 0, &SetExteriorCamParams};
constexpr ModuleFunction kSetExteriorCamHeightOffset{"SetExteriorCamHeightOffset", {"f"}, "", 0,
                                                     &SetExteriorCamHeightOffset};
constexpr ModuleFunction kSetGameCamCtrlMode{"SetGameCamCtrlMode", {"ibbbb"}, "", 0, &SetGameCamCtrlMode};
constexpr ModuleFunction kGetGameCamCtrlMode{"GetGameCamCtrlMode", {"*"}, "0", 1, &GetGameCamCtrlMode};
constexpr ModuleFunction kSetTransToPortal{"SetTransToPortal", {"b"}, "", 0, &SetTransToPortal};
constexpr ModuleFunction kSetProDefaultSpeed{"SetProDefaultSpeed", {"f"}, "", 0, &SetProDefaultSpeed};
constexpr ModuleFunction kSetCamToDefault{"SetCamToDefault", {"bbbb"}, "", 0, &SetCamToDefault};
constexpr ModuleFunction kQuickRecoverCamToDest{"QuickRecoverCamToDest", {"ff"}, "", 0, &QuickRecoverCamToDest};
constexpr ModuleFunction kSetCamLockState{"SetCamLockState", {"*"}, "", 0, &SetCamLockState};
constexpr ModuleFunction kCameraLookAtNpc{"CameraLookAtNpc", {"o"}, "", 0, &CameraLookAtNpc};
constexpr ModuleFunction kSetGameCam2DHeightOffset{"SetGameCam2DHeightOffset", {"f"}, "", 0, &SetGameCam2DHeightOffset};
constexpr ModuleFunction kSetNearCamProfCfg{"SetNearCamProfCfg", {"b"}, "", 0, &SetNearCamProfCfg};
constexpr ModuleFunction kSetNearCamRollSensitivity{"SetNearCamRollSensitivity", {"f"}, "", 0,
                                                    &SetNearCamRollSensitivity};
constexpr ModuleFunction kEnableNearCamLookIK{"EnableNearCamLookIK", {"b"}, "", 0, &EnableNearCamLookIK};
// Two results, so the count must stay equal to the number of pushes in GetGameCamDirXZ.
constexpr ModuleFunction kGetGameCamDirXZ{"GetGameCamDirXZ", {""}, "00", 2, &GetGameCamDirXZ};
// The two lists differ in length, which is all that StartBossCamMove looks at to tell them apart.
constexpr ModuleFunction kStartBossCamMove{"StartBossCamMove", {"fF", "F"}, "", 0, &StartBossCamMove};
constexpr ModuleFunction kIsGameObjectInCamera{"IsGameObjectInCamera", {"ov"}, "f", 1, &IsGameObjectInCamera};

// A function reaches the scripts only when its descriptor has a row here. The descriptors are
// template arguments of Row, so they have to remain constexpr objects.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kSetCameraParams>(),
    ModuleBinder::Row<kGameUtilModule, kSetCameraParamsEX>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCamHeightOffsetInterval>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCamOwnDestDistOffset>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCamDefaultDestDistOffset>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCamDestDistOffset>(),
    ModuleBinder::Row<kGameUtilModule, kSetDestDistOffsetAndDestPitchDeg>(),
    ModuleBinder::Row<kGameUtilModule, kSetSkillActCamMode>(),
    ModuleBinder::Row<kGameUtilModule, kGetGameCamDestDistOffset>(),
    ModuleBinder::Row<kGameUtilModule, kGetGameCamCurDistOffset>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCamCtrlParams>(),
    ModuleBinder::Row<kGameUtilModule, kAddOrSubForTest>(),
    ModuleBinder::Row<kGameUtilModule, kSetExteriorDebugParams>(),
    ModuleBinder::Row<kGameUtilModule, kSetExteriorCamParams>(),
    ModuleBinder::Row<kGameUtilModule, kSetExteriorCamHeightOffset>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCamCtrlMode>(),
    ModuleBinder::Row<kGameUtilModule, kGetGameCamCtrlMode>(),
    ModuleBinder::Row<kGameUtilModule, kSetTransToPortal>(),
    ModuleBinder::Row<kGameUtilModule, kSetProDefaultSpeed>(),
    ModuleBinder::Row<kGameUtilModule, kSetCamToDefault>(),
    ModuleBinder::Row<kGameUtilModule, kQuickRecoverCamToDest>(),
    ModuleBinder::Row<kGameUtilModule, kSetCamLockState>(),
    ModuleBinder::Row<kGameUtilModule, kCameraLookAtNpc>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameCam2DHeightOffset>(),
    ModuleBinder::Row<kGameUtilModule, kSetNearCamProfCfg>(),
    ModuleBinder::Row<kGameUtilModule, kSetNearCamRollSensitivity>(),
    ModuleBinder::Row<kGameUtilModule, kEnableNearCamLookIK>(),
    ModuleBinder::Row<kGameUtilModule, kGetGameCamDirXZ>(),
    ModuleBinder::Row<kGameUtilModule, kStartBossCamMove>(),
    ModuleBinder::Row<kGameUtilModule, kIsGameObjectInCamera>(),
};

}  // namespace

// The array has static storage, so the caller may keep the span.
std::span<const LuaMethod> GameUtilCamera::Rows() { return kRows; }

// Fills static hooks of the two camera classes. The lambdas assigned capture nothing, so calling
// this again just installs the same behaviour.
void GameUtilCamera::InstallLuaHooks() {
  // Looked up when first needed, so a script loaded after the module still answers; a Lua error
  // is logged and the camera goes on.
  CPlayerFollowCam::FindLuaGlobal = [](const char* name) -> std::function<void()> {
    // An empty function tells the caller that no global of this name exists at the moment; a later
    // lookup may still find one.
    if (!LuaScriptMgr::Instance().IsFuncExists(name)) return {};
    // The name is copied into the closure because the returned function can outlive the pointer it
    // was looked up with. It holds the name and not the Lua function, so each call passes through
    // the script manager again.
    return [global = std::string(name)] {
      try {
        LuaScriptMgr::Instance().CallLuaFunction(global);
      } catch (const std::exception& error) {
        NiloDebuger::LogErrorFormat("{0} raise an Exception, {1}", global, error.what());
      }
    };
  };
  CPlayerNearCam::OpenOrCloseUIPanel = [](std::string_view panel, bool open) {
    try {
      // The panel name arrives as a view, so it is copied into a string of its own before it
      // becomes a Lua value.
      LuaScriptMgr::Instance().CallLuaFunction("OpenOrCloseUIPanel", {LuaValue(std::string(panel)), LuaValue(open)});
    } catch (const std::exception& error) {
      NiloDebuger::LogErrorFormat("OpenOrCloseUIPanel raise an Exception, {0}", error.what());
    }
  };
}

}  // namespace client
