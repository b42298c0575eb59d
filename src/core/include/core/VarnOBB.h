// An oriented bounding box: centre, three unit axes and the half-sizes along them, with each
// axis pre-scaled by its half-size for the overlap tests of skill shapes and colliders.
#pragma once

#include <glm/vec3.hpp>

namespace client {

class VarnOBB {
 public:
  void Clear() { *this = VarnOBB(); }
  void CompleteExtAxis() {
    ExtX = XAxis * Extents.x;
    ExtY = YAxis * Extents.y;
    ExtZ = ZAxis * Extents.z;
  }

  glm::vec3 Center{0.0f};
  glm::vec3 XAxis{1.0f, 0.0f, 0.0f};
  glm::vec3 YAxis{0.0f, 1.0f, 0.0f};
  glm::vec3 ZAxis{0.0f, 0.0f, 1.0f};
  glm::vec3 Extents{0.0f};
  glm::vec3 ExtX{0.0f};
  glm::vec3 ExtY{0.0f};
  glm::vec3 ExtZ{0.0f};
};

}  // namespace client
