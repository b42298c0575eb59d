// The operations of the world and entity subsystems the cameras use, until those subsystems take
// them over: the camera sphere trace and the ground height on the engine physics, the
// depth-of-field hook, and the host-player queries answered by whoever builds the entities.
#pragma once

#include <functional>
#include <cstddef>

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

namespace client {

enum class CameraTraceResult : int { NoHit = 0, HitTerrain = 1, HitCameraCollision = 2 };

class CMapUtil {
 public:
  // A sphere swept from vCenter along vDelta; HitTerrain for a collider on "Terrain".
  static CameraTraceResult CameraTrace(int layerMask, const glm::vec3& vCenter, float radius, const glm::vec3& vDelta,
                                       glm::vec3& vEndPos, float& fDistance);
  // A downward probe on the terrain mask from 200 above the point.
  static bool GetMapHeight(const glm::vec3& pos, float radius, float& height);
};

// The weather look's depth-of-field override that dialogue close-ups switch: handed to the weather
// blender, and the count and the last request kept for the camera's debug view.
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
