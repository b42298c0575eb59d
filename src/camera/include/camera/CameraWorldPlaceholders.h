// The operations of the world and entity subsystems the cameras use, until those subsystems take
// them over: the see-through request and the host-player queries recorded so the callers can be
// checked. The ground queries are the world's own (world/CMapUtil.h).
#pragma once

#include <functional>
#include <cstddef>

#include <glm/vec3.hpp>

#include "world/CMapUtil.h"

namespace engine {
class SceneObject;
}

namespace client {

class CEnvTransparentEffectMan {
 public:
  struct Request {
    glm::vec3 start;
    glm::vec3 delta;
  };
  static void RayAdjustBuildings(const glm::vec3& vStart, const glm::vec3& vDelta);
  // Restores what was made see-through; nothing is yet, so only the last request is forgotten.
  static void Cleanup() { LastRequest = {}; }
  // Only the count and the last request are kept: the camera asks on every move.
  static inline std::size_t RequestCount = 0;
  static inline Request LastRequest{};
};

// The weather look's depth-of-field override that dialogue close-ups switch.
class CameraDepthOfField {
 public:
  struct Request {
    bool enable;
    float distance;
    float range;
    float bokeh;
  };
  static void EnableDepthOfField(bool enable, float distance, float range, float bokeh);
  static inline std::size_t RequestCount = 0;
  static inline Request LastRequest{};
};

// The host player's entity component, answered by whoever builds the entities.
class HostPlayerQueries {
 public:
  enum BehaviorType : int { Move = 0, Follow = 4, JoyStickMove = 6 };
  static inline std::function<bool(const engine::SceneObject&, int)> HasBehavior;
  static inline std::function<float(const engine::SceneObject&)> GetHostPlayerMoveSpeed;
};

}  // namespace client
