// The hit areas of skills: a rectangle, a fan or a circle laid on the ground at a position and
// facing a direction, tested against a target's circle (its position and radius).
//
// All tests are horizontal: y is ignored, as the game measures skill ranges on the ground. A
// target collides when its circle touches or overlaps the area (touching counts).
// | Kind       | radius                           | length                 | angle                    |
// |------------|----------------------------------|------------------------|--------------------------|
// | RECT 0     | half the width, across the facing | reach ahead of the position | ignored             |
// | FAN 1      | reach from the position           | ignored                | full opening in degrees, centred on the facing (360 or more: a full circle) |
// | CYCLE 2    | reach from the position           | ignored                | ignored                  |
// The rectangle starts at the position and runs `length` along the facing; nothing lies behind it.
// Distances within 1e-6 of a boundary count as touching it.
// Creation fails (handle 0) for an unknown kind, a negative or non-finite size, a fan without
// opening, or a rectangle or fan whose direction has no horizontal part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace nilo {

enum class SkillShapeKind : std::int32_t { Rect = 0, Fan = 1, Cycle = 2 };

class SkillShape {
public:
  static std::optional<SkillShape> Make(std::int32_t kind, float radius, float length, float angle,
                                        const float position[3], const float direction[3]);
  bool Collides(const float position[3], float radius) const;
  SkillShapeKind Kind() const { return kind_; }

private:
  SkillShapeKind kind_ = SkillShapeKind::Cycle;
  double radius_ = 0, length_ = 0, halfAngle_ = 0;  // half angle in radians
  double x_ = 0, z_ = 0, fx_ = 1, fz_ = 0;           // position and unit facing
};

using SkillShapeHandle = std::uint64_t;

// The native entries: handles are never reused, an unknown handle collides with nothing.
SkillShapeHandle SC_CreateShape(std::int32_t kind, float radius, float length, float angle, const float position[3],
                                const float direction[3]);
bool SC_IsCollideWithShape(SkillShapeHandle shape, const float position[3], float radius);
void SC_DestroyShape(SkillShapeHandle shape);
std::size_t SC_LiveShapeCount();

}  // namespace nilo
