// A rotation smoother over one transform: turn to a direction at once, or set a destination
// direction and turn towards it frame by frame, optionally tilted by a ground normal.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/Transform.h"

namespace client {

class CTransformWrap {
 public:
  // Below this angle (degrees) a turn snaps to its destination.
  static inline float StopRange = 1.0f;

  explicit CTransformWrap(engine::Transform* transform) : Transform(transform) {}

  // Turns the transform to the direction now; a near-vertical direction is logged and ignored.
  void SetDir(const glm::vec3& dir);
  // Starts a turn towards the direction; the transform does not move until TickAdjustDir.
  void SetDestDir(const glm::vec3& dir);
  void SetUseGroundNormal(bool use, const glm::vec3& normal);
  glm::vec3 GetDir() const;
  // One step of the turn; true once it is finished.
  bool TickAdjustDir(float dt);

  // The transform driven; it reads as null once its object is destroyed.
  engine::Handle<engine::Transform> Transform;
  glm::quat DestRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool UseGroundNormal = false;
  glm::vec3 GroundNormal{0.0f, 1.0f, 0.0f};
  float RotationLerpTime = 0.0f;
  float LerpStartTime = 0.0f;

 private:
  float Now() const;
};

}  // namespace client
