// The camera of a skill: the rig swings on a horizontal arc around an aiming point in front of the
// caster for the skill's time, turning from its starting view to one that faces the aiming point.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "camera/HaldenCamCtrl.h"
#include "engine/SceneObject.h"

namespace client {

class CSKillActionCam : public HaldenCamCtrl {
 public:
  // The swing's clock starts here, not at Start: a swing set up late begins part-way.
  void SetData(float angle, float offset, float duration, float oriAngle);
  void Start(engine::SceneObject* target);
  // False once the swing is over; the rig then stays at the arc's end.
  bool Tick(float dt) override;
  void OnDisable() override;

  const glm::vec3& TargetPos() const { return _TargetPos; }
  float TargetDistance() const { return _TargetDistance; }

 private:
  float _AimingOffset = 0.0f;
  float _CamYawAngle = 0.0f;
  float _Duration = 0.0f;
  float _OriAngle = 0.0f;
  double _BeginTime = 0.0;
  glm::vec3 _TargetPos{0.0f};
  glm::vec3 _CameraPos{0.0f};
  // From the aiming point towards the rig's start, horizontal and of unit length.
  glm::vec3 _StartDir{0.0f, 0.0f, -1.0f};
  float _TargetDistance = 0.0f;
  glm::quat _CameraStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat _CameraEndRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace client
