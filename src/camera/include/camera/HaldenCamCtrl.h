// The base of every camera controller: controllers move and turn the camera rig (the parent of
// the main camera), never the camera itself. Angles are degrees; yaw 0 looks along +Z, yaw 90
// along +X, positive pitch looks up.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"

namespace client {

// The unit view direction for a pitch and a yaw.
glm::vec3 GetDirFromPitchAndYaw(float fPitchDeg, float fYawDeg);
// [-80, 50].
float ClipPitchDegree(float fPitchDeg);
// Into [0.1, 360.1] by whole turns.
float ClipYawDegree(float fYawDeg);
// Into [-180, 180] by whole turns.
float ClipDegreeDiff(float fYawDiff);
// The angle from +Z to the horizontal part of `v`, in [0, 360]; 90 for a vertical vector.
float HeadingDegree(const glm::vec3& v);

class HaldenCamCtrl {
 public:
  // Closer than this to the look-at point the follow camera hides the host's model.
  static constexpr float _MinCamHostDist = 0.4f;
  // The nearest distance to the look-at point after a hit on a camera-collision object.
  static constexpr float _MinCamCollisionDist = 0.5f;
  static constexpr float _CameraRadius = 0.1f;
  static constexpr float _CameraTerrainHitHeight = 0.6f;
  static constexpr float DOF_DISTANCE = 3.0f;
  static constexpr float DOF_RANGE = 20.0f;
  static constexpr float DOF_BOKEH = 3.0f;

  virtual ~HaldenCamCtrl() = default;

  // Learns the rig from the main camera the first time one exists; keeps it while it lives.
  virtual bool Reset();
  virtual bool Tick(float /*dt*/) { return true; }
  // The arguments are the input manager's adjustment amounts, not times.
  virtual void OnYawChanged(float /*dt*/) {}
  virtual void OnPitchChanged(float /*dt*/) {}
  virtual void OnDistanceChanged(float /*dt*/) {}
  virtual void OnPointerMoveStop() {}
  virtual void OnDisable() {}
  virtual bool IsAllowManualAdjust() { return true; }

  engine::Camera* MainCamera() const { return _MainCamera.Get(); }
  engine::Transform* CameraTrans() const { return _CameraTrans.Get(); }
  float PitchDeg() const { return _PitchDeg; }
  float YawDeg() const { return _YawDeg; }
  const glm::vec3& RealDir() const { return _RealDir; }
  const glm::vec3& RealPos() const { return _RealPos; }

 protected:
  engine::Handle<engine::Transform> _CameraTrans;
  int _CtrlType = 0;
  glm::vec3 _RealPos{0.0f};
  glm::vec3 _RealDir{1.0f, 0.0f, 0.0f};
  glm::vec3 _RealUp{0.0f, 1.0f, 0.0f};
  float _PitchDeg = 0.0f;
  float _YawDeg = 0.0f;
  engine::Handle<engine::Camera> _MainCamera;
};

// The login screen's controller: the scripts place the login scene's camera themselves, and
// drags in this mode go to Lua instead.
class CLoginCamCtrl : public HaldenCamCtrl {};

}  // namespace client
