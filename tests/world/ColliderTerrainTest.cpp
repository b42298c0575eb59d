/*
 * Checks how scene colliders and terrain detail follow a moving viewer. The first test pins the
 * cell arithmetic alone; the collider tests fill a scene config, hand it to Init and pass
 * positions to ProcessColliderInfo, which places colliders from the nine cells around the viewer.
 * Init has to come first, because it builds the cell lists that placement reads. The terrain test
 * has the same shape, with Init, repeated Update calls and a final Clear.
 */
#include "WorldFixture.h"

#include "core/Util.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "world/ScenesColliderManager.h"
#include "world/TerrainsManager.h"

namespace {

using client::ScenesColliderManager;
using worldtest::WorldFixture;

TEST(ColliderCells, CeilDecidesAndTheGridEdgesClamp) {
  struct Case {
    float x, z;
    int cell;
  };
  // An index is 11 * column + row, both 0 to 10, with the origin in column 5, row 5: 11 * 5 + 5 =
  // 60. Rounding goes upwards, so x 0.1 already falls in column 6 and gives 71. Positions past the
  // grid take its border cell: (1000, 1000) is 11 * 10 + 10 = 120.
  const Case cases[] = {
      {40, 40, 72}, {10, 10, 72}, {0, 0, 60}, {0.1f, 0, 71}, {-1000, -1000, 0}, {1000, 1000, 120}, {-250, 0, 5},
      {200.5f, 0, 115},
  };
  for (const Case& c : cases) EXPECT_EQ(ScenesColliderManager::CellIndex(c.x, c.z), c.cell) << c.x << "," << c.z;

  const auto inner = ScenesColliderManager::NineCells(72);
  EXPECT_EQ(inner, (std::array<int, 9>{72, 83, 61, 73, 71, 62, 84, 60, 82}));
  // z = 600 is row 5: the row beyond it is skipped, never taken from the next column.
  const auto edge = ScenesColliderManager::NineCells(ScenesColliderManager::CellIndex(0, 600));
  // 65 is 11 * 5 + 10, the last row of its column. Adding 1 gives 66, which is row 0 of column 6,
  // so the three neighbours with a higher row are -1 and keep their places in the array.
  EXPECT_EQ(edge, (std::array<int, 9>{65, 76, 54, -1, 64, -1, -1, 53, 75}));
}

class ColliderTest : public WorldFixture {
 protected:
  client::ColliderInfo Info(int type, glm::vec3 pos) {
    client::ColliderInfo info;
    info.ColiderType = type;
    info.Pos = pos;
    info.Size = {2, 3, 4};
    info.Radius = 0.7f;
    info.Height = 3.0f;
    info.Layer = 9;
    return info;
  }
  // Adds to the lists without emptying them, so a second call in one test raises the counts. The
  // three flags are set whatever the counts are, which leaves an empty list as the reason when
  // Init refuses.
  void Configure(int boxes, int capsules) {
    auto& holder = h.CreateObject("Preplaced", &root->GetTransform());
    for (int i = 0; i < boxes; ++i) {
      config->_BoxColliders.emplace_back(&h.CreateObject("Box", &holder.GetTransform()).AddComponent<engine::BoxCollider>());
    }
    for (int i = 0; i < capsules; ++i) {
      config->_CapsuleColliders.emplace_back(
          &h.CreateObject("Capsule", &holder.GetTransform()).AddComponent<engine::CapsuleCollider>());
    }
    config->_HasBoxColliders = config->_HasCapsuleColliders = config->_HasColliderInfos = true;
  }
  ScenesColliderManager colliders;
};

TEST_F(ColliderTest, PreplacedCollidersFirstThenOwnOnesReusedAcrossPlacements) {
  Configure(2, 1);
  for (int i = 0; i < 5; ++i) config->_ColliderInfos.push_back(Info(1, {10.0f + static_cast<float>(i), 0, 10}));
  config->_ColliderInfos.push_back(Info(0, {20, 0, 20}));
  config->_ColliderInfos.push_back(Info(2, {30, 0, 30}));
  config->_ColliderInfos.push_back(Info(1, {400, 0, 400}));  // far outside the nine cells
  colliders.Init(config);
  ASSERT_TRUE(colliders.IsValid());
  colliders.ProcessColliderInfo(40, 40);
  EXPECT_EQ(colliders.OwnBoxColliders().size(), 3u) << "two pre-placed boxes, then three new ones";
  EXPECT_EQ(colliders.OwnCapsuleColliders().size(), 1u) << "types 0 and 2 are capsules: one pre-placed, one new";
  const engine::BoxCollider* placed = config->_BoxColliders[1].Get();
  EXPECT_EQ(placed->GetTransform().LocalPosition(), glm::vec3(11, 0, 10));
  EXPECT_EQ(placed->Size(), glm::vec3(2, 3, 4));
  EXPECT_EQ(placed->GetSceneObject().Layer(), 9);
  // Configure had put this box under Preplaced, so finding the root as its parent shows that
  // placement reparents it.
  EXPECT_EQ(placed->GetTransform().Parent(), &root->GetTransform()) << "without ColidersObjects: under the scene root";
  EXPECT_EQ(config->_CapsuleColliders[0]->Radius(), 0.7f);

  colliders.ProcessColliderInfo(10, 10);  // same centre cell 72: nothing moves
  colliders.ProcessColliderInfo(60, 60);  // another centre, the same five boxes in its cells
  EXPECT_EQ(colliders.OwnBoxColliders().size(), 3u) << "the next placement creates none";
}

TEST_F(ColliderTest, AnIncompleteSetDisablesPlacementAndDebugSwitches) {
  Configure(1, 0);
  config->_ColliderInfos.push_back(Info(1, {0, 0, 0}));
  colliders.Init(config);
  EXPECT_FALSE(colliders.IsValid()) << "no pre-placed capsule";
  colliders.SetIsValid(true);
  colliders.ProcessColliderInfo(0, 0);
  EXPECT_TRUE(colliders.OwnBoxColliders().empty()) << "the cell lists are empty";

  // A new scene always places, even from the same centre cell.
  Configure(1, 1);
  colliders.Init(config);
  ASSERT_TRUE(colliders.IsValid());
  colliders.ProcessColliderInfo(0, 0);
  EXPECT_EQ(colliders.CurrentColliderIndex(), 60);
  // Moved by hand so that a skipped placement would show: the viewer is still in cell 60, and the
  // box returns to 0 only because Init makes the next placement run anyway.
  config->_BoxColliders[0]->GetTransform().SetLocalPosition({5, 5, 5});
  colliders.Init(config);  // the next scene, without a Clear in between
  colliders.ProcessColliderInfo(0, 0);
  EXPECT_EQ(config->_BoxColliders[0]->GetTransform().LocalPosition(), glm::vec3(0));
}

TEST_F(ColliderTest, TerrainDetailByCameraDistance) {
  auto& withData = root->AddComponent<engine::Terrain>();
  withData.SetTerrainData(glm::vec3(100, 10, 100));  // SizeH 100
  auto& bare = h.CreateObject("Bare").AddComponent<engine::Terrain>();
  client::TerrainsManager terrains;
  terrains.Init({{&withData, "T", 0, {}}, {&bare, "B", 0, {}}, {nullptr, "gone", 0, {}}}, 80.0f);
  ASSERT_EQ(terrains.Entries().size(), 1u) << "a terrain without data is left out";
  EXPECT_EQ(bare.DetailObjectDensity(), 40.0f);
  EXPECT_FALSE(withData.DrawTreesAndFoliage());
  EXPECT_FALSE(withData.CastShadows());
  EXPECT_EQ(withData.BasemapDistance(), 80.0f);
  struct Case {
    float camX;
    bool drawn;
    float pixelError;
  };
  // Both limits are inclusive and are multiples of the terrain's side of 100: up to 200 the pixel
  // error is 50, up to 300 it is 120, and beyond that the heightmap is not drawn. The last case
  // comes back from 300.5 to 0, so hiding has to be reversible.
  const Case cases[] = {{300, true, 120}, {200, true, 50}, {201, true, 120}, {300.5f, false, 200}, {0, true, 50}};
  for (const Case& c : cases) {
    terrains.Update({c.camX, 50, 0});
    EXPECT_EQ(withData.DrawHeightmap(), c.drawn) << c.camX;
    EXPECT_EQ(withData.HeightmapPixelError(), c.pixelError) << c.camX;
  }
  terrains.Clear();
  h.Step();
  EXPECT_EQ(root->GetComponent<engine::Terrain>(), nullptr) << "the terrain goes with the scene";
}

}  // namespace
