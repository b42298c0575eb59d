/*
 * Drives one entity: each Tick runs its timers, checks a subobject's collisions, advances its
 * active behaviours and tilts players to the ground. Behaviours move between an active and an
 * inactive list, so an ended one is reused instead of made again. Events go to the entity's Lua
 * table through a registry reference set by SetInfo, and movement goes to global Lua functions.
 * Callbacks may remove behaviours or recycle the entity in the middle of a pass, so much of the
 * code guards against that. Reset returns the component to a blank state for its next use.
 */
#include "entity/ObjectBehaviour.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "entity/Behaviors.h"
#include "entity/CLogicObjectMan.h"
#include "entity/EntityCompanions.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaScriptMgr.h"
#include "world/CMapUtil.h"

namespace client {
namespace {

constexpr std::size_t kBehaviorKinds = static_cast<std::size_t>(BehaviorType::Count);

// Null when there is no script manager; callers then drop the call, so late events during teardown
// do nothing.
lua_State* LiveState() {
  if (!LuaScriptMgr::HasInstance()) return nullptr;
  return LuaScriptMgr::Instance().GetL();
}

float EngineTime() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetTime().TimeSinceStart() : 0.0f;
}

float FrameTime() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetTime().DeltaTime() : 0.0f;
}

void PushArg(lua_State* L, std::int32_t v) { LuaDLL::lua_pushnumber(L, static_cast<double>(v)); }
void PushArg(lua_State* L, double v) { LuaDLL::lua_pushnumber(L, v); }
void PushArg(lua_State* L, float v) { LuaDLL::lua_pushnumber(L, static_cast<double>(v)); }
void PushArg(lua_State* L, bool v) { LuaDLL::lua_pushboolean(L, v ? 1 : 0); }
void PushArg(lua_State* L, const glm::vec3& v) { LuaScriptMgr::Push(L, v); }

// A protected call of the global `name` with `args`; nothing when the global is nil.
template <class... Args>
void CallGlobal(const char* name, const Args&... args) {
  lua_State* L = LiveState();
  if (L == nullptr) return;
  // One reference to the packed arguments fits in std::function's own storage; a reference per
  // argument would not, and the move sync sends fifteen of them a few times a second.
  const auto packed = std::forward_as_tuple(args...);
  // The qualified name picks the function of the outer namespace; unqualified, it would find this
  // template. The lambda refers to packed, which lives on this stack, so it must not be kept after
  // the call.
  client::CallGlobal(L, name, [&packed](lua_State* state) {
    std::apply([state](const auto&... arg) { (PushArg(state, arg), ...); }, packed);
    return static_cast<int>(sizeof...(Args));
  });
}

}  // namespace

// An empty hook is a normal state: Tick then runs as not paused, and the map id and server time
// count as 0.
void EntityServices::Reset() {
  SetCameraQuickFollow = nullptr;
  JoystickInstance = nullptr;
  JoystickMoveDir = nullptr;
  SetJoystickDragEnd = nullptr;
  IsProcessingPaused = nullptr;
  CurrentMapId = nullptr;
  ServerTime = nullptr;
}

ObjectBehaviour::ObjectBehaviour() = default;

ObjectBehaviour::~ObjectBehaviour() = default;

void ObjectBehaviour::OnDestroy() {
  CLogicObjectMan<ObjectBehaviour>::Instance().Remove(this);
  Reset();
}

// ObjType must be set beforehand, as it decides whether the radius is published for the host
// player. The old Lua reference is released first, or its registry slot would leak when an entity
// is attached twice.
void ObjectBehaviour::SetInfo(int obj_ref, std::int32_t id, float r) {
  UnrefLuaObject();
  _LuaObjectRef = obj_ref;
  _32BitID = id;
  _Radius = r;
  if (ObjType == OBJ_TYPE::HOSTPLAYER) Main::HostPlayerRadius = r;
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 0) _SubobjectCollideTrans = self.GetChild(0);
}

void ObjectBehaviour::UnrefLuaObject() {
  // -2 is Lua's LUA_NOREF, used here for no reference held, so a second release does nothing. If
  // the script manager is gone, the number is just forgotten.
  if (_LuaObjectRef == -2) return;
  if (LuaScriptMgr::HasInstance()) {
    LuaScriptMgr::Instance().SafeUnRef(_LuaObjectRef);
  }
  _LuaObjectRef = -2;
}

void ObjectBehaviour::OnRecycle() {
  // Runs before the reset, so the callback still sees the entity's id, type and Lua reference.
  if (OnRecycleCallback) OnRecycleCallback(*this);
  Reset();
}

void ObjectBehaviour::Reset() {
  // Every step runs even when one fails, so a recycled component never keeps what an earlier
  // attachment gave it.
  const auto step = [](const char* what, auto&& run) {
    try {
      run();
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("ObjectBehaviour.Reset ") + what + ": " + error.what());
    }
  };
  step("colliders", [this] { _Colliders.clear(); });
  step("lua reference", [this] { UnrefLuaObject(); });
  step("behaviours", [this] { ClearAllBehavior(); });
  step("timers", [this] {
    if (_TimerList) {
      _TimerList->Clear();
      // A timer callback may recycle the entity while the list is ticking. Freeing it then would
      // pull it from under its own loop, so it is emptied and kept.
      if (!_TimerList->IsTicking()) _TimerList.reset();
    }
  });
  _SubobjectCollideTrans = nullptr;
  // Has to come before ObjType is cleared below, or the host's radius would stay published.
  if (ObjType == OBJ_TYPE::HOSTPLAYER) Main::HostPlayerRadius = 0.1f;
  OffsetY = 0.0f;
  UsingGroundNormal = false;
  PhysicsHandler = nullptr;
  _32BitID = 0;
  _Radius = 0.0f;
  ObjType = OBJ_TYPE::NONE;
}

// The order matters: ground alignment comes last, so that it tilts the rotation the behaviours
// have just set. A pause skips everything, timers included.
void ObjectBehaviour::Tick(float /*dt*/) {
  if (EntityServices::IsProcessingPaused && EntityServices::IsProcessingPaused()) return;
  if (!IgnoreTimer && _TimerList) _TimerList->Tick(false);
  if (!IgnoreCollisionDetecr) SubobjectCollisionCheck();
  if (!IgnoreBehavior) {
    BehaviorPass();
    GroundAlignment();
  }
}

// Reports each entity once: ids already told are kept in _Colliders until Reset. The id 0 stands
// for blockable scenery, so the first such hit covers all later ones.
void ObjectBehaviour::SubobjectCollisionCheck() {
  if (ObjType != OBJ_TYPE::SUBOBJECT || _Radius < 0.001f) return;
  engine::Transform* centre = _SubobjectCollideTrans.Get();
  if (centre == nullptr) return;
  // Held by handle: a collision callback may destroy what the overlap found.
  std::vector<engine::Handle<engine::Collider>> hits;
  for (engine::Collider* c : engine::Physics::OverlapSphere(centre->Position(), _Radius, CEngineUtil::LayerMaskObstacle)) {
    hits.emplace_back(c);
  }
  const auto seen = [this](std::int32_t id) { return std::find(_Colliders.begin(), _Colliders.end(), id) != _Colliders.end(); };
  const engine::Handle<ObjectBehaviour> self(this);
  for (const engine::Handle<engine::Collider>& held : hits) {
    // The callback of the previous round may have destroyed or recycled this object. The handle is
    // asked first, since reading ObjType of a destroyed object would be invalid.
    if (self.Get() == nullptr || ObjType != OBJ_TYPE::SUBOBJECT) break;
    engine::Collider* collider = held.Get();
    if (collider == nullptr) continue;
    const int layer = collider->GetSceneObject().Layer();
    if (layer == CEngineUtil::Layer_Player || layer == CEngineUtil::Layer_NPC || layer == CEngineUtil::Layer_HostPlayer) {
      engine::Transform* parent = collider->GetTransform().Parent();
      ObjectBehaviour* other = parent != nullptr ? parent->GetSceneObject().GetComponent<ObjectBehaviour>() : nullptr;
      if (other != nullptr && !seen(other->_32BitID)) {
        const std::int32_t id = other->_32BitID;
        // Noted before the callback, which may run this check again or free the object.
        _Colliders.push_back(id);
        OnCollideWithOther(id, CollideEntityType::All);
      }
    } else if (layer == CEngineUtil::Layer_Blockable && !seen(0)) {
      _Colliders.push_back(0);
      OnCollideWithOther(0, CollideEntityType::All);
    }
  }
}

// Goes by index because callbacks can add, remove or clear behaviours during the loop. The depth
// is a counter so that a pass started inside another doesn't free what the outer one still uses.
void ObjectBehaviour::BehaviorPass() {
  if (ObjType == OBJ_TYPE::SUBOBJECT) return;
  const float step = FrameTime();
  ++_PassDepth;
  std::size_t i = 0;
  while (i < _ActiveBehaviorList.size()) {
    Behavior* b = _ActiveBehaviorList[i].get();
    const bool finished = b->Tick(step);
    if (finished) {
      // Set when the behaviour was added again from its own callback: it has a new run ahead and
      // stays active.
      if (b->ReActive) {
        b->ReActive = false;
      } else {
        RemoveBehavior(b->Type());
      }
    }
    // The successor is whatever follows the ticked behaviour now; the callbacks may have moved
    // it or taken it out.
    const auto at = std::find_if(_ActiveBehaviorList.begin(), _ActiveBehaviorList.end(),
                                 [b](const std::unique_ptr<Behavior>& p) { return p.get() == b; });
    // With A, B, C and B ticked at index 1: if B was removed, index 1 now holds C; if A was
    // removed instead, B is at 0 and the next index is again 1.
    i = at != _ActiveBehaviorList.end() ? static_cast<std::size_t>(at - _ActiveBehaviorList.begin()) + 1 : i;
  }
  if (--_PassDepth == 0) _Retired.clear();
}

void ObjectBehaviour::GroundAlignment() {
  if (!UsingGroundNormal || !IsPlayer(ObjType)) return;
  engine::Transform& t = GetTransform();
  const glm::quat ground = CMapUtil::GetMapNormalRotation(t.Position(), t.Forward(), 0.75f);
  t.SetRotation(glm::slerp(t.Rotation(), ground, Behavior::RotationLerpFactor));
}

// Returns the active behaviour of this kind, else revives an inactive one, else makes one; null if
// the factory has none. The behaviour stays owned by the lists.
Behavior* ObjectBehaviour::AddBehavior(BehaviorType type) {
  for (auto& b : _ActiveBehaviorList) {
    if (b->Type() == type) {
      // BehaviorPass would remove it after the callback; the flag asks for it to stay.
      if (b->IsInCallback) b->ReActive = true;
      return b.get();
    }
  }
  for (auto it = _InactiveBehaviorList.begin(); it != _InactiveBehaviorList.end(); ++it) {
    if ((*it)->Type() == type) {
      Behavior* b = it->get();
      _ActiveBehaviorList.push_back(std::move(*it));
      _InactiveBehaviorList.erase(it);
      if (type == BehaviorType::Turn) _ActiveTurnBehaviorList.push_back(b);
      b->IsInCallback = false;
      return b;
    }
  }
  std::unique_ptr<Behavior> made = BehaviorFactory::CreateBehavior(type);
  if (!made) return nullptr;
  // An entity holds each kind at most once, moved between the two lists as it starts and ends:
  // with room for every kind in both from the first one on, a walk that ends in some later frame
  // hands its behaviour over without growing anything.
  if (_ActiveBehaviorList.capacity() < kBehaviorKinds) _ActiveBehaviorList.reserve(kBehaviorKinds);
  if (_InactiveBehaviorList.capacity() < kBehaviorKinds) _InactiveBehaviorList.reserve(kBehaviorKinds);
  if (type == BehaviorType::Turn && _ActiveTurnBehaviorList.capacity() == 0) _ActiveTurnBehaviorList.reserve(1);
  // Init runs for a new object alone; a revived one keeps the transform and type it got then.
  made->Init(GetTransform(), ObjType);
  Behavior* b = made.get();
  _ActiveBehaviorList.push_back(std::move(made));
  if (type == BehaviorType::Turn) _ActiveTurnBehaviorList.push_back(b);
  return b;
}

void ObjectBehaviour::RemoveBehavior(BehaviorType type) {
  const auto it = std::find_if(_ActiveBehaviorList.begin(), _ActiveBehaviorList.end(),
                               [type](const std::unique_ptr<Behavior>& b) { return b->Type() == type; });
  // A behaviour inside its callback is still running, so the request is ignored; BehaviorPass
  // removes it once its Tick reports the end.
  if (it == _ActiveBehaviorList.end() || (*it)->IsInCallback) return;
  Behavior* b = it->get();
  b->ReleaseCallback();
  b->OnRemove();
  // OnRemove may itself have changed the list.
  const auto again = std::find_if(_ActiveBehaviorList.begin(), _ActiveBehaviorList.end(),
                                  [b](const std::unique_ptr<Behavior>& p) { return p.get() == b; });
  if (again == _ActiveBehaviorList.end()) return;
  _InactiveBehaviorList.push_back(std::move(*again));
  _ActiveBehaviorList.erase(again);
  if (type == BehaviorType::Turn) std::erase(_ActiveTurnBehaviorList, b);
}

Behavior* ObjectBehaviour::GetActiveBehavior(BehaviorType type) const {
  for (const auto& b : _ActiveBehaviorList) {
    if (b->Type() == type) return b.get();
  }
  return nullptr;
}

// Releases the callbacks in both lists first, then drops the behaviours. Unlike RemoveBehavior it
// doesn't call OnRemove.
void ObjectBehaviour::ClearAllBehavior() {
  for (auto& b : _ActiveBehaviorList) b->ReleaseCallback();
  for (auto& b : _InactiveBehaviorList) b->ReleaseCallback();
  _ActiveTurnBehaviorList.clear();
  if (_PassDepth > 0) {
    // A callback inside the pass cleared the entity: the behaviour it runs in must outlive it.
    for (auto& b : _ActiveBehaviorList) _Retired.push_back(std::move(b));
    for (auto& b : _InactiveBehaviorList) _Retired.push_back(std::move(b));
  }
  _ActiveBehaviorList.clear();
  _InactiveBehaviorList.clear();
}

float ObjectBehaviour::GetHostPlayerMoveSpeed() const {
  const auto* move = GetActive<MoveBehavior>();
  const auto* stick = GetActive<JoyStickBehavior>();
  // Adsorb adds to other movement, so the velocities are summed as vectors: (3,0,0) and (0,0,4)
  // give a speed of 5, not 7.
  if (const auto* adsorb = GetActive<AdsorbBehavior>()) {
    glm::vec3 v = adsorb->Velocity();
    if (move != nullptr) v += move->Velocity();
    if (stick != nullptr) v += stick->Velocity();
    return glm::length(v);
  }
  if (move != nullptr) return move->MoveSpeed();
  if (stick != nullptr) return stick->MoveSpeed();
  if (const auto* follow = GetActive<FollowBehavior>()) return follow->MoveSpeed();
  return 0.0f;
}

void ObjectBehaviour::SetUseGroundNormal(bool bNormal) {
  UsingGroundNormal = bNormal;
  // Ground alignment stops at once, so the tilt it left has to be taken out here.
  if (!bNormal && IsPlayer(ObjType)) {
    engine::Transform& t = GetTransform();
    t.SetRotation(CMapUtil::GetUpNormalRotation(t.Forward()));
  }
}

bool ObjectBehaviour::SetYOffset(float yOffset) {
  OffsetY = yOffset;
  return !_ActiveBehaviorList.empty();
}

CTimerList& ObjectBehaviour::Timers() {
  if (!_TimerList) _TimerList = std::make_unique<CTimerList>();
  return *_TimerList;
}

std::int32_t ObjectBehaviour::AddTimer(float ttl, bool bOnce, int cb, std::string_view debugInfo) {
  return Timers().AddTimer(ttl, bOnce, cb, debugInfo);
}

void ObjectBehaviour::RemoveTimer(std::int32_t id) {
  // Checked without Timers(), which would create a list just to remove from it.
  if (id > 0 && _TimerList) _TimerList->RemoveTimer(id);
}

void ObjectBehaviour::ResetTimer(std::int32_t id) {
  if (id > 0 && _TimerList) _TimerList->ResetTimer(id);
}

// Calls a method on the entity's Lua table, with the table itself as the first argument. False
// covers no Lua, no reference, a value that isn't a table and a call that delivers no result.
template <class... Args>
bool ObjectBehaviour::CallTable(const char* function, bool wantResult, const Args&... args) {
  lua_State* L = LiveState();
  if (L == nullptr || _LuaObjectRef == -2) return false;
  const int top = LuaDLL::lua_gettop(L);
  LuaDLL::lua_rawgeti(L, LUA_REGISTRYINDEX, _LuaObjectRef);
  if (!LuaDLL::lua_istable(L, -1)) {
    LuaDLL::lua_settop(L, top);
    return false;
  }
  LuaDLL::lua_getfield(L, -1, function);
  // The stack holds the table, the function, the table again as self, then the arguments; hence
  // the count of one more than the arguments.
  LuaDLL::lua_pushvalue(L, -2);
  (PushArg(L, args), ...);
  bool answer = false;
  LuaCallShape shape{LuaHandler::None, wantResult ? 1 : 0, nullptr};
  if (wantResult) {
    shape.readResults = [&answer](lua_State* state, int first) { answer = LuaDLL::lua_toboolean(state, first) != 0; };
  }
  CallOnStack(L, static_cast<int>(sizeof...(Args)) + 1, shape);
  LuaDLL::lua_settop(L, top);
  return answer;
}

void ObjectBehaviour::OnClick() { CallTable("OnClick", false); }

bool ObjectBehaviour::OnCollideWithOther(std::int32_t colliderId, CollideEntityType collideEntityType) {
  return CallTable("OnCollideWithOther", true, colliderId, static_cast<std::int32_t>(collideEntityType));
}

bool ObjectBehaviour::OnCollidingHuge(std::int32_t collider_id) { return CallTable("OnCollidingHuge", true, collider_id); }

void ObjectBehaviour::OnPhysicsEventEnter(engine::SceneObject& other, const glm::vec3& pos) {
  // A weapon without owner info has nobody to credit, so its hit is dropped.
  if (const auto* owner = other.GetComponent<CWeaponOwnerInfo>()) {
    CallTable("OnPhysicsTriggerEvent", false, owner->Owner32BitID, pos);
  }
}

void ObjectBehaviour::SyncHostMoveInfo(const glm::vec3& moveDir, bool isStop, bool forceSync, const glm::vec3& destPos) {
  if (ObjType != OBJ_TYPE::HOSTPLAYER || !NeedSyncPos) return;
  const float now = EngineTime();
  if (!forceSync && now - LastSyncTimestamp < SyncIntervalTime) return;
  const std::int32_t mapId = EntityServices::CurrentMapId ? EntityServices::CurrentMapId() : 0;
  if (mapId != 0) {
    const engine::Transform& t = GetTransform();
    const glm::vec3 pos = t.Position();
    const glm::vec3 fwd = t.Forward();
    // Milliseconds since the last sync, cut to a whole number: 12.25 against 12.0 gives 250.
    const auto elapsed = static_cast<std::int32_t>(std::trunc((now - LastSyncTimestamp) * 1000.0f));
    const double server = EntityServices::ServerTime ? EntityServices::ServerTime() : 0.0;
    CallGlobal("SendProtocol_RoleMove", std::int32_t{1}, _32BitID, elapsed, server, mapId, isStop, true, pos.x, pos.z,
               fwd.x, fwd.z, moveDir.x, moveDir.z, destPos.x, destPos.z);
  }
  // Updated even without a map id, so the next unforced try also waits out the interval.
  LastSyncTimestamp = EngineTime();
}

void ObjectBehaviour::SyncHostDashCollideInfo(std::int32_t colliderId, bool restartDash) {
  CallGlobal("SendProtocol_EntityCollide", colliderId, std::int32_t{restartDash ? 1 : 0});
}

void ObjectBehaviour::SyncHostDashInfo(const glm::vec3& curPos, const glm::vec3& curDir, const glm::vec3& destPos) {
  CallGlobal("SendProtocol_SkillMoveTurn", curPos.x, curPos.z, curDir.x, curDir.z, destPos.x, destPos.z);
}

}  // namespace client
