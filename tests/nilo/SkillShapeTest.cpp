/*
 * Checks the hit test of skill shapes against a round target, first on shape objects, then through
 * the handle functions. A table places targets on a boundary or just off it, which fixes that
 * touching counts as a hit. Height plays no part: distances are taken in the x-z plane. Make
 * returns an empty result for bad arguments, and SC_CreateShape returns 0.
 */
#include "nilo/SkillShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// In the rows kind 0 is a rectangle, 1 a fan and 2 a circle; sizes a kind does not use are 0. A
// circle of radius 2 and a target of radius 1 still touch when their centres are 3 apart.
struct Case {
  const char* what;
  int kind;
  // For a rectangle, radius is half the width and length runs forward from the position, so 1 and
  // 4 cover x 0 to 4 and z -1 to 1 when facing +x. For a fan, angle is the full opening in
  // degrees: 90 leaves 45 on each side, so the point (2, 0, 2) lies exactly on the edge.
  float radius, length, angle;
  float dir[3];
  float target[3];
  float targetRadius;
  bool hit;
};

// Shapes at the origin; each row sits on a boundary or just off it.
const Case kCases[] = {
    {"circle touched", 2, 2, 0, 0, {1, 0, 0}, {3, 0, 0}, 1, true},
    {"circle just missed", 2, 2, 0, 0, {1, 0, 0}, {3.01f, 0, 0}, 1, false},
    {"circle ignores height", 2, 2, 0, 0, {1, 0, 0}, {0, 50, 2}, 0, true},
    {"circle point just outside", 2, 2, 0, 0, {1, 0, 0}, {0, 0, 2.01f}, 0, false},
    {"rect front edge", 0, 1, 4, 0, {1, 0, 0}, {4, 0, 0}, 0, true},
    {"rect past the front", 0, 1, 4, 0, {1, 0, 0}, {4.01f, 0, 0}, 0, false},
    {"rect side edge", 0, 1, 4, 0, {1, 0, 0}, {2, 0, 1}, 0, true},
    {"rect past the side", 0, 1, 4, 0, {1, 0, 0}, {2, 0, 1.01f}, 0, false},
    {"rect back touched by a circle", 0, 1, 4, 0, {1, 0, 0}, {-0.5f, 0, 0}, 0.5f, true},
    {"rect back missed", 0, 1, 4, 0, {1, 0, 0}, {-0.51f, 0, 0}, 0.5f, false},
    {"rect corner reached diagonally", 0, 1, 4, 0, {1, 0, 0}, {5, 0, 2}, 1.4143f, true},
    {"rect corner missed diagonally", 0, 1, 4, 0, {1, 0, 0}, {5, 0, 2}, 1.41f, false},
    {"rect turned to +z", 0, 1, 4, 0, {0, 0, 1}, {0, 0, 4}, 0, true},
    {"rect turned away", 0, 1, 4, 0, {0, 0, 1}, {4, 0, 0}, 0, false},
    {"rect direction length ignored", 0, 1, 4, 0, {10, 3, 0}, {4, 0, 0}, 0, true},
    {"fan arc", 1, 3, 0, 90, {1, 0, 0}, {3, 0, 0}, 0, true},
    {"fan past the arc", 1, 3, 0, 90, {1, 0, 0}, {3.01f, 0, 0}, 0, false},
    {"fan edge of the opening", 1, 3, 0, 90, {1, 0, 0}, {2, 0, 2}, 0, true},
    {"fan just outside the opening", 1, 3, 0, 90, {1, 0, 0}, {2, 0, 2.05f}, 0, false},
    {"fan side reached by a circle", 1, 3, 0, 90, {1, 0, 0}, {0, 0, 1}, 0.7072f, true},
    {"fan side missed by a circle", 1, 3, 0, 90, {1, 0, 0}, {0, 0, 1}, 0.70f, false},
    {"fan apex touched from behind", 1, 3, 0, 90, {1, 0, 0}, {-1, 0, 0}, 1, true},
    {"fan apex missed from behind", 1, 3, 0, 90, {1, 0, 0}, {-1, 0, 0}, 0.99f, false},
    {"full fan covers behind", 1, 3, 0, 360, {1, 0, 0}, {-2, 0, 0}, 0, true},
};

TEST(SkillShape, BoundariesOfEachKind) {
  const float origin[3] = {0, 0, 0};
  for (const Case& c : kCases) {
    const auto shape = nilo::SkillShape::Make(c.kind, c.radius, c.length, c.angle, origin, c.dir);
    // Must stop the test on failure, as the next line dereferences the shape.
    ASSERT_TRUE(shape) << c.what;
    EXPECT_EQ(shape->Collides(c.target, c.targetRadius), c.hit) << c.what;
  }
}

TEST(SkillShape, ShapesAreLaidWhereTheyArePlaced) {
  const float pos[3] = {100, 7, -50}, dir[3] = {0, 0, -1};
  const auto rect = nilo::SkillShape::Make(0, 1, 4, 0, pos, dir);
  // Facing -z from z -50, the rectangle ends at -54, so the first point lies on its front edge and
  // the second equally far behind the position.
  const float ahead[3] = {100, 0, -54}, behind[3] = {100, 0, -46};
  EXPECT_TRUE(rect->Collides(ahead, 0));
  EXPECT_FALSE(rect->Collides(behind, 0));
}

TEST(SkillShape, BadArgumentsMakeNoShape) {
  const float origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, up[3] = {0, 1, 0};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(nilo::SkillShape::Make(3, 1, 1, 1, origin, x)) << "unknown kind";
  EXPECT_FALSE(nilo::SkillShape::Make(-1, 1, 1, 1, origin, x)) << "unknown kind";
  EXPECT_FALSE(nilo::SkillShape::Make(2, -1, 0, 0, origin, x)) << "negative radius";
  EXPECT_FALSE(nilo::SkillShape::Make(0, 1, -1, 0, origin, x)) << "negative length";
  EXPECT_FALSE(nilo::SkillShape::Make(1, 1, 0, 0, origin, x)) << "fan without opening";
  EXPECT_FALSE(nilo::SkillShape::Make(0, 1, 1, 0, origin, up)) << "facing straight up";
  // NaN compares false with every number, so a plain test for a negative radius would let it
  // through.
  EXPECT_FALSE(nilo::SkillShape::Make(2, nan, 0, 0, origin, x)) << "NaN";
  EXPECT_TRUE(nilo::SkillShape::Make(2, 1, 0, 0, origin, up)) << "a circle needs no facing";
}

TEST(SkillShape, HandlesAreNeverReused) {
  const float origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
  // Counting from here makes the final check hold whatever shapes are already alive.
  const std::size_t before = nilo::SC_LiveShapeCount();
  const nilo::SkillShapeHandle a = nilo::SC_CreateShape(2, 5, 0, 0, origin, x);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(nilo::SC_IsCollideWithShape(a, origin, 0));
  nilo::SC_DestroyShape(a);
  EXPECT_FALSE(nilo::SC_IsCollideWithShape(a, origin, 0));
  const nilo::SkillShapeHandle b = nilo::SC_CreateShape(2, 5, 0, 0, origin, x);
  EXPECT_NE(a, b);
  nilo::SC_DestroyShape(b);
  // The second destroy of the same handle must change nothing; counting down twice would leave the
  // total one below the start.
  nilo::SC_DestroyShape(b);
  EXPECT_EQ(nilo::SC_LiveShapeCount(), before);
  EXPECT_EQ(nilo::SC_CreateShape(7, 1, 1, 1, origin, x), 0u);
}

}  // namespace
