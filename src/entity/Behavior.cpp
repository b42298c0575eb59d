/*
 * Base of the movement behaviours: it holds the owner's transform, looks up the owner's
 * ObjectBehaviour on demand, and ends a run by passing a result code to a Lua function. Init has
 * to come first, because placing, turning and the component lookup go through the owner and
 * quietly do nothing without one. The finish callback stays held until it is replaced, released or
 * has run. The factory at the end turns a behaviour type into a new object.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Log.h"
#include "entity/Behaviors.h"
#include "entity/ObjectBehaviour.h"
#include "scripting/LuaException.h"
#include "scripting/LuaScriptMgr.h"
#include "world/NavMeshManager.h"

namespace client {

Behavior::~Behavior() { ReleaseCallback(); }

void Behavior::Init(engine::Transform& trans, OBJ_TYPE objType) {
  _Owner = &trans;
  _OwnerType = objType;
}

ObjectBehaviour* Behavior::Component() {
  // A null result is not remembered: the lookup repeats on the next call, so a component added
  // after Init is still found.
  if (_ObjectComponent.Get() == nullptr) {
    if (engine::Transform* owner = _Owner.Get()) _ObjectComponent = owner->GetSceneObject().GetComponent<ObjectBehaviour>();
  }
  return _ObjectComponent.Get();
}

float Behavior::OffsetY() {
  ObjectBehaviour* c = Component();
  return c != nullptr ? c->OffsetY : 0.0f;
}

float Behavior::GroundY(const glm::vec3& p) { return CEngineUtil::GetMapHeight(p, 0.0f) + OffsetY(); }

void Behavior::PlaceAt(const glm::vec3& p) {
  if (engine::Transform* owner = _Owner.Get()) owner->SetPosition({p.x, GroundY(p), p.z});
}

bool Behavior::OwnerHasTurn() {
  ObjectBehaviour* c = Component();
  return c != nullptr && c->HasTurnBehavior();
}

bool Behavior::IsValidPositionStrict(const glm::vec3& pos) {
  if (!NavMeshManager::HasInstance()) return false;
  return NavMeshManager::Instance().IsValidPositionStrict(pos, false, 0.2f);
}

void Behavior::ReleaseCallback() {
  if (OnFinishCallbackRef) {
    // Moving the reference out empties the member before Release runs, so a nested call finds
    // nothing left to release.
    LuaFunctionPtr held = std::move(OnFinishCallbackRef);
    if (!held->IsDisposed()) held->Release();
  }
}

void Behavior::ReplaceCallback(LuaFunctionPtr cb) {
  ReleaseCallback();
  OnFinishCallbackRef = std::move(cb);
}

void Behavior::RealOnFinish(BEHAVIOR_RETCODE ret, const glm::vec3& moveDir) {
  IsInCallback = true;
  const engine::Transform* owner = _Owner.Get();
  // The stop is stamped before the callback runs, so a move that the callback starts is stamped
  // after it and not cancelled by it.
  SyncMoveStamp(moveDir, true, true, owner != nullptr ? owner->Position() : glm::vec3(0.0f));
  if (OnFinishCallbackRef) {
    // Held here as well: the callback may replace the one the behaviour holds while it runs.
    const LuaFunctionPtr running = OnFinishCallbackRef;
    if (!running->IsDisposed() && LuaScriptMgr::HasInstance() && LuaScriptMgr::Instance().GetL() != nullptr) {
      try {
        running->Call(static_cast<double>(static_cast<std::int32_t>(ret)));
      } catch (const LuaException& error) {
        NiloDebuger::LogLuaError(error.what());
      }
    }
    // ReActive is read after the call, so a value set while the callback runs still decides
    // whether the reference is kept.
    if (!ReActive) ReleaseCallback();
  }
  IsInCallback = false;
}

void Behavior::SyncMoveStamp(const glm::vec3& moveDir, bool isStop, bool forceSync, const glm::vec3& destPos) {
  if (_Type != BehaviorType::Move && _Type != BehaviorType::Follow && _Type != BehaviorType::JoyStickMove) return;
  if (ObjectBehaviour* c = Component()) c->SyncHostMoveInfo(moveDir, isStop, forceSync, destPos);
}

void Behavior::TickAdjustDir(const glm::vec3& destDir) {
  engine::Transform* owner = _Owner.Get();
  if (_ObjectComponent.Get() == nullptr || owner == nullptr) return;
  // Both directions are flattened so that the owner turns about the vertical only; one with almost
  // no horizontal part gives no heading, and the turn is skipped.
  const glm::vec3 flatDest(destDir.x, 0.0f, destDir.z);
  glm::vec3 fwd = owner->Forward();
  fwd.y = 0.0f;
  if (glm::length(flatDest) < 1e-6f || glm::length(fwd) < 1e-6f) return;
  const glm::quat a = engine::Transform::LookRotation(flatDest);
  const glm::quat b = engine::Transform::LookRotation(fwd);
  // Each call covers a fraction of the angle left, regardless of frame time: with a factor of 0.5,
  // 90 degrees shrinks to 45, then 22.5.
  owner->SetRotation(glm::slerp(b, a, RotationLerpFactor));
}

std::unique_ptr<Behavior> BehaviorFactory::CreateBehavior(BehaviorType type) {
  switch (type) {
    case BehaviorType::Move:
      return std::make_unique<MoveBehavior>();
    case BehaviorType::Turn:
      return std::make_unique<TurnBehavior>();
    case BehaviorType::Dash:
      return std::make_unique<DashBehavior>();
    case BehaviorType::Follow:
      return std::make_unique<FollowBehavior>();
    case BehaviorType::Adsorb:
      return std::make_unique<AdsorbBehavior>();
    case BehaviorType::JoyStickMove:
      return std::make_unique<JoyStickBehavior>();
    default:
      // An unlisted type yields null, so the caller has to test the result.
      engine::Log::Warning("Undefined Behavior Type");
      return nullptr;
  }
}

}  // namespace client
