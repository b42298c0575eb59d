// Skill hit areas for host code: the scripts test their areas through the native SkillCollision
// module; host code makes and tests the same native shapes here, with the same diagnostic
// counters, so a leak shows as more creations than destructions in either path.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "nilo/SkillShape.h"

namespace client {

enum class Enum_SkillCollisionShapeType : std::int32_t { RECT = 0, FAN = 1, CYCLE = 2, NUM = 3 };

// One native shape. The owner releases it: the object does not free its native shape by itself,
// as the scripts' shapes do not, so both paths keep one lifetime rule.
class CSkillCollisionShape {
 public:
  CSkillCollisionShape(Enum_SkillCollisionShapeType type, nilo::SkillShapeHandle raw) : _raw(raw), _type(type) {}

  Enum_SkillCollisionShapeType Type() const { return _type; }
  bool IsReleased() const { return _raw == 0; }
  bool IsCollideWith(const glm::vec3& pos, float radius);
  // Frees the native shape once; later calls do nothing.
  void Release();

 private:
  std::array<float, 3> _Float3_1{};
  nilo::SkillShapeHandle _raw = 0;
  Enum_SkillCollisionShapeType _type;
};

class CSkillCollision : public Singleton<CSkillCollision> {
 public:
  // Null when the native service refuses the shape; the attempt is counted either way.
  std::unique_ptr<CSkillCollisionShape> CreateShape(Enum_SkillCollisionShapeType type, float radius, float length,
                                                    float angle, const glm::vec3& pos, const glm::vec3& dir);

 private:
  std::array<float, 3> _Float3_1{};
  std::array<float, 3> _Float3_2{};
};

}  // namespace client
