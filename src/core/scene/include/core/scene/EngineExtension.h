// Small operations on vectors, path texts and transforms that the game code uses everywhere.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/Transform.h"

namespace client {

class EngineExtension {
 public:
  // Every component closer than Util::FloatZero.
  static bool EqualTo(const glm::vec3& v, const glm::vec3& other);
  // The engine's approximate equality (difference shorter than 1e-5) with zero and with one.
  static bool IsZero(const glm::vec3& v);
  static bool IsOne(const glm::vec3& v);

  // Every '\' becomes '/'.
  static std::string Normalize(std::string_view path);
  // As Normalize, ending in one '/' (the empty text stays empty).
  static std::string NormalizeDir(std::string_view path);
  static bool IsNormalized(std::string_view path) { return path.find('\\') == std::string_view::npos; }

  // Turns the transform to look along `direction` with `up` as its up vector.
  static void SetDirAndUp(engine::Transform& transform, const glm::vec3& direction, const glm::vec3& up);
};

}  // namespace client
