// Keeps a scene object (usually a camera) at an offset from a target, smoothly, with an optional
// timed move closer and back that a scene or its animation may ask for.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace client {

class CameraFollowTarget : public engine::Component {
 public:
  CameraFollowTarget() { RegisterType(); }

  void SetParams(engine::Transform* target, const glm::vec3& offset);
  // The factor is a percentage of the normal distance, at least 1; times are seconds.
  void ChangeDistance(float disFactor, float fadeInTime, float stayTime, float fadeOutTime);

  bool InNormalState() const { return _InNormalState; }
  float NormalDistance() const { return _NormalDistance; }
  float WantedDistance() const { return _WantedDistance; }
  const glm::vec3& OffsetDir() const { return _OffsetDir; }

  static void DeclareFields(engine::FieldList<CameraFollowTarget>& fields);
  static void RegisterType();

  bool _UsingSceneSetting = false;
  engine::Handle<engine::Transform> _Target;
  glm::vec3 _OffsetDir{0.0f};
  float _NormalDistance = 0.0f;

 protected:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  glm::vec3 _Offset{0.0f};
  glm::vec3 _WantedPos{0.0f};
  bool _InNormalState = true;
  float _WantedDistance = 0.0f;
  float _FadeInSpeed = 0.0f;
  float _FadeOutSpeed = 0.0f;
  double _FadeInTime = 0.0;
  double _StayTime = 0.0;
  double _FadeOutTime = 0.0;
  glm::vec3 _Velocity{0.0f};
};

}  // namespace client
