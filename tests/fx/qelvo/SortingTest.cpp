// An effect used beside 2D sprites sorts its mesh objects by the sorting layer and order it
// names; any other effect leaves them in the default layer, drawn by render queue.
#include "engine/ui/SortingLayers.h"
#include "QelvoFixture.h"

namespace client::Qelvo::test {
namespace {

// Loads a short list of sorting layers, starts one effect per case and reads the layer and order
// its mesh renderer was given. The list is static and outlives a test, so it is dropped again in
// TearDown.
class SortingTest : public QelvoTest {
 protected:
  void SetUp() override {
    QelvoTest::SetUp();
    ASSERT_TRUE(engine::ui::SortingLayers::LoadFromText(R"(["Default", "Ground", "Fx", "UI"])"));
  }
  void TearDown() override { engine::ui::SortingLayers::Reset(); }
};

// The order counts only with UseWith2DSprite set: without it, "Fx" and 7 become the default layer
// and 0. An unknown layer name falls back to the default layer with a warning but keeps its order
// of 2.
TEST_F(SortingTest, MeshObjectsTakeTheNamedSortingLayerOnlyBesideSprites) {
  struct Case {
    bool with2D;
    const char* layerName;
    int order;
    const char* expectedLayer;
    int expectedOrder;
    bool warns;
  };
  const Case cases[] = {
      {true, "Fx", 7, "Fx", 7, false},
      {true, "UI", -3, "UI", -3, false},
      {false, "Fx", 7, "Default", 0, false},
      {true, "Sprites", 2, "Default", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.with2D << " " << c.layerName);
    // A warning left from an earlier case would otherwise satisfy, or break, the check at the end
    // of this one.
    h.ClearLog();
    engine::SceneObject& object = h.CreateObject("Fx2D");
    auto& effect = object.AddComponent<QelvoComponent>();
    effect.SetEnabled(false);
    effect.UseWith2DSprite = c.with2D;
    effect.SortingLayerName = c.layerName;
    effect.SortingOrder = c.order;
    engine::SceneObject& child = h.CreateObject("Sparks", &object.GetTransform());
    auto& layer = child.AddComponent<EffectLayer>();
    layer.Material = std::make_shared<engine::Material>("fx_sorted", "Particles/Additive");
    layer.EmitRate = 0.0f;
    effect.SetActive(true);
    ASSERT_EQ(effect.MeshList.size(), 1u);
    const engine::MeshRenderer& renderer = *effect.MeshList[0];
    EXPECT_EQ(renderer.SortingLayerID(), engine::ui::SortingLayers::IdOf(c.expectedLayer));
    EXPECT_EQ(renderer.SortingOrder(), c.expectedOrder);
    EXPECT_EQ(h.LogContains("\"Sprites\" is not a sorting layer"), c.warns);
  }
}

}  // namespace
}  // namespace client::Qelvo::test
