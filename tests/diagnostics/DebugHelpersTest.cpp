// The lightmap holder and the scene-graph id collector, on a headless engine.
#include <gtest/gtest.h>

#include <memory>

#include "diagnostics/LightMapDebug.h"
#include "diagnostics/SceneGraphExtractor.h"
#include "engine/Engine.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace client {
namespace {

// Fixture that gives each test its own engine and takes care of the state that outlives it.
class LightMapDebugTest : public ::testing::Test {
 protected:
  // The holder handle is static and would otherwise still refer to an object of this test's engine
  // in the next test. The engine is a member, so it is still alive here.
  void TearDown() override {
    LightMapDebug::_LightMapDebugObj = {};
    LightMapDebug::ClearInstance();
  }
  engine::Engine engine_;
};

// Three objects share the name. The third is inactive and passed over, so the second, the last
// active one, is expected. The spelling LigthObj is what the lookup uses and must be kept.
TEST_F(LightMapDebugTest, TheLastActiveHolderIsTakenAndGetsOneSwitchedOffRenderer) {
  engine_.CreateObject("LigthObj");
  auto& second = engine_.CreateObject("LigthObj");
  engine_.CreateObject("LigthObj").SetActive(false);
  EXPECT_TRUE(LightMapDebug::Instance().CreateLightObj());
  ASSERT_EQ(LightMapDebug::_LightMapDebugObj.Get(), &second);
  const auto* renderer = second.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The holder is prepared with its mesh but stays invisible until showing is asked for.
  EXPECT_FALSE(renderer->Enabled());
  const auto* filter = second.GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->SharedMesh(), nullptr);
  EXPECT_EQ(filter->SharedMesh()->Name(), "LigthMapRegion");

  // The second call must find the renderer already there and still report success.
  EXPECT_TRUE(LightMapDebug::Instance().CreateLightObj());
  EXPECT_EQ(second.GetComponents<engine::MeshRenderer>().size(), 1u) << "asked again, nothing is stacked";
}

// No holder exists at the start, so the command has to create one before it can switch the
// renderer on.
TEST_F(LightMapDebugTest, ShowingMakesAMissingHolderAndSwitchesItsRenderer) {
  LightMapDebug::Instance().OnDebugCmd(true);
  engine::SceneObject* holder = LightMapDebug::_LightMapDebugObj.Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Name(), "LigthObj");
  EXPECT_TRUE(holder->GetComponent<engine::MeshRenderer>()->Enabled());
  LightMapDebug::Instance().ShowLightMap(false);
  EXPECT_FALSE(holder->GetComponent<engine::MeshRenderer>()->Enabled());
  // Hiding only disables the renderer; the holder is kept for the next time.
  EXPECT_EQ(LightMapDebug::_LightMapDebugObj.Get(), holder);
}

// The ids are taken depth first: A1 follows A and comes before its uncle B. B is inactive but
// still listed, while Outside is not below the root and is left out.
TEST(SceneGraphExtractorTest, IdsOfTheTreeParentBeforeChildren) {
  engine::Engine engine;
  auto& root = engine.CreateObject("Root");
  auto& a = engine.CreateObject("A", &root.GetTransform());
  auto& a1 = engine.CreateObject("A1", &a.GetTransform());
  auto& b = engine.CreateObject("B", &root.GetTransform());
  b.SetActive(false);
  engine.CreateObject("Outside");
  const SceneGraphExtractor tree(&root);
  EXPECT_EQ(tree.GameObjectIDs, (std::vector<std::int32_t>{root.InstanceId(), a.InstanceId(), a1.InstanceId(), b.InstanceId()}));
  EXPECT_EQ(tree.m_root, &root);
  // All six categories have a key from the start, with empty lists, so readers can look one up
  // without testing for it.
  ASSERT_EQ(tree.MemObjectIDs.size(), 6u);
  for (const std::string& category : SceneGraphExtractor::MemCategories) {
    ASSERT_TRUE(tree.MemObjectIDs.contains(category)) << category;
    EXPECT_TRUE(tree.MemObjectIDs.at(category).empty()) << category;
  }

  // A leaf yields just its own id, so the walk does not climb to its parents.
  const SceneGraphExtractor single(&a1);
  EXPECT_EQ(single.GameObjectIDs, (std::vector<std::int32_t>{a1.InstanceId()}));
}

// A texture, a material and null are accepted as roots and give empty lists instead of a failure.
TEST(SceneGraphExtractorTest, ARootThatIsNoSceneObjectYieldsEmptyLists) {
  engine::Engine engine;
  // One RGB24 pixel takes three bytes, which is why the data holds three zeros.
  const auto texture = std::make_shared<engine::Texture2D>("T", engine::TextureFormat::RGB24, 1, 1,
                                                           std::vector<std::uint8_t>(3, 0));
  const auto material = std::make_shared<engine::Material>("M", "Unlit");
  // The casts give the three pointers one common type, without which the braced list could not be
  // deduced.
  for (const engine::Object* root : {static_cast<const engine::Object*>(texture.get()),
                                     static_cast<const engine::Object*>(material.get()),
                                     static_cast<const engine::Object*>(nullptr)}) {
    const SceneGraphExtractor tree(root);
    EXPECT_TRUE(tree.GameObjectIDs.empty());
    EXPECT_TRUE(tree.TextureIDs.empty());
    EXPECT_TRUE(tree.AnimationClipIDs.empty());
    EXPECT_EQ(tree.MemObjectIDs.size(), 6u);
  }
}

}  // namespace
}  // namespace client
