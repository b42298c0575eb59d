// The component on an entity model's root that ties the model to the entity's Lua table: it
// holds the table's registry reference, the entity's id, kind, radius and height above the
// ground, owns the entity's movement behaviours and its own timers, and is the host's one way to
// call back into the table (clicks, sub-object collisions, dash collisions, weapon hits). Every
// attached component is listed in CLogicObjectMan<ObjectBehaviour>, which ticks it once a frame.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/IRecyclable.h"
#include "core/CTimerList.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "entity/EntityEnums.h"

namespace client {

class Behavior;
class CPhysicsEventTransfer;

// What the behaviours need of the layers above the entities: the game camera's quick follow and
// the on-screen joystick. Start-up fills them; unset, there is no camera and no joystick.
struct EntityServices {
  static inline std::function<void(bool)> SetCameraQuickFollow;
  // The current joystick, or null.
  static inline std::function<engine::Object*()> JoystickInstance;
  static inline std::function<glm::vec3(engine::Object&)> JoystickMoveDir;
  // Fills the joystick's single drag-end slot (an empty function empties it).
  static inline std::function<void(engine::Object&, std::function<void()>)> SetJoystickDragEnd;
  // Whether the session holds back everything the scripts would see this frame.
  static inline std::function<bool()> IsProcessingPaused;
  // The current map id; 0 when none.
  static inline std::function<std::int32_t()> CurrentMapId;
  static inline std::function<double()> ServerTime;
  static void Reset();
};

class ObjectBehaviour : public engine::Component, public IRecyclable {
 public:
  ObjectBehaviour();
  ~ObjectBehaviour() override;

  static inline std::function<void(ObjectBehaviour&)> OnRecycleCallback;
  static inline float SyncIntervalTime = 0.2f;
  static inline float LastSyncTimestamp = 0.0f;

  bool IgnoreTimer = false;
  bool IgnoreCollisionDetecr = false;
  bool IgnoreBehavior = false;
  OBJ_TYPE ObjType = OBJ_TYPE::NONE;
  bool NeedSyncPos = false;
  bool UsingGroundNormal = false;
  float OffsetY = 0.0f;
  engine::Handle<CPhysicsEventTransfer> PhysicsHandler;

  std::int32_t ID32Bit() const { return _32BitID; }
  float Radius() const { return _Radius; }
  int LuaObjectRef() const { return _LuaObjectRef; }

  void SetInfo(int obj_ref, std::int32_t id, float r);
  void UnrefLuaObject();
  void OnRecycle() override;
  virtual void Tick(float dt);
  void Reset();

  Behavior* AddBehavior(BehaviorType type);
  void RemoveBehavior(BehaviorType type);
  bool HasBehavior(BehaviorType type) const { return GetActiveBehavior(type) != nullptr; }
  bool HasTurnBehavior() const { return !_ActiveTurnBehaviorList.empty(); }
  Behavior* GetActiveBehavior(BehaviorType type) const;
  template <class B>
  B* GetActive() const {
    return dynamic_cast<B*>(GetActiveBehavior(B::kType));
  }
  void ClearAllBehavior();
  std::size_t ActiveBehaviorCount() const { return _ActiveBehaviorList.size(); }
  std::size_t InactiveBehaviorCount() const { return _InactiveBehaviorList.size(); }

  float GetHostPlayerMoveSpeed() const;
  void SetUseGroundNormal(bool bNormal);
  bool SetYOffset(float yOffset);

  std::int32_t AddTimer(float ttl, bool bOnce, int cb, std::string_view debugInfo);
  void RemoveTimer(std::int32_t id);
  void ResetTimer(std::int32_t id);
  int GetTimerCount() const { return _TimerList ? _TimerList->GetTimerCount() : 0; }
  // Made on first use, for the scripts' TimerUtil.
  CTimerList& Timers();

  void OnClick();
  bool OnCollideWithOther(std::int32_t colliderId, CollideEntityType collideEntityType);
  bool OnCollidingHuge(std::int32_t collider_id);
  void OnPhysicsEventEnter(engine::SceneObject& other, const glm::vec3& pos);

  // Host movement reports, handed to the scripts' senders.
  void SyncHostMoveInfo(const glm::vec3& moveDir, bool isStop, bool forceSync, const glm::vec3& destPos);
  void SyncHostDashCollideInfo(std::int32_t colliderId, bool restartDash);
  void SyncHostDashInfo(const glm::vec3& curPos, const glm::vec3& curDir, const glm::vec3& destPos);

  bool TicksEachFrame() const override { return false; }

 protected:
  void OnDestroy() override;

 private:
  // Calls the table's function by name as a method; false when nothing could be called.
  template <class... Args>
  bool CallTable(const char* function, bool wantResult, const Args&... args);
  void SubobjectCollisionCheck();
  void BehaviorPass();
  void GroundAlignment();

  std::vector<std::unique_ptr<Behavior>> _ActiveBehaviorList;
  std::vector<std::unique_ptr<Behavior>> _InactiveBehaviorList;
  std::vector<Behavior*> _ActiveTurnBehaviorList;
  // Behaviours cleared while a pass was inside one of them: freed once the pass is done.
  std::vector<std::unique_ptr<Behavior>> _Retired;
  int _PassDepth = 0;
  std::vector<std::int32_t> _Colliders;
  int _LuaObjectRef = -2;
  std::unique_ptr<CTimerList> _TimerList;
  std::int32_t _32BitID = 0;
  float _Radius = 0.0f;
  engine::Handle<engine::Transform> _SubobjectCollideTrans;
};

}  // namespace client
