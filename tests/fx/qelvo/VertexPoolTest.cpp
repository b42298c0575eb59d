// Vertex pools as pooled objects: how a pool grows, what a handed-back pool keeps (its storage)
// and forgets (segments, geometry, mesh and material), and what a released one lets go.
#include <algorithm>
#include <memory>
#include <string>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/ObjectPool.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "fx/CFxCacheMan.h"
#include "QelvoFixture.h"

namespace client::Qelvo::test {
namespace {

TEST(VertexPoolTest, SegmentsGrowTheArraysInWholeBlocks) {
  // Each row gives a first request on a fresh pool and the totals it must leave behind; vertices
  // and indices grow independently of each other.
  struct Case {
    int vertices, indices;
    int vertexTotal, indexTotal;
  };
  // A fresh pool holds 4 vertices and 6 indices; a request that would reach a total grows it by
  // (count / 30) x 30 + 30.
  const Case cases[] = {
      {2, 3, 4, 6}, {4, 6, 34, 36}, {29, 5, 34, 6}, {30, 60, 64, 96}, {0, 90, 4, 126},
  };
  // In the second row 4 vertices reach the total of 4, so it grows by 0 x 30 + 30 to 34. In the
  // fourth, 60 indices add 2 x 30 + 30 = 90 to the 6 and make 96. The first row stays below both
  // totals and grows nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.vertices << " vertices, " << c.indices << " indices");
    // The expected totals count from a fresh pool, so every row needs its own.
    VertexPool pool;
    const VertexSegment* segment = pool.GetVertices(c.vertices, c.indices);
    EXPECT_EQ(segment->VertStart, 0);
    EXPECT_EQ(pool.VertexTotal, c.vertexTotal);
    EXPECT_EQ(pool.IndexTotal, c.indexTotal);
    EXPECT_EQ(static_cast<int>(pool.Vertices.size()), c.vertexTotal);
    EXPECT_EQ(static_cast<int>(pool.Colors.size()), c.vertexTotal);
    EXPECT_EQ(static_cast<int>(pool.Indices.size()), c.indexTotal);
    // The second segment starts at the used counts, not at the grown totals: in the fourth row at
    // 30 and 60, although the totals are 64 and 96.
    const VertexSegment* next = pool.GetVertices(1, 1);
    EXPECT_EQ(next->VertStart, c.vertices) << "segments follow each other";
    EXPECT_EQ(next->IndexStart, c.indices);
  }
}

// The effect cache's diagnostics report how many pools this package has made.
// The diagnostics report through the log facade's warnings, which it drops: the count never
// reaches the log, whatever it is.
TEST(VertexPoolTest, TheEffectCacheDiagnosticsAreDroppedWithTheWarnings) {
  support::FrameHarness h;
  // With every level let through, the level setting cannot be what keeps the line out of the log.
  client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
  ObjectPool<VertexPool> pools(0, 3);
  ObjectPool<VertexPool>::Handle first = pools.GetObject();
  ObjectPool<VertexPool>::Handle second = pools.GetObject();
  // The count is static and covers pools made by earlier tests in the same process, so only a
  // lower bound holds here.
  ASSERT_GE(VertexPool::CreateCount, 2);
  client::CFxCacheMan::Instance()->Debug();
  client::NiloDebuger::SetGameLogLevel(client::LogLevel::None);
  const std::string expected = "VertexPool CreateCount is " + std::to_string(VertexPool::CreateCount);
  const auto& log = h.LogLines();
  // The search leaves out the number, so a line with any count fails the test; the full text only
  // serves the failure message.
  EXPECT_FALSE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.find("VertexPool CreateCount is") != std::string::npos;
  })) << expected;
}

TEST(VertexPoolTest, AHandedBackPoolComesBackFreshButKeepsItsStorage) {
  ObjectPool<VertexPool> pools(0, 2);
  const int madeBefore = VertexPool::CreateCount;
  auto firstMesh = std::make_shared<engine::Mesh>("qelvomesh a");
  VertexPool* address = nullptr;
  const glm::vec3* storage = nullptr;
  {
    ObjectPool<VertexPool>::Handle pool = pools.GetObject();
    address = pool.get();
    pool->Bind(firstMesh, std::make_shared<engine::Material>("a", "Particles/Additive"));
    pool->GetVertices(40, 60);
    pool->Vertices[1] = {1, 2, 3};
    pool->LateUpdate(0.0f);
    // The mesh gets the 40 used vertices, not the 64 that the pool has grown to (4 + 30 + 30).
    ASSERT_EQ(firstMesh->Vertices().size(), 40u);
    // Read after the growth, because growing may move the array.
    storage = pool->Vertices.data();
  }
  ObjectPool<VertexPool>::Handle again = pools.GetObject();
  ASSERT_EQ(again.get(), address) << "the waiting pool is reused";
  EXPECT_EQ(VertexPool::CreateCount - madeBefore, 1) << "reuse makes no new pool";
  EXPECT_TRUE(again->SegmentList.empty());
  EXPECT_EQ(again->VertexUsed, 0);
  EXPECT_EQ(again->IndexUsed, 0);
  EXPECT_EQ(again->VertexTotal, 4);
  EXPECT_EQ(again->IndexTotal, 6);
  ASSERT_EQ(again->Vertices.size(), 4u);
  EXPECT_EQ(again->Vertices[1], glm::vec3(0.0f)) << "no geometry of the last user";
  EXPECT_EQ(again->Mesh, nullptr);
  EXPECT_EQ(again->Material, nullptr);
  EXPECT_TRUE(firstMesh->Vertices().empty()) << "the old mesh no longer draws the old geometry";

  auto secondMesh = std::make_shared<engine::Mesh>("qelvomesh b");
  again->Bind(secondMesh, std::make_shared<engine::Material>("b", "Particles/Additive"));
  EXPECT_EQ(again->GetVertices(40, 60)->VertStart, 0);
  // The same request needs 64 vertices again, which fit the kept capacity, so the array does not
  // move.
  EXPECT_EQ(again->Vertices.data(), storage) << "grown again into the storage it kept";
  // The expected centre lies halfway between these two vertices: x is (4 + 0) / 2 = 2, while y and
  // z are 5 and 6 in both.
  again->Vertices[0] = {4, 5, 6};
  again->Vertices[1] = {0, 5, 6};
  again->LateUpdate(0.0f);
  ASSERT_EQ(secondMesh->Vertices().size(), 40u);
  EXPECT_EQ(secondMesh->Vertices()[0], glm::vec3(4, 5, 6));
  EXPECT_EQ(secondMesh->Triangles().size(), 60u);
  EXPECT_EQ(secondMesh->BoundsCenter(), glm::vec3(2, 5, 6)) << "a fresh pool computes its bounds on its first upload";
}

TEST(VertexPoolTest, AReleasedPoolLetsGoOfItsStorageMeshAndMaterial) {
  ObjectPool<VertexPool> pools(0, 1);
  // Weak pointers watch the materials without keeping them alive, so they expire once the pools
  // and the local variable have let go.
  std::weak_ptr<engine::Material> first, second;
  {
    // Locals go in reverse order: b is handed back first and takes the one waiting place, a then
    // finds it taken.
    ObjectPool<VertexPool>::Handle a = pools.GetObject();
    ObjectPool<VertexPool>::Handle b = pools.GetObject();
    auto material = std::make_shared<engine::Material>("a", "Particles/Additive");
    first = material;
    a->Bind(std::make_shared<engine::Mesh>("a"), material);
    material = std::make_shared<engine::Material>("b", "Particles/Additive");
    second = material;
    b->Bind(std::make_shared<engine::Mesh>("b"), material);
  }
  // One waits in the pool (reset), the other found the pool full and went for good.
  EXPECT_EQ(pools.WaitingCount(), 1);
  EXPECT_EQ(pools.Diagnostics().TotalInstancesDestroyed, 1);
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(second.expired());

  VertexPool pool;
  pool.GetVertices(100, 100);
  pool.OnReleaseResources();
  // Capacity rather than size shows that the memory is gone, since clearing a vector keeps it. The
  // total drops to 0 here, not to the 4 of a handed-back pool.
  EXPECT_EQ(pool.Vertices.capacity(), 0u);
  EXPECT_EQ(pool.Indices.capacity(), 0u);
  EXPECT_EQ(pool.VertexTotal, 0);
  EXPECT_TRUE(pool.SegmentList.empty());
}

}  // namespace
}  // namespace client::Qelvo::test
