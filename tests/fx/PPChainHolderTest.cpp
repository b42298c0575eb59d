// The scene's chain holder: the chain a scene brought with its own camera is switched on with
// bloom and colour adjustment when the scene starts, with bloom still subject to the quality
// setting in the game world.
#include <gtest/gtest.h>

#include "FxFixture.h"
#include "engine/ObjectTemplate.h"
#include "fx/post/PPChainHolder.h"
#include "fx/post/PostProcessChain.h"

namespace client::test {
namespace {

class PPChainHolderTest : public FxTest {
 protected:
  // A scene root holding the chain of its camera child, instantiated from its template.
  engine::SceneObject& Scene() {
    engine::SceneObject& root = harness.CreateObject("SceneRoot");
    engine::SceneObject& sceneCamera = harness.CreateObject("SceneCamera", &root.GetTransform());
    sceneCamera.AddComponent<engine::Camera>();
    auto& chain = sceneCamera.AddComponent<PostProcessChain>();
    chain.SetEnableBloomHD(false);
    chain.SetEnabled(false);
    root.AddComponent<PPChainHolder>().PostProcessChain = &chain;
    const engine::ObjectTemplate scene = engine::ObjectTemplate::FromObject(root);
    engine::Object::DestroyImmediate(&root);
    return scene.Instantiate(harness.Engine());
  }
  static PostProcessChain& ChainOf(engine::SceneObject& scene) {
    return *scene.GetTransform().Find("SceneCamera")->GetSceneObject().GetComponent<PostProcessChain>();
  }
};

TEST_F(PPChainHolderTest, TheSceneStartSwitchesTheChainOnWithBloomAndColourAdjustment) {
  engine::SceneObject& scene = Scene();
  PostProcessChain& chain = ChainOf(scene);
  ASSERT_EQ(scene.GetComponent<PPChainHolder>()->PostProcessChain.Get(), &chain) << "the reference is the instance's own";
  EXPECT_FALSE(chain.Enabled());
  harness.Step(1);
  EXPECT_TRUE(chain.Enabled());
  EXPECT_TRUE(chain.EnableHsvAdjust());
  EXPECT_TRUE(chain.EnableBloomHD());
}

TEST_F(PPChainHolderTest, InTheGameWorldBloomFollowsTheQualitySetting) {
  struct Case {
    bool bloomAllowed;
    bool bloomOn;
  };
  EnterGame();
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    GFXConfig::Instance().IsEnableBloomHD = c.bloomAllowed;
    engine::SceneObject& scene = Scene();
    harness.Step(1);
    EXPECT_TRUE(ChainOf(scene).Enabled());
    EXPECT_TRUE(ChainOf(scene).EnableHsvAdjust()) << "colour adjustment has no gate";
    EXPECT_EQ(ChainOf(scene).EnableBloomHD(), c.bloomOn) << c.bloomAllowed;
  }
}

TEST_F(PPChainHolderTest, AHolderWhoseChainIsGoneDoesNothing) {
  engine::SceneObject& scene = Scene();
  PPChainHolder& holder = *scene.GetComponent<PPChainHolder>();
  engine::Object::DestroyImmediate(&ChainOf(scene));
  harness.Step(1);
  holder.EnablePostProcessChain();
  EXPECT_EQ(holder.PostProcessChain.Get(), nullptr);
  EXPECT_EQ(scene.GetComponentInChildren<PostProcessChain>(true), nullptr);
}

}  // namespace
}  // namespace client::test
