/*
 * Wraps native collision shapes: CreateShape asks the library for one and returns an object
 * holding its handle, through which hits are tested and the shape is destroyed. Vectors cross over
 * as arrays of three floats.
 */
#include "entity/CSkillCollision.h"

#include "core/SCounters.h"
#include "luadll/LuaDLL.h"

namespace client {

bool CSkillCollisionShape::IsCollideWith(const glm::vec3& pos, float radius) {
  _Float3_1 = {pos.x, pos.y, pos.z};
  return LuaDLL::SC_IsCollideWithShape(_raw, _Float3_1.data(), radius);
}

void CSkillCollisionShape::Release() {
  if (_raw == 0) {
    // A zero handle means there is no shape, so a repeated Release neither destroys nor counts
    // twice.
    return;
  }
  SCounters::Instance().Increase(EnumCountType::DestroyShape);
  LuaDLL::SC_DestroyShape(_raw);
  _raw = 0;
}

std::unique_ptr<CSkillCollisionShape> CSkillCollision::CreateShape(Enum_SkillCollisionShapeType type, float radius,
                                                                   float length, float angle, const glm::vec3& pos,
                                                                   const glm::vec3& dir) {
  _Float3_1 = {pos.x, pos.y, pos.z};
  _Float3_2 = {dir.x, dir.y, dir.z};
  // Counted before the native call, so a creation that fails and returns null is included.
  SCounters::Instance().Increase(EnumCountType::CreateShape);
  const nilo::SkillShapeHandle raw = LuaDLL::SC_CreateShape(static_cast<std::int32_t>(type), radius, length, angle,
                                                            _Float3_1.data(), _Float3_2.data());
  if (raw == 0) {
    return nullptr;
  }
  return std::make_unique<CSkillCollisionShape>(type, raw);
}

}  // namespace client
