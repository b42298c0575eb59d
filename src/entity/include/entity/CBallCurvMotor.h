// A tweened arc for thrown items: the object rises over the first part of the flight while it
// tumbles about its own x axis, then turns towards the landing point and drops onto the ground
// there. It holds no Lua callback: the scripts time the landing themselves.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "entity/CMotor.h"

namespace client {

class CBallCurvMotor : public CMotor {
 public:
  static constexpr float DEV_LENGTH = 10.0f;

  void SetParam(float h, float s) {
    _DevHeight = h;
    _DevSpeed = s;
  }
  // Nothing unless both objects exist; `angle` in degrees.
  void BallCurvFly(const glm::vec3& target, engine::SceneObject* fromObj, engine::SceneObject* bulletObj, float angle);
  size_t RunningTweens() const;

 protected:
  bool OnMove(float dt) override {
    (void)dt;
    return false;
  }
  void OnDestroy() override;

 private:
  void KillTweens();

  float _DevHeight = 2.0f;
  float _DevSpeed = 10.0f;
  std::vector<engine::tween::Tween> _TwList;
};

}  // namespace client
