// A motor flies one scene object (a projectile, a thrown item, an effect) from a start point to a
// fixed point or to a moving target object, and tells a Lua callback when it has arrived or its
// time has run out. Each motor advances in its own per-frame callback, apart from the entity
// registry; the derived classes are the curves.
//
// A flight to a target object is reported on the frame its curve arrives; a flight to a fixed
// point only once its life time (horizontal distance / speed) has run out, so the scripts can
// time a hit from the launch however the curve went.
#pragma once

#include <glm/vec3.hpp>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "scripting/LuaValue.h"

namespace client {

class CMotor : public engine::Component, public IRecyclable {
 public:
  // Fly to a fixed point.
  void Fly(const glm::vec3& from, const glm::vec3& destPos, float speed, float tolerance, LuaFunctionPtr cb);
  // Fly to a target object; a missing one leaves the destination at the origin and warns.
  void Fly(const glm::vec3& from, engine::SceneObject* destGo, float speed, float tolerance, LuaFunctionPtr cb);

  bool IsArrived() const { return _IsArrived; }
  float LifeTime() const { return _LifeTime; }
  float HorzSpeed() const { return _HorzSpeed; }
  bool HoldsCallback() const { return _CallbackFun != nullptr; }
  // The destination the curves steer to: the target's position while it lives, else the last one.
  glm::vec3 Dest();

  void OnRecycle() override {}
  bool DestroyOnRecycle() const override { return true; }

 protected:
  // Answers true while still flying.
  virtual bool OnMove(float dt) = 0;
  virtual void OnStart();

  void Update() override;
  void OnDestroy() override;

  // Where the destination lies from the object before a move; `dir` is zero when it sits on it.
  struct Aim {
    glm::vec3 dest;
    glm::vec3 position;
    float length;
    glm::vec3 dir;
  };
  Aim AimAtDest();
  // Moves `length` along the aim, or onto the destination when the step would pass it (also when
  // it already sits there, so it cannot hover for ever); true when it landed.
  bool StepOrLand(const Aim& aim, float length, glm::vec3* next = nullptr);
  // Looks at `dest` after a move; `dir` is the unit direction to it from before the move.
  void Face(const glm::vec3& dest, const glm::vec3& dir);
  bool HasTarget() const { return _DestTrans.Get() != nullptr; }

  glm::vec3 _StartPos{0.0f};
  engine::Handle<engine::Transform> _DestTrans;
  glm::vec3 _DestPos{0.0f};
  float _HorzSpeed = 3.0f;
  float _Tolerance = 0.2f;
  LuaFunctionPtr _CallbackFun;
  bool _IsArrived = false;
  float _LifeTime = -1.0f;

 private:
  bool _HasFlown = false;
  void ReleaseCallback();
  void Begin(const glm::vec3& from, float speed, float tolerance, LuaFunctionPtr cb);
  void Report(bool timedOut);
};

// Squared and plain distance on the ground plane.
float HorizontalSqrDistance(const glm::vec3& a, const glm::vec3& b);
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b);

}  // namespace client
