// Point-in-polygon tests, both rules, on shapes whose rays pass through or only touch corners.
#include "world/PolygonFunc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using client::PolygonFunc;

// Each case goes through both rules, and through the flat and the 3D corner overloads of each,
// against one expected answer, so a disagreement between any two fails the case.
TEST(PolygonFuncTest, BothRulesAgreeAlsoWhereTheRayMeetsACorner) {
  const std::vector<glm::vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<glm::vec2> diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
  // Seen from {2, 5}, both sloping edges meet at {5, 5} and lie below the ray. Counting that
  // corner as a single crossing would wrongly make the point inside.
  const std::vector<glm::vec2> peak{{0, 0}, {10, 0}, {5, 5}};
  // An L: the notch at the top right is outside.
  const std::vector<glm::vec2> ell{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
  struct Case {
    const char* what;
    // Points at the local shapes above, which outlive the table.
    const std::vector<glm::vec2>* shape;
    glm::vec2 point;
    bool inside;
  };
  const Case cases[] = {
      {"square middle", &square, {5, 5}, true},
      {"square right of it", &square, {15, 5}, false},
      {"square left of it", &square, {-1, 5}, false},
      {"diamond, ray through its right corner", &diamond, {2, 5}, true},
      {"diamond, ray through both side corners", &diamond, {-2, 5}, false},
      {"peak, ray only touching its top", &peak, {2, 5}, false},
      {"peak inside", &peak, {5, 2}, true},
      {"ell in its foot", &ell, {8, 2}, true},
      {"ell in its notch", &ell, {8, 8}, false},
      {"ell in its upright", &ell, {2, 8}, true},
      {"ell, ray along its inner edge", &ell, {2, 4}, true},
  };
  for (const Case& c : cases) {
    std::vector<glm::vec3> corners3;
    // The constant 7 differs from the corners' real second coordinates, so an overload that read y
    // instead of z would see a flattened shape and fail the inside cases.
    for (const glm::vec2& p : *c.shape) corners3.emplace_back(p.x, 7.0f, p.y);  // x and z; y plays no part
    EXPECT_EQ(PolygonFunc::IsInPolygon(c.point.x, c.point.y, *c.shape), c.inside) << c.what;
    EXPECT_EQ(PolygonFunc::IsInPolygon(c.point.x, c.point.y, corners3), c.inside) << c.what;
    EXPECT_EQ(PolygonFunc::IsInPolygon2(c.point.x, c.point.y, *c.shape), c.inside) << c.what;
    EXPECT_EQ(PolygonFunc::IsInPolygon2(c.point.x, c.point.y, corners3), c.inside) << c.what;
  }
  // Two corners enclose no area, so even {5, 5}, which lies on the segment itself, must count as
  // outside.
  const std::vector<glm::vec2> line{{0, 0}, {10, 10}};
  EXPECT_FALSE(PolygonFunc::IsInPolygon(5, 5, line));
  EXPECT_FALSE(PolygonFunc::IsInPolygon2(5, 5, line));
}

}  // namespace
