#include "entity/CMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/SceneObjectWrap.h"

namespace client {

float HorizontalSqrDistance(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return std::sqrt(HorizontalSqrDistance(a, b)); }

void CMotor::ReleaseCallback() {
  // The motor owns its reference: freed now, not on the release ring's next pass, unless another
  // host holder still shares it.
  if (_CallbackFun != nullptr && _CallbackFun.use_count() == 1) {
    _CallbackFun->Dispose();
  }
  _CallbackFun.reset();
}

void CMotor::Begin(const glm::vec3& from, float speed, float tolerance, LuaFunctionPtr cb) {
  _StartPos = from;
  _HorzSpeed = std::max(speed, 0.001f);
  ReleaseCallback();
  _CallbackFun = std::move(cb);
  _Tolerance = tolerance;
  _DestTrans = engine::Handle<engine::Transform>();
}

void CMotor::Fly(const glm::vec3& from, const glm::vec3& destPos, float speed, float tolerance, LuaFunctionPtr cb) {
  Begin(from, speed, tolerance, std::move(cb));
  _DestPos = destPos;
  OnStart();
}

void CMotor::Fly(const glm::vec3& from, engine::SceneObject* destGo, float speed, float tolerance, LuaFunctionPtr cb) {
  Begin(from, speed, tolerance, std::move(cb));
  if (destGo != nullptr) {
    _DestTrans = engine::Handle<engine::Transform>(&destGo->GetTransform());
    _DestPos = destGo->GetTransform().Position();
  } else {
    _DestPos = glm::vec3(0.0f);
    NiloDebuger::LogWarningFormat("{0}'s target is null when call fly", GetSceneObject().Name());
  }
  OnStart();
}

glm::vec3 CMotor::Dest() {
  if (const engine::Transform* target = _DestTrans.Get()) {
    _DestPos = target->Position();
  }
  return _DestPos;
}

void CMotor::OnStart() {
  _LifeTime = HorizontalDistance(_StartPos, Dest()) / _HorzSpeed;
  _IsArrived = false;
  _HasFlown = true;
}

void CMotor::Update() {
  // Idle until the first flight: a motor added and not yet flown must not drag its object.
  if (_IsArrived || !_HasFlown) {
    return;
  }
  const float dt = GetEngine().GetTime().DeltaTime();
  _LifeTime -= dt;
  if (OnMove(dt)) {
    return;
  }
  const bool timedOut = _LifeTime < 0.0f;
  _IsArrived = timedOut || HasTarget();
  if (_IsArrived) {
    Report(timedOut);
  }
}

void CMotor::Report(bool timedOut) {
  if (_CallbackFun == nullptr) {
    return;
  }
  // Held by a copy: the callback may fly this motor again, which replaces the member.
  const LuaFunctionPtr callback = _CallbackFun;
  try {
    callback->Invoke(&GetSceneObject(), timedOut);
  } catch (const LuaScriptException& error) {
    NiloDebuger::LogLuaError(error.what());
  }
}

CMotor::Aim CMotor::AimAtDest() {
  Aim aim{Dest(), GetTransform().Position(), 0.0f, glm::vec3(0.0f)};
  const glm::vec3 v = aim.dest - aim.position;
  aim.length = glm::length(v);
  if (aim.length >= 0.001f) {
    aim.dir = v / aim.length;
  }
  return aim;
}

bool CMotor::StepOrLand(const Aim& aim, float length, glm::vec3* next) {
  const glm::vec3 stepped = aim.position + aim.dir * length;
  if (next != nullptr) {
    *next = stepped;
  }
  // Landing only once the step would pass the point, so a step that just reaches it is flown. A
  // flight with no horizontal part (straight up or down) has nothing to compare across: it lands
  // once the step is longer than what is left, or it would swing about its point for ever.
  const float left = HorizontalSqrDistance(aim.position, aim.dest);
  // Within a millimetre there is no direction left to step along: it lands rather than hover.
  const bool lands = aim.length < 0.001f ||
                     (left > 0.0f ? HorizontalSqrDistance(aim.position, stepped) > left : length > aim.length);
  GetTransform().SetPosition(lands ? aim.dest : stepped);
  return lands;
}

void CMotor::Face(const glm::vec3& dest, const glm::vec3& dir) {
  const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
  if (glm::length(dir) < 1e-6f) {
    return;
  }
  const glm::vec3 up = dir == worldUp ? worldUp : glm::cross(dir, glm::cross(worldUp, dir));
  GetTransform().LookAt(dest, glm::length(up) < 1e-6f ? worldUp : up);
}

void CMotor::OnDestroy() {
  ReleaseCallback();
  _DestTrans = engine::Handle<engine::Transform>();
}

}  // namespace client
