// What the scripted camera controllers share when they fly the rig: the engine's tween manager,
// stopping a controller's flights, and the placement of a camera pulled in front of whatever
// stands between it and the point it looks at.
#pragma once

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/tween/TweenManager.h"
#include "world/CMapUtil.h"

namespace client::camerarig {

inline engine::tween::TweenManager* Tweens() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? &engine::tween::TweenManager::Of(*engine) : nullptr;
}

// Killed without their completions: a stopped flight must not call scripts or switch modes.
inline void KillFlights(engine::Transform* rig, engine::Camera* camera) {
  engine::tween::TweenManager* tweens = Tweens();
  if (tweens == nullptr) return;
  if (rig != nullptr) tweens->Kill(engine::ObjectRef(rig));
  if (camera != nullptr) tweens->Kill(engine::ObjectRef(camera));
}

// A camera-collision object keeps the camera farther off than terrain does, and the camera never
// sinks below head height over the ground.
inline glm::vec3 CameraPosAfterCollisionFix(const glm::vec3& lookAt, glm::vec3 cameraPos, float radius) {
  const glm::vec3 delta = cameraPos - lookAt;
  glm::vec3 end(0.0f);
  float hitDistance = 0.0f;
  const CameraTraceResult hit =
      CMapUtil::CameraTrace(CEngineUtil::LayerMaskTerrainCameraCollision, lookAt, radius, delta, end, hitDistance);
  if (hit != CameraTraceResult::NoHit) {
    const float minimum = hit == CameraTraceResult::HitCameraCollision ? 0.5f : 0.1f;
    cameraPos = hitDistance > minimum || glm::length(delta) <= 1e-6f ? end : lookAt + glm::normalize(delta) * minimum;
  }
  if (float ground = 0.0f; CMapUtil::GetMapHeight(cameraPos, 0.1f, ground)) {
    cameraPos.y = std::max(cameraPos.y, ground + 0.6f);
  }
  return cameraPos;
}

}  // namespace client::camerarig
