// The operations of the world and entity subsystems the cameras use, until those subsystems take
// them over: the depth-of-field hook, and the host-player queries answered by whoever builds the
// entities. The ground queries are the world's own (world/CMapUtil.h).
#pragma once

#include <functional>
#include <cstddef>

#include <glm/vec3.hpp>

#include "world/CMapUtil.h"

namespace engine {
class SceneObject;
}

namespace client {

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
