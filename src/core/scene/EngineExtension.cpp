/*
 * Compares vectors within a tolerance, turns path separators into forward slashes and orients a
 * transform along a direction.
 */
#include "core/scene/EngineExtension.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/Util.h"

namespace client {
namespace {

constexpr float kApproximate = 1e-5f;

}  // namespace

bool EngineExtension::EqualTo(const glm::vec3& v, const glm::vec3& other) {
  return std::abs(v.x - other.x) < Util::FloatZero && std::abs(v.y - other.y) < Util::FloatZero &&
         std::abs(v.z - other.z) < Util::FloatZero;
}

// Tests the distance from zero, whereas EqualTo bounds each axis separately.
bool EngineExtension::IsZero(const glm::vec3& v) { return glm::length(v) < kApproximate; }

bool EngineExtension::IsOne(const glm::vec3& v) { return glm::length(v - glm::vec3(1.0f)) < kApproximate; }

std::string EngineExtension::Normalize(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string EngineExtension::NormalizeDir(std::string_view path) {
  std::string out = Normalize(path);
  if (!out.empty() && out.back() != '/') out.push_back('/');
  return out;
}

void EngineExtension::SetDirAndUp(engine::Transform& transform, const glm::vec3& direction, const glm::vec3& up) {
  const float length = glm::length(direction);
  // Negated so that a NaN length is rejected along with zero, leaving the transform untouched.
  if (!(length > 0.0f)) return;
  const float upLength = glm::length(up);
  const glm::vec3 upUnit = upLength > 0.0f ? up / upLength : glm::vec3(0.0f, 1.0f, 0.0f);
  // LookAt takes a point, so the unit direction is added to the position: from (1, 2, 3),
  // direction (0, 0, 5) gives the target (1, 2, 4).
  transform.LookAt(transform.Position() + direction / length, upUnit);
}

}  // namespace client
