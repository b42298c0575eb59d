/*
 * Keeps an axis-aligned box both as a corner pair and as centre with half-sizes, and answers
 * containment and segment queries on it. AddVertex moves the corners alone, so CompleteCenterExts
 * must follow the last vertex before GetVertices, IsAABBIn or the radii are used. IsPointIn,
 * IsValid and IntersectsWithLine need just the corners.
 */
#include "core/VarnAABB.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace client {

namespace {
// Corners start inverted at this magnitude, so IsValid fails until a vertex within the range
// replaces both.
constexpr float kEmpty = 999999.0f;
}  // namespace

VarnAABB::VarnAABB() : Mins(kEmpty), Maxs(-kEmpty) {}

VarnAABB::VarnAABB(const glm::vec3& mins, const glm::vec3& maxs) : Mins(mins), Maxs(maxs) { CompleteCenterExts(); }

void VarnAABB::Clear() {
  Mins = glm::vec3(kEmpty);
  Maxs = glm::vec3(-kEmpty);
}

void VarnAABB::CompleteCenterExts() {
  Center = (Mins + Maxs) * 0.5f;
  Extents = Maxs - Center;
}

void VarnAABB::CompleteMinsMaxs() {
  Mins = Center - Extents;
  Maxs = Center + Extents;
}

void VarnAABB::AddVertex(const glm::vec3& v) {
  for (int axis = 0; axis < 3; ++axis) {
    Mins[axis] = std::min(Mins[axis], v[axis]);
    Maxs[axis] = std::max(Maxs[axis], v[axis]);
  }
}

std::array<glm::vec3, 8> VarnAABB::GetVertices() const {
  const glm::vec3 r(Extents.x, 0, 0);
  const glm::vec3 u(0, Extents.y, 0);
  const glm::vec3 f(0, 0, Extents.z);
  const glm::vec3& c = Center;
  return {c - r + u + f, c + r + u + f, c + r + u - f, c - r + u - f,
          c - r - u + f, c + r - u + f, c + r - u - f, c - r - u - f};
}

bool VarnAABB::IsPointIn(const glm::vec3& v) const {
  return v.x >= Mins.x && v.x <= Maxs.x && v.y >= Mins.y && v.y <= Maxs.y && v.z >= Mins.z && v.z <= Maxs.z;
}

bool VarnAABB::IsAABBIn(const VarnAABB& other) const {
  for (int axis = 0; axis < 3; ++axis) {
    // Centre distance plus the other's half-size must stay within this half-size: 3 + 2 against 5
    // passes, so touching faces count as inside.
    if (std::fabs(other.Center[axis] - Center[axis]) + other.Extents[axis] > Extents[axis]) {
      return false;
    }
  }
  return true;
}

bool VarnAABB::IsValid() const { return Mins.x <= Maxs.x && Mins.y <= Maxs.y && Mins.z <= Maxs.z; }

float VarnAABB::GetRadius() const { return (Extents.x + Extents.y + Extents.z) * 0.333f; }

float VarnAABB::GetRadiusH() const { return (Extents.x + Extents.z) * 0.5f; }

bool VarnAABB::IntersectsWithLine(const glm::vec3& start, const glm::vec3& end) const {
  if (!IsValid()) {
    return false;
  }
  const glm::vec3 m = (start + end) * 0.5f;
  const glm::vec3 d = end - start;
  const float h = glm::length(d) * 0.5f;
  // A zero-length segment keeps a zero direction instead of dividing by zero, which reduces the
  // test to point-in-box.
  const glm::vec3 u = h > 0.0f ? d / (2.0f * h) : glm::vec3(0.0f);
  const glm::vec3 e = (Maxs - Mins) * 0.5f;
  const glm::vec3 c = Mins + e;
  const glm::vec3 t = c - m;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(t[axis]) > e[axis] + h * std::fabs(u[axis])) {
      return false;
    }
  }
  // The cross-product axes reject segments that slip diagonally past an edge although all three
  // axis ranges overlap. Both sides scale with d, so it needs no normalising.
  if (std::fabs(t.y * d.z - t.z * d.y) > e.y * std::fabs(d.z) + e.z * std::fabs(d.y)) return false;
  if (std::fabs(t.z * d.x - t.x * d.z) > e.x * std::fabs(d.z) + e.z * std::fabs(d.x)) return false;
  if (std::fabs(t.x * d.y - t.y * d.x) > e.x * std::fabs(d.y) + e.y * std::fabs(d.x)) return false;
  return true;
}

}  // namespace client
