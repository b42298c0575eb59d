// The facade's navigation entries: a capacity larger than the array passed is cut to the array.
#include "luadll/LuaDLL.h"

#include "NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LuaDLLNav, CapacitiesAreCutToTheArraysPassed) {
  navbuild::NavMeshBuildResult built;
  std::string error;
  ASSERT_TRUE(navbuild::BuildNavMesh(R"({"ground": [{"min": [0, 0], "max": [30, 10]}]})", built, error)) << error;
  // The stated length runs 100 bytes past built.file, yet a non-zero handle is expected: the
  // span's own size bounds the read.
  const auto mesh = LuaDLL::NM_LoadNavMeshFromMemory(built.file, static_cast<std::int32_t>(built.file.size() + 100));
  ASSERT_NE(mesh, 0u);
  const auto query = LuaDLL::NM_CreateNavQuery(mesh, 8192);
  const float start[3] = {2, 0, 5}, end[3] = {28, 0, 5}, ext[3] = {1, 512, 1};

  std::vector<float> points(4096 * 3, -7.f), dists(4096, -7.f);
  std::int32_t n = 4096;
  ASSERT_TRUE(LuaDLL::NM_RecalcPathFindFollow(query, start, end, ext, 0.5f, 0.1f, true, points, dists, n));
  ASSERT_GT(n, 4);
  // n goes in as the capacity in points and comes back as the path's point count, which sizes the
  // short arrays below. More than 4 points keeps needed - 1 well above zero.
  const std::int32_t needed = n;

  // The arrays hold fewer points than the path; the stated capacity must not reach past them.
  std::vector<float> shortPoints(static_cast<std::size_t>(needed) * 3, -7.f), shortDists(4096, -7.f);
  n = 4096;
  // The vector has room for needed points but the span covers one fewer, so the last triple acts
  // as a guard: a write past the span changes its -7 instead of corrupting foreign memory.
  EXPECT_FALSE(LuaDLL::NM_RecalcPathFindFollow(query, start, end, ext, 0.5f, 0.1f, true,
                                               std::span(shortPoints).first(static_cast<std::size_t>(needed - 1) * 3),
                                               shortDists, n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(shortPoints.back(), -7.f);
  // The refused call left n at 0, so the capacity has to be stated again.
  n = 4096;
  EXPECT_FALSE(LuaDLL::NM_GetPathFindFollowPoints(
      query, start, end, ext, 0.5f, 0.1f, true, std::span(shortPoints).first(static_cast<std::size_t>(needed - 1) * 3),
      n));
  EXPECT_EQ(shortPoints.back(), -7.f);

  std::int32_t vcount = 0, icount = 0;
  ASSERT_TRUE(LuaDLL::NM_NavMeshGetVertexIndexCount(mesh, vcount, icount, 0));
  ASSERT_GT(icount, 0);
  std::vector<float> verts(static_cast<std::size_t>(vcount) * 3);
  std::vector<std::int32_t> indices(static_cast<std::size_t>(icount));
  // Only the index span differs between these two calls. One slot against a stated icount is
  // refused, and the full buffer then succeeds, so the refusal comes from the span's size.
  EXPECT_FALSE(LuaDLL::NM_NavMeshFillVertexIndexBuffer(mesh, verts, vcount, std::span(indices).first(1), icount, 0));
  EXPECT_TRUE(LuaDLL::NM_NavMeshFillVertexIndexBuffer(mesh, verts, vcount, indices, icount, 0));

  LuaDLL::NM_ClearNavQuery(query);
  LuaDLL::NM_ClearNavMesh(mesh);
  EXPECT_EQ(LuaDLL::NM_LiveNavQueryCount(), 0u);
  EXPECT_EQ(LuaDLL::NM_LiveNavMeshCount(), 0u);
}

}  // namespace
