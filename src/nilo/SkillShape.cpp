/*
 * Tests circular targets against skill shapes on the ground plane, using x and z and ignoring y.
 * Make validates the input and stores a normalized facing, so Collides can work without rechecking
 * the shape. The SC_ functions keep finished shapes in one map under numeric handles, with a mutex
 * held around each access to the map.
 */
#include "nilo/SkillShape.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace nilo {

std::optional<SkillShape> SkillShape::Make(std::int32_t kind, float radius, float length, float angle,
                                           const float position[3], const float direction[3]) {
  if (kind < 0 || kind > 2 || !position || !direction) return std::nullopt;
  // A NaN would slip through the comparisons below, so it is refused here. The direction must be
  // finite even for Cycle, which does not use it.
  for (const float v : {radius, length, angle, position[0], position[2], direction[0], direction[2]})
    if (!std::isfinite(v)) return std::nullopt;
  if (radius < 0 || length < 0) return std::nullopt;
  SkillShape s;
  s.kind_ = static_cast<SkillShapeKind>(kind);
  s.radius_ = radius;
  s.length_ = length;
  s.x_ = position[0];
  s.z_ = position[2];
  if (s.kind_ != SkillShapeKind::Cycle) {
    // Only the direction's x and z count, so one pointing straight up has length 0 and is refused
    // for Rect and Fan.
    const double n = std::hypot(static_cast<double>(direction[0]), static_cast<double>(direction[2]));
    if (n < 1e-6) return std::nullopt;
    s.fx_ = direction[0] / n;
    s.fz_ = direction[2] / n;
  }
  if (s.kind_ == SkillShapeKind::Fan) {
    if (angle <= 0) return std::nullopt;
    // The angle is the full opening in degrees: 90 gives a half angle of 45 degrees, about 0.785
    // radians. From 360 up it is capped at pi, a full circle.
    s.halfAngle_ = std::min(180.0, static_cast<double>(angle) / 2.0) * std::numbers::pi / 180.0;
  }
  return s;
}

namespace {

// Float positions come from scripts; a target exactly on a boundary must not miss by rounding.
constexpr double kEps = 1e-6;

// Distance from (px, pz) to the segment from the origin to (ex, ez).
double SegmentDistance(double px, double pz, double ex, double ez) {
  const double len2 = ex * ex + ez * ez;
  // With a fan radius of 0 the edge shrinks to a point; t = 0 then avoids dividing by zero.
  const double t = len2 > 0 ? std::clamp((px * ex + pz * ez) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - t * ex, pz - t * ez);
}

}  // namespace

bool SkillShape::Collides(const float position[3], float radius) const {
  if (!position || !std::isfinite(radius) || radius < 0 || !std::isfinite(position[0]) || !std::isfinite(position[2]))
    return false;
  const double r = radius;
  const double dx = position[0] - x_, dz = position[2] - z_;
  switch (kind_) {
    case SkillShapeKind::Cycle:
      return std::hypot(dx, dz) <= radius_ + r + kEps;
    case SkillShapeKind::Rect: {
      // Moves the target into the shape's own axes. The rectangle starts at the position, runs
      // length_ forward and reaches radius_ to either side. With facing (0, 1), length 10 and
      // radius 2, a target at offset (3, 12) has along 12 and across -3, so it lies 2 and 1
      // outside, a distance of about 2.24.
      const double along = dx * fx_ + dz * fz_;
      const double across = -dx * fz_ + dz * fx_;
      const double outAlong = std::max({0.0, -along, along - length_});
      const double outAcross = std::max(0.0, std::abs(across) - radius_);
      return std::hypot(outAlong, outAcross) <= r + kEps;
    }
    case SkillShapeKind::Fan: {
      const double d = std::hypot(dx, dz);
      if (d > radius_ + r + kEps) return false;
      // A target on the apex has no direction, and dividing by d would give NaN.
      if (d == 0 || halfAngle_ >= std::numbers::pi) return true;
      // Rounding can push the quotient just past 1, where acos returns NaN.
      const double cosToFacing = std::clamp((dx * fx_ + dz * fz_) / d, -1.0, 1.0);
      if (std::acos(cosToFacing) <= halfAngle_ + kEps) return true;
      // Outside the opening: the nearest part of the fan is one of its two straight edges.
      const double c = std::cos(halfAngle_), s = std::sin(halfAngle_);
      // The facing turned by plus and minus the half angle, scaled to the radius. With facing (0,
      // 1), radius 10 and a 90 degree opening, the edges end near (-7.07, 7.07) and (7.07, 7.07).
      // A target at (5, 0) is about 3.54 from the second, so radius 4 hits and 3 misses.
      const double e1x = (fx_ * c - fz_ * s) * radius_, e1z = (fx_ * s + fz_ * c) * radius_;
      const double e2x = (fx_ * c + fz_ * s) * radius_, e2z = (-fx_ * s + fz_ * c) * radius_;
      return std::min(SegmentDistance(dx, dz, e1x, e1z), SegmentDistance(dx, dz, e2x, e2z)) <= r + kEps;
    }
  }
  return false;
}

namespace {

std::mutex gMutex;
// Starts at 1 because 0 is the failure value of SC_CreateShape; numbers are not reused after a
// destroy.
SkillShapeHandle gNext = 1;
std::unordered_map<SkillShapeHandle, SkillShape> gShapes;

}  // namespace

SkillShapeHandle SC_CreateShape(std::int32_t kind, float radius, float length, float angle, const float position[3],
                                const float direction[3]) {
  const auto shape = SkillShape::Make(kind, radius, length, angle, position, direction);
  if (!shape) return 0;
  std::lock_guard lock(gMutex);
  const SkillShapeHandle h = gNext++;
  gShapes.emplace(h, *shape);
  return h;
}

bool SC_IsCollideWithShape(SkillShapeHandle shape, const float position[3], float radius) {
  std::lock_guard lock(gMutex);
  const auto it = gShapes.find(shape);
  // The test runs under the lock, so the shape cannot be erased during it. An unknown handle
  // counts as no collision.
  return it != gShapes.end() && it->second.Collides(position, radius);
}

void SC_DestroyShape(SkillShapeHandle shape) {
  std::lock_guard lock(gMutex);
  gShapes.erase(shape);
}

std::size_t SC_LiveShapeCount() {
  std::lock_guard lock(gMutex);
  return gShapes.size();
}

}  // namespace nilo
