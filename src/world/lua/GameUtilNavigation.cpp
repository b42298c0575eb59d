/*
 * Script-facing functions for scene objects, layers, heights, line of sight, navigation-mesh
 * queries, the host's path, the current map and the weather looks. A handler reads its arguments
 * from the ModuleCall by 1-based index, asks a manager or helper, and pushes its results on the
 * Lua stack. The handlers keep no state of their own; what they read or change lives in the
 * managers, the main camera and the scene. Below them, one constexpr descriptor per handler ties
 * it to its script name, accepted arguments and result count, and the kRows table gathers the
 * descriptors for Rows() to hand out. The number of values a handler pushes must match its
 * descriptor on every path, failures included.
 */
#include "world/GameUtilNavigation.h"

#include <cmath>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>

#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "world/CHostPathFindingInfo.h"
#include "world/NavMeshManager.h"
#include "world/PathFindingManager.h"
#include "world/ScenesManager.h"

namespace client {
namespace {

// The search extent of every navigation-mesh question the scripts ask.
constexpr glm::vec3 _PolyPickExt(1.0f, 512.0f, 1.0f);
// Used when a script leaves out the step size or the slop. The PathFindingManager queries below
// take a step size but no slop.
constexpr float kStepSize = 0.5f, kSlop = 0.1f;

// Pushes exactly one value either way, so the result count of the caller stays fixed. The vector
// is ignored when found is false, which lets callers pass an untouched output variable.
void PushVectorOrNil(lua_State* L, bool found, const glm::vec3& v) {
  if (found) LuaScriptMgr::Push(L, v);
  else LuaDLL::lua_pushnil(L);
}

// ---- Scene objects and layers ----

// A path of direct children; an empty segment is a child with an empty name.
engine::SceneObject* FindByPath(engine::SceneObject* parent, std::string_view path) {
  // Walks one level down per segment. For "a/b" the first pass takes "a" and moves start to 2, the
  // second takes "b" and stops. A trailing slash adds no segment: for "a/" start becomes 2, the
  // size of the path, and the loop ends with "a" as the answer. An empty path would answer the
  // parent itself, but FindChild only comes here with a slash in the text.
  engine::Transform* at = &parent->GetTransform();
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    engine::Transform* next = nullptr;
    // The first child with the name wins. If a later segment is missing below it, a sibling of the
    // same name is not tried.
    for (std::size_t i = 0; i < at->ChildCount() && next == nullptr; ++i) {
      engine::Transform* child = at->GetChild(i);
      if (child != nullptr && child->GetSceneObject().Name() == part) next = child;
    }
    if (next == nullptr) return nullptr;
    at = next;
    // Needed before the step below: npos + 1 wraps to 0, which would start the walk again at the
    // first segment.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return &at->GetSceneObject();
}

// A name without a slash goes to Util::FindChildDirect, one with a slash is followed level by
// level by FindByPath. Both searches start below the parent, so the path must not begin with the
// parent's own name.
void FindChild(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* parent = call.ObjectOrNull(1);
  if (parent == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("FindChild: param 1 must be SceneObject");
    LuaDLL::lua_pushnil(L);
    return;
  }
  const std::string path = call.String(2);
  engine::SceneObject* found = path.find('/') == std::string::npos ? Util::FindChildDirect(parent, path, true)
                                                                    : FindByPath(parent, path);
  LuaStack<engine::SceneObject*>::Push(L, found);
}

// Shows or hides one layer by changing its bit in the main 3D camera's culling mask. The camera is
// tested first, so without one the call returns silently even when its arguments are bad. The
// descriptor accepts "*", which is why the count and types are checked here.
void SetCurLayerVisible(lua_State* L, const ModuleCall& call) {
  engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) return;
  if (call.Count() != 2 || LuaDLL::lua_type(L, 1) != LUA_TNUMBER || LuaDLL::lua_type(L, 2) != LUA_TBOOLEAN) {
    ModuleBinder::LogParamError(kGameUtilModule, "SetCurLayerVisible", call.Count());
    return;
  }
  const std::int32_t layer = call.Int(1);
  // A negative layer would leave a negative remainder below, and shifting by a negative amount is
  // undefined.
  if (layer < 0) {
    NiloDebuger::LogWarning("SetCurLayerVisible: Layer can not be a negative number");
    return;
  }
  // Layers wrap at the 32 bits of the mask: layer 35 gives 35 % 32 = 3, so bit value 8. With a
  // mask of 9, hiding that layer leaves 1 and showing it again restores 9; the other layers keep
  // their state.
  const int bit = 1 << (layer % 32);
  const int mask = camera->CullingMask();
  camera->SetCullingMask(call.Bool(2) ? (mask | bit) : (mask & ~bit));
}

void SetLayerRecursively(lua_State*, const ModuleCall& call) {
  engine::SceneObject* obj = call.ObjectOrNull(1);
  if (obj == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("SetLayerRecursively: param 1 must be SceneObject");
    return;
  }
  Util::SetLayerRecursively(obj, call.Int(2));
}

// Builds the path from the object up to its topmost ancestor by putting each parent's name in
// front. The object's own name is included and a slash follows every name, so B below root A gives
// "A/B/". A null object answers an empty string, not nil.
void GetScenePath(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* obj = call.ObjectOrNull(1);
  if (obj == nullptr) {
    NiloDebuger::LogError("GetScenePath: SceneObject got null");
    LuaScriptMgr::Push(L, std::string_view());
    return;
  }
  std::string text;
  for (const engine::Transform* t = &obj->GetTransform(); t != nullptr; t = t->Parent()) {
    text = t->GetSceneObject().Name() + "/" + text;
  }
  LuaScriptMgr::Push(L, std::string_view(text));
}

// ---- Heights and sight ----

void GetMapHeight(lua_State* L, const ModuleCall& call) {
  LuaScriptMgr::Push(L, CEngineUtil::GetMapHeight(call.Vector(1), 0.0f));
}

void GetModelHeight(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* obj = call.ObjectOrNull(1);
  if (obj == nullptr) {
    NiloDebuger::LogWarning("GetModelHeight param 1 is null");
    LuaScriptMgr::Push(L, 0.0f);
    return;
  }
  // The flag is optional; with only the object given it counts as false and argument 2 is never
  // read.
  LuaScriptMgr::Push(L, CEngineUtil::GetModelHeight(obj, call.Count() == 2 && call.Bool(2)));
}

// Casts a ray between the two points, both lifted by 0.85 so that it does not run along the ground
// at their feet. Only colliders in LayerMaskTerrainBuilding can block it.
void IsBlockedByObstacle(lua_State* L, const ModuleCall& call) {
  const glm::vec3 raise(0.0f, 0.85f, 0.0f);
  const glm::vec3 a = call.Vector(1) + raise, b = call.Vector(2) + raise;
  const float d = glm::distance(a, b);
  engine::RaycastHit hit;
  // The length test comes first because the direction is divided by d: equal points answer "not
  // blocked" without a division by zero. For an offset of (3, 0, 4), d is 5 and the direction
  // (0.6, 0, 0.8). Limiting the ray to d keeps obstacles behind the second point from counting.
  const bool blocked = d > 0.0f && engine::Physics::Raycast(a, (b - a) / d, hit, d, CEngineUtil::LayerMaskTerrainBuilding);
  LuaScriptMgr::Push(L, blocked);
}

// ---- Navigation-mesh positions ----

void IsValidPosition(lua_State* L, const ModuleCall& call) {
  LuaScriptMgr::Push(L, NavMeshManager::Instance().IsValidPositionStrict(call.Vector(1), false, 0.6f));
}

// The same question as IsValidPosition for scripts that know only x and z; the height handed on is
// 0.
void IsValidPositionXZ(lua_State* L, const ModuleCall& call) {
  const glm::vec3 pos(call.Float(1), 0.0f, call.Float(2));
  LuaScriptMgr::Push(L, NavMeshManager::Instance().IsValidPositionStrict(pos, false, 0.6f));
}

void GetNearestValidPosition(lua_State* L, const ModuleCall& call) {
  glm::vec3 nearest(0.0f);
  // Argument 2 is handed on as the search limit of the query. The output vector reaches the script
  // only on success; otherwise the script gets nil.
  const bool found = NavMeshManager::Instance().GetNearestValidPosition(call.Vector(1), nearest, call.Float(2));
  PushVectorOrNil(L, found, nearest);
}

// ---- Paths and reachability ----

void CanNavigateToXYZ(lua_State* L, const ModuleCall& call) {
  ScenesManager* scenes = ScenesManager::Instance();
  // Only a real Lua string names a mesh; anything else, nil or a number included, selects the mesh
  // of the current scene. Without a scenes manager the name is empty.
  const std::string navmesh = LuaDLL::lua_type(L, 1) == LUA_TSTRING ? call.String(1)
                              : scenes != nullptr                     ? scenes->GetCurrentNavmeshName()
                                                                      : std::string();
  const glm::vec3 start(call.Float(2), call.Float(3), call.Float(4)), end(call.Float(5), call.Float(6), call.Float(7));
  // The two optional values are tested separately, so a script may give a step size and still get
  // the default slop. GetNavDistOfTwoPoint, in contrast, takes both or neither.
  const float stepSize = call.Count() >= 8 ? call.Float(8) : kStepSize;
  const float slop = call.Count() >= 9 ? call.Float(9) : kSlop;
  LuaScriptMgr::Push(L, NavMeshManager::Instance().CanNavigateTo(navmesh, start, end, _PolyPickExt, stepSize, slop));
}

// Answers a Lua array of the way points between two positions on the named mesh, or nil with a
// warning when the query fails or finds no point. The script therefore never receives an empty
// table.
void GetAllPointsInNavMesh(lua_State* L, const ModuleCall& call) {
  // The points are written into a buffer that NavMeshManager provides, so they are copied into Lua
  // values here and the span is not kept.
  const std::span<float> points = NavMeshManager::TempAllPoints();
  std::int32_t count = 0;
  if (!NavMeshManager::Instance().GetWayPoints(call.String(1), call.Vector(2), call.Vector(3), _PolyPickExt,
                                               call.Float(4), call.Float(5), points, count)) {
    NiloDebuger::LogWarning("GetPathFindFollowPoints faild.");
    LuaDLL::lua_pushnil(L);
    return;
  }
  if (count < 1) {
    NiloDebuger::LogWarning("path point count less than 1.");
    LuaDLL::lua_pushnil(L);
    return;
  }
  LuaDLL::lua_createtable(L, count, 0);
  for (std::int32_t i = 0; i < count; ++i) {
    // The buffer is flat, three floats per point, and count is in points. For i = 2, k is 6, so
    // floats 6, 7 and 8 form the vector stored at Lua index 3.
    const std::size_t k = static_cast<std::size_t>(i) * 3;
    LuaScriptMgr::Push(L, glm::vec3(points[k], points[k + 1], points[k + 2]));
    // The new vector is on top of the stack and the table just below it, hence -2. lua_rawseti
    // pops the vector, so the table is on top again for the next pass and is the single result at
    // the end.
    LuaDLL::lua_rawseti(L, -2, i + 1);
  }
}

// Answers the distance along the mesh. A failed calculation logs a warning with both positions and
// answers 0, so a result of 0 may also mean that there is no path.
void GetNavDistOfTwoPoint(lua_State* L, const ModuleCall& call) {
  const glm::vec3 start = call.Vector(1), end = call.Vector(2);
  const float stepSize = call.Count() == 4 ? call.Float(3) : kStepSize;
  const float slop = call.Count() == 4 ? call.Float(4) : kSlop;
  float distance = 0.0f;
  if (!NavMeshManager::Instance().GetNavDistOfTwoPoint(distance, start, end, _PolyPickExt, stepSize, slop)) {
    NiloDebuger::LogWarningFormat("calculate path faild. start pos is :{0},end pos is :{1}", start, end);
    LuaScriptMgr::Push(L, 0.0f);
    return;
  }
  LuaScriptMgr::Push(L, distance);
}

void IsCollideWithBlockable(lua_State* L, const ModuleCall& call) {
  LuaScriptMgr::Push(L, PathFindingManager::IsCollideWithBlockable(call.Vector(1), call.Vector(2)));
}

void PathFindingIsConnected(lua_State* L, const ModuleCall& call) {
  LuaScriptMgr::Push(L, PathFindingManager::Instance().IsConnected(call.Vector(1), call.Vector(2)));
}

// Pushes two values: whether the points are connected, then the hit position if they are not. The
// condition is inverted on purpose: a connected pair has no hit, so its second value is nil.
void PathFindingIsConnectedWithPoint(lua_State* L, const ModuleCall& call) {
  glm::vec3 hit(0.0f);
  const bool connected = PathFindingManager::Instance().IsConnected(call.Vector(1), call.Vector(2), hit);
  LuaScriptMgr::Push(L, connected);
  PushVectorOrNil(L, !connected, hit);
}

void PathFindingCanNavigateTo(lua_State* L, const ModuleCall& call) {
  const float stepSize = call.Count() == 3 ? call.Float(3) : kStepSize;
  LuaScriptMgr::Push(L, PathFindingManager::Instance().CanNavigateTo(call.Vector(1), call.Vector(2), _PolyPickExt, stepSize));
}

// PathFindingCanNavigateTo for scripts that hold their positions as six separate numbers; the step
// size moves to argument 7.
void PathFindingCanNavigateToXYZ(lua_State* L, const ModuleCall& call) {
  const glm::vec3 start(call.Float(1), call.Float(2), call.Float(3)), end(call.Float(4), call.Float(5), call.Float(6));
  const float stepSize = call.Count() == 7 ? call.Float(7) : kStepSize;
  LuaScriptMgr::Push(L, PathFindingManager::Instance().CanNavigateTo(start, end, _PolyPickExt, stepSize));
}

// Also pushes two values, but here the point accompanies true and nil accompanies false, the
// reverse of PathFindingIsConnectedWithPoint.
void FindFirstConnectedPoint(lua_State* L, const ModuleCall& call) {
  glm::vec3 point(0.0f);
  const bool found =
      PathFindingManager::Instance().FindFirstConnectedPoint(call.Vector(1), call.Vector(2), _PolyPickExt, 1.0f, point);
  LuaScriptMgr::Push(L, found);
  PushVectorOrNil(L, found, point);
}

void GetChargeDistance(lua_State* L, const ModuleCall& call) {
  LuaScriptMgr::Push(L, Util::GetMaxValidDistance(call.Vector(1), call.Vector(2), call.Float(3)));
}

// ---- The host's path ----

void GetPointInPath(lua_State* L, const ModuleCall& call) {
  glm::vec3 pos(0.0f);
  const bool found = CHostPathFindingInfo::Instance().GetPointInPath(call.Float(1), pos);
  PushVectorOrNil(L, found, pos);
}

// Without a host player the answer is 0 and the path record is not consulted, so leftover values
// of an earlier path do not show. GetCurrentTotalDistance follows the same rule.
void GetCurrentCompleteDistance(lua_State* L, const ModuleCall&) {
  LuaScriptMgr::Push(L, Main::HostPalyer.Get() != nullptr ? CHostPathFindingInfo::Instance().DistanceCompleted() : 0.0f);
}

void GetCurrentTotalDistance(lua_State* L, const ModuleCall&) {
  LuaScriptMgr::Push(L, Main::HostPalyer.Get() != nullptr ? CHostPathFindingInfo::Instance().TotalDistance() : 0.0f);
}

// The host has no move behaviour to ask until the entities give it one.
void GetCurrentTargetPos(lua_State* L, const ModuleCall&) {
  const std::optional<glm::vec3> target =
      GameUtilNavigation::CurrentTargetPos ? GameUtilNavigation::CurrentTargetPos() : std::nullopt;
  // value_or is required because the argument is evaluated even when there is no target, and
  // value() would throw then. The zero vector it supplies is never pushed.
  PushVectorOrNil(L, target.has_value(), target.value_or(glm::vec3(0.0f)));
}

// ---- The current map and the weather looks ----

void SetCurrentMapInfo(lua_State*, const ModuleCall& call) {
  // The numbers are read before the text is held: under PUC Lua a bad number raises with a long
  // jump, which would leave a string already made behind.
  const std::int32_t mapId = call.Int(1);
  const std::int32_t sceneTid = call.Int(2);
  const std::string navMesh = call.String(3);
  // Without a scenes manager the call has no effect; nothing is stored for later.
  if (ScenesManager* scenes = ScenesManager::Instance()) scenes->UpdataSceneInfo(mapId, sceneTid, navMesh);
}

// Answers 0 while there is no scenes manager, as GetCurrentSceneTid does.
void GetCurrentMapId(lua_State* L, const ModuleCall&) {
  ScenesManager* scenes = ScenesManager::Instance();
  LuaScriptMgr::Push(L, scenes != nullptr ? scenes->GetCurrentMapID() : 0);
}

void GetCurrentSceneTid(lua_State* L, const ModuleCall&) {
  ScenesManager* scenes = ScenesManager::Instance();
  LuaScriptMgr::Push(L, scenes != nullptr ? scenes->GetCurrentSceneTid() : 0);
}

void ChangeSceneWeather(lua_State*, const ModuleCall& call) {
  if (ScenesManager* scenes = ScenesManager::Instance()) scenes->ChangeWeatherByEffectID(call.Int(1));
}

void ChangeSceneWeatherByMemory(lua_State*, const ModuleCall& call) {
  if (ScenesManager* scenes = ScenesManager::Instance()) scenes->ChangeWeatherByMemory(call.Int(1));
}

// The script sends x and z only; the position passed to UpdateObjects has a height of 0.
void OnHostPlayerPosChange(lua_State*, const ModuleCall& call) {
  if (ScenesManager* scenes = ScenesManager::Instance()) scenes->UpdateObjects({call.Float(1), 0.0f, call.Float(2)});
}

// A descriptor holds the script name, the accepted argument lists, one letter per result, the
// result count and the handler. In the argument lists o, s, i, v, f and b line up with the object,
// string, integer, vector, float and boolean reads of the handlers. In the result string f goes
// with a boolean instead. A change to what a handler reads or pushes has to be repeated here.
constexpr ModuleFunction kFindChild{"FindChild", {"os"}, "n", 1, &FindChild};
constexpr ModuleFunction kSetCurLayerVisible{"SetCurLayerVisible", {"*"}, "", 0, &SetCurLayerVisible};
constexpr ModuleFunction kSetLayerRecursively{"SetLayerRecursively", {"oi"}, "", 0, &SetLayerRecursively};
constexpr ModuleFunction kGetMapHeight{"GetMapHeight", {"v"}, "0", 1, &GetMapHeight};
// Two argument lists, because the handler takes the flag as optional.
constexpr ModuleFunction kGetModelHeight{"GetModelHeight", {"ob", "o"}, "0", 1, &GetModelHeight};
constexpr ModuleFunction kIsBlockedByObstacle{"IsBlockedByObstacle", {"vv"}, "f", 1, &IsBlockedByObstacle};
constexpr ModuleFunction kIsValidPosition{"IsValidPosition", {"v"}, "f", 1, &IsValidPosition};
constexpr ModuleFunction kGetNearestValidPosition{"GetNearestValidPosition", {"vf"}, "f", 1, &GetNearestValidPosition};
constexpr ModuleFunction kIsValidPositionXZ{"IsValidPositionXZ", {"ff"}, "f", 1, &IsValidPositionXZ};
constexpr ModuleFunction kChangeSceneWeather{"ChangeSceneWeather", {"i"}, "", 0, &ChangeSceneWeather};
constexpr ModuleFunction kChangeSceneWeatherByMemory{"ChangeSceneWeatherByMemory", {"i"}, "", 0,
                                                     &ChangeSceneWeatherByMemory};
constexpr ModuleFunction kOnHostPlayerPosChange{"OnHostPlayerPosChange", {"ff"}, "", 0, &OnHostPlayerPosChange};
constexpr ModuleFunction kGetScenePath{"GetScenePath", {"o"}, "e", 1, &GetScenePath};
// The lists have 7, 8 and 9 arguments: mesh and two positions, then the step size, then the slop.
// These lengths are what the count tests in the handler rely on.
constexpr ModuleFunction kCanNavigateToXYZ{
    "CanNavigateToXYZ", {"affffff", "afffffff", "affffffff"}, "f", 1, &CanNavigateToXYZ};
constexpr ModuleFunction kGetPointInPath{"GetPointInPath", {"f"}, "n", 1, &GetPointInPath};
constexpr ModuleFunction kGetCurrentCompleteDistance{"GetCurrentCompleteDistance", {"*"}, "0", 1,
                                                     &GetCurrentCompleteDistance};
constexpr ModuleFunction kGetCurrentTotalDistance{"GetCurrentTotalDistance", {"*"}, "0", 1, &GetCurrentTotalDistance};
constexpr ModuleFunction kGetCurrentTargetPos{"GetCurrentTargetPos", {"*"}, "n", 1, &GetCurrentTargetPos};
constexpr ModuleFunction kGetAllPointsInNavMesh{"GetAllPointsInNavMesh", {"svvff"}, "n", 1, &GetAllPointsInNavMesh};
constexpr ModuleFunction kGetNavDistOfTwoPoint{"GetNavDistOfTwoPoint", {"vv", "vvff"}, "0", 1, &GetNavDistOfTwoPoint};
constexpr ModuleFunction kIsCollideWithBlockable{"IsCollideWithBlockable", {"vv"}, "f", 1, &IsCollideWithBlockable};
constexpr ModuleFunction kPathFindingIsConnected{"PathFindingIsConnected", {"vv"}, "f", 1, &PathFindingIsConnected};
// Two letters and a count of 2, matching the boolean and the vector or nil that the handler pushes
// every time.
constexpr ModuleFunction kPathFindingIsConnectedWithPoint{"PathFindingIsConnectedWithPoint", {"vv"}, "fn", 2,
                                                          &PathFindingIsConnectedWithPoint};
constexpr ModuleFunction kPathFindingCanNavigateTo{"PathFindingCanNavigateTo", {"vv", "vvf"}, "f", 1,
                                                   &PathFindingCanNavigateTo};
constexpr ModuleFunction kPathFindingCanNavigateToXYZ{
    "PathFindingCanNavigateToXYZ", {"ffffff", "fffffff"}, "f", 1, &PathFindingCanNavigateToXYZ};
constexpr ModuleFunction kFindFirstConnectedPoint{"FindFirstConnectedPoint", {"vv"}, "fn", 2, &FindFirstConnectedPoint};
constexpr ModuleFunction kSetCurrentMapInfo{"SetCurrentMapInfo", {"*"}, "", 0, &SetCurrentMapInfo};
constexpr ModuleFunction kGetCurrentMapId{"GetCurrentMapId", {"*"}, "0", 1, &GetCurrentMapId};
constexpr ModuleFunction kGetCurrentSceneTid{"GetCurrentSceneTid", {"*"}, "0", 1, &GetCurrentSceneTid};
constexpr ModuleFunction kGetChargeDistance{"GetChargeDistance", {"vvf"}, "0", 1, &GetChargeDistance};

// A new function needs both a descriptor above and a row here, since Rows() exposes nothing but
// this table. The descriptors are passed as template arguments, so they must stay constexpr
// objects at namespace scope.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kFindChild>(),
    ModuleBinder::Row<kGameUtilModule, kSetCurLayerVisible>(),
    ModuleBinder::Row<kGameUtilModule, kSetLayerRecursively>(),
    ModuleBinder::Row<kGameUtilModule, kGetMapHeight>(),
    ModuleBinder::Row<kGameUtilModule, kGetModelHeight>(),
    ModuleBinder::Row<kGameUtilModule, kIsBlockedByObstacle>(),
    ModuleBinder::Row<kGameUtilModule, kIsValidPosition>(),
    ModuleBinder::Row<kGameUtilModule, kGetNearestValidPosition>(),
    ModuleBinder::Row<kGameUtilModule, kIsValidPositionXZ>(),
    ModuleBinder::Row<kGameUtilModule, kChangeSceneWeather>(),
    ModuleBinder::Row<kGameUtilModule, kChangeSceneWeatherByMemory>(),
    ModuleBinder::Row<kGameUtilModule, kOnHostPlayerPosChange>(),
    ModuleBinder::Row<kGameUtilModule, kGetScenePath>(),
    ModuleBinder::Row<kGameUtilModule, kCanNavigateToXYZ>(),
    ModuleBinder::Row<kGameUtilModule, kGetPointInPath>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentCompleteDistance>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentTotalDistance>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentTargetPos>(),
    ModuleBinder::Row<kGameUtilModule, kGetAllPointsInNavMesh>(),
    ModuleBinder::Row<kGameUtilModule, kGetNavDistOfTwoPoint>(),
    ModuleBinder::Row<kGameUtilModule, kIsCollideWithBlockable>(),
    ModuleBinder::Row<kGameUtilModule, kPathFindingIsConnected>(),
    ModuleBinder::Row<kGameUtilModule, kPathFindingIsConnectedWithPoint>(),
    ModuleBinder::Row<kGameUtilModule, kPathFindingCanNavigateTo>(),
    ModuleBinder::Row<kGameUtilModule, kPathFindingCanNavigateToXYZ>(),
    ModuleBinder::Row<kGameUtilModule, kFindFirstConnectedPoint>(),
    ModuleBinder::Row<kGameUtilModule, kSetCurrentMapInfo>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentMapId>(),
    ModuleBinder::Row<kGameUtilModule, kGetCurrentSceneTid>(),
    ModuleBinder::Row<kGameUtilModule, kGetChargeDistance>(),
};

}  // namespace

// The span refers to a table with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const LuaMethod> GameUtilNavigation::Rows() { return kRows; }

}  // namespace client
