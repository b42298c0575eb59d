// An axis-aligned bounding box kept in two forms, centre and half-sizes or minimum and maximum
// corners: scene blocks, colliders and template shapes use it for containment and segment tests.
#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace client {

class VarnAABB {
 public:
  // Centre and half-sizes zero; the corners of the empty box, which the first vertex replaces.
  VarnAABB();
  VarnAABB(const glm::vec3& mins, const glm::vec3& maxs);

  // Resets the corners to the empty box (centre and half-sizes are left as they are).
  void Clear();
  void CompleteCenterExts();
  void CompleteMinsMaxs();
  // Widens the corners to hold v; centre and half-sizes are not updated.
  void AddVertex(const glm::vec3& v);
  // The eight corners from centre and half-sizes: the top face, then the bottom face.
  std::array<glm::vec3, 8> GetVertices() const;

  bool IsPointIn(const glm::vec3& v) const;
  // Judged by centres and half-sizes; touching faces count as inside.
  bool IsAABBIn(const VarnAABB& other) const;
  bool IsValid() const;
  float GetRadius() const;
  float GetRadiusH() const;
  // True when the segment touches or crosses the box (corner form).
  bool IntersectsWithLine(const glm::vec3& start, const glm::vec3& end) const;

  glm::vec3 Center{0.0f};
  glm::vec3 Extents{0.0f};
  glm::vec3 Mins;
  glm::vec3 Maxs;
};

}  // namespace client
