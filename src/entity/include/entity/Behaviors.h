// The movement behaviours of an entity: one object per kind per entity, owned by its
// ObjectBehaviour and reused from run to run. A run starts with the kind's SetData and ends
// through RealOnFinish, which calls the run's one-shot Lua callback with the result code.
#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "entity/EntityEnums.h"
#include "scripting/LuaFunction.h"

namespace client {

class ObjectBehaviour;

// Common base of all kinds: it keeps the owner, the kind and the run's callback, while each
// subclass supplies SetData and Tick. The kind is fixed at construction; the owner and its type
// come with Init.
class Behavior {
 public:
  // One changeable value for the whole process, not one per entity, so setting it affects every
  // behaviour that reads it.
  static inline float RotationLerpFactor = 0.3f;

  explicit Behavior(BehaviorType type) : _Type(type) {}
  // Virtual because the factory hands out objects as Behavior pointers, and deleting one must run
  // the subclass destructor.
  virtual ~Behavior();
  // Not copyable, so a run's one-shot callback cannot end up held by two objects.
  Behavior(const Behavior&) = delete;
  Behavior& operator=(const Behavior&) = delete;

  void Init(engine::Transform& trans, OBJ_TYPE objType);
  BehaviorType Type() const { return _Type; }
  OBJ_TYPE OwnerType() const { return _OwnerType; }
  // Null before an owner is set and again once the transform is destroyed, so check it on each
  // use.
  engine::Transform* Owner() const { return _Owner.Get(); }

  static bool IsValidPositionStrict(const glm::vec3& pos);
  void RealOnFinish(BEHAVIOR_RETCODE ret, const glm::vec3& moveDir);
  void SyncMoveStamp(const glm::vec3& moveDir, bool isStop, bool forceSync, const glm::vec3& destPos);
  void TickAdjustDir(const glm::vec3& destDir);
  // Optional hook with an empty default; the move and dash kinds override it.
  virtual void OnRemove() {}
  // True when the run ended this frame.
  virtual bool Tick(float dt) = 0;

  // Releases the held callback and holds `cb`.
  void ReplaceCallback(LuaFunctionPtr cb);
  void ReleaseCallback();
  // Tells whether the current run still has a Lua function to call; a run started without one
  // reads false from the start.
  bool HoldsCallback() const { return OnFinishCallbackRef != nullptr; }

  bool IsInCallback = false;
  bool ReActive = false;

 protected:
  ObjectBehaviour* Component();
  // False while the owner type is still NONE.
  bool OwnerIsHost() const { return _OwnerType == OBJ_TYPE::HOSTPLAYER; }
  float OffsetY();
  // Ground height at p plus the entity's height offset.
  float GroundY(const glm::vec3& p);
  // p on the ground plus the offset.
  void PlaceAt(const glm::vec3& p);
  bool OwnerHasTurn();

  // A handle rather than a pointer, since the behaviour is reused across runs and does not own the
  // transform.
  engine::Handle<engine::Transform> _Owner;
  BehaviorType _Type;
  OBJ_TYPE _OwnerType = OBJ_TYPE::NONE;
  engine::Handle<ObjectBehaviour> _ObjectComponent;
  LuaFunctionPtr OnFinishCallbackRef;
};

// Walks to a target position. It has separate private tick paths, each returning the same ended
// flag as Tick.
class MoveBehavior : public Behavior {
 public:
  static constexpr BehaviorType kType = BehaviorType::Move;
  static constexpr float NEAREST_DIST = 0.05f;
  static constexpr int MAX_AVOID_FORCE = 4;
  MoveBehavior() : Behavior(kType) {}

  void SetData(const glm::vec3& targetPos, float speed, LuaFunctionPtr cb, float fOffset, bool autopathing);
  bool CalcHostPathFindingInfo();
  static void SetCameraQuickFollow(bool bQuick);
  bool Tick(float dt) override;
  void OnRemove() override;

  float MoveSpeed() const { return _MoveSpeed; }
  void SetMoveSpeed(float speed) { _MoveSpeed = speed; }
  const glm::vec3& TargetPos() const { return _TargetPos; }
  // Computed from the stored speed and direction, with no check that a run is active: a new object
  // with speed 2 and direction (0, 0, 1) already reports (0, 0, 2).
  glm::vec3 Velocity() const { return _MoveSpeed * _MoveDir; }

  bool IsDirChanged = true;
  bool IgnoreCollisionDetect = false;

 private:
  bool TickOtherEntity(float dt);
  bool TickNavigation(float dt);
  bool TickHostPlayer3(float dt);
  // Ends the run and returns true, so a tick path can finish and report it in a single return
  // statement.
  bool Finish(BEHAVIOR_RETCODE ret, const glm::vec3& dir) {
    RealOnFinish(ret, dir);
    return true;
  }

  float _MoveSpeed = 2.0f;
  glm::vec3 _TargetPos{0.0f};
  glm::vec3 _MoveDir{0.0f, 0.0f, 1.0f};
  int _BlockOccurCount = 0;
  float _DestOffset = 0.0f;
  bool _IsCollidedWithObjects = false;
  glm::vec3 _NavCalcStartPosition{0.0f};
  int _CollideTryCount = 0;
};

// Turns the owner over time; the start, the goal and the elapsed time are kept as state because
// one run spans many ticks.
class TurnBehavior : public Behavior {
 public:
  static constexpr BehaviorType kType = BehaviorType::Turn;
  TurnBehavior() : Behavior(kType) {}
  void SetData(const glm::vec3& dir, float speed, LuaFunctionPtr cb, bool continued, float continued_angle);
  bool Tick(float dt) override;

 private:
  glm::vec3 _StartDir{0.0f};
  glm::vec3 _DestDir{0.0f};
  float _TotalTime = 0.0f;
  float _TimePassed = 0.0f;
  bool _Continue = false;
  float _ContinueAngle = 0.0f;
  int _StepTime = 0;
  float _LastAngle = 0.0f;
  bool _TurnDirect = true;
  // GLM takes w first here, so both rotations start as the identity.
  glm::quat _TargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat _StartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float _TimeStepPassed = 0.0f;
};

class DashBehavior : public Behavior {
 public:
  static constexpr BehaviorType kType = BehaviorType::Dash;
  // Shared by all dash behaviours in the process, unlike the per-object fields below.
  static inline float LastSyncTimestamp = 0.0f;
  DashBehavior() : Behavior(kType) {}
  // Four flags in a row convert to each other silently, so a swapped pair still compiles. Their
  // order also differs from that of the fields below, where _CanChangeDir comes before
  // _OnlyCollideWithSkillTarget.
  void SetData(const glm::vec3& dest, float time, LuaFunctionPtr cbRef, bool canPierce, bool goOnAfterKill,
               bool onlyCollideWithSkillTarget, bool canChangeDir);
  bool Tick(float dt) override;
  void OnRemove() override;
  float Speed() const { return _Speed; }

 private:
  void Resume(const glm::vec3& position, float now);
  bool Blocked(std::int32_t collideId, bool restart);

  glm::vec3 _Destination{0.0f};
  float _Speed = 0.0f;
  glm::vec3 _Direction{0.0f, 0.0f, 1.0f};
  float _FinishedTime = 0.0f;
  bool _CanPierce = false;
  bool _DashContinue = false;
  bool _CanChangeDir = false;
  bool _OnlyCollideWithSkillTarget = false;
  std::int32_t _BlockedEnemyId = 0;
  glm::vec3 _LerpDestDir{0.0f};
};

// Trails a moving transform instead of a fixed point, so the goal has to be read anew from the
// handle.
class FollowBehavior : public Behavior {
 public:
  static constexpr BehaviorType kType = BehaviorType::Follow;
  static constexpr int MAX_AVOID_FORCE = 4;
  FollowBehavior() : Behavior(kType) {}
  void SetData(engine::Transform* target, float speed, float max_dis, float min_dis, bool once, LuaFunctionPtr cb_ref);
  bool Tick(float dt) override;
  float MoveSpeed() const { return _MoveSpeed; }

 private:
  // Both tick paths take the target by reference, so the handle must be resolved and tested for
  // null before either is called.
  bool TickOther(float dt, engine::Transform& target);
  bool TickHost(float dt, engine::Transform& target);

  float _MoveSpeed = 2.0f;
  engine::Handle<engine::Transform> _TargetTrans;
  // Held as squares while SetData takes plain distances: a max_dis of 3 corresponds to 9 here, to
  // be compared with a squared length.
  float _MaxDistanceSqr = 0.0f;
  float _MinDistanceSqr = 0.0f;
  bool _IsLoop = false;
  int _BlockCount = 0;
};

// The defaulted equality compares all three members, floats exactly: the same origin and position
// with speeds 2.0 and 2.5 count as different.
struct AdsorbInfo {
  std::int32_t OriginId = 0;
  float Speed = 0.0f;
  glm::vec3 Position{0.0f};
  bool operator==(const AdsorbInfo&) const = default;
};

// Holds a single AdsorbInfo, not a list, and its data call takes no Lua callback, unlike the move,
// turn, dash and follow kinds.
class AdsorbBehavior : public Behavior {
 public:
  static constexpr BehaviorType kType = BehaviorType::Adsorb;
  AdsorbBehavior() : Behavior(kType) {}
  void AddAdsorbData(std::int32_t origin, float speed, const glm::vec3& position);
  bool Tick(float dt) override;
  glm::vec3 Velocity() const;
  const AdsorbInfo& Info() const { return _AdsorbInfo; }

 private:
  AdsorbInfo _AdsorbInfo;
};

// Driven by input rather than by a destination, so SetData takes neither a target nor a callback.
class JoyStickBehavior : public Behavior {
 public:
  static constexpr BehaviorType kType = BehaviorType::JoyStickMove;
  JoyStickBehavior() : Behavior(kType) {}
  ~JoyStickBehavior() override;
  void SetData(float speed, bool changeDir);
  bool Tick(float dt) override;
  void OnStop();
  float MoveSpeed() const { return _MoveSpeed; }
  // The speed starts at 0, so this is a zero vector until a speed is set, although the direction
  // already has length 1.
  glm::vec3 Velocity() const { return _MoveSpeed * _MoveDir; }

  bool Need2ChangeDir = true;

 private:
  void MovingReport();
  void StandingReport();

  engine::Handle<engine::Object> _Joystick;
  glm::vec3 _MoveDir{0.0f, 0.0f, 1.0f};
  float _MoveSpeed = 0.0f;
  float _LastTime = 0.0f;
};

// Maps a kind to a new object that the caller owns; as null is a possible result, test it before
// calling Init.
class BehaviorFactory {
 public:
  // Null, with the engine warning, for a kind without a class.
  static std::unique_ptr<Behavior> CreateBehavior(BehaviorType type);
};

}  // namespace client
