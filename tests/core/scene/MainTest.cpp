/*
 * Exercises the state that Main shares across the whole program: cameras, canvases, the cut-scene
 * and sleep flags, the post-process chain and the XML parser. Because that state is static, it
 * outlives a single test, so the fixture resets it before building its scene and again on the way
 * out. Tests then drive Main's calls and read the result from the scene objects themselves.
 * Several of them destroy an object that Main still refers to and check that it reads as absent.
 * The parser test runs without the fixture and cleans up after itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/scene/GameObjectUtil.h"
#include "core/scene/Main.h"
#include "engine/Object.h"
#include "support/FrameHarness.h"

using client::Main;

namespace {

class MainTest : public testing::Test {
 protected:
  MainTest() {
    Main::Reset();
    mainCamera = &h.CreateObject("Main3DCamera").AddComponent<engine::Camera>();
    topPateCamera = &h.CreateObject("TopPateCamera").AddComponent<engine::Camera>();
    uiCamera = &h.CreateObject("UICamera").AddComponent<engine::Camera>();
    // The ordinary depth, to which the camera must return when neither sleep nor a cut-scene
    // raises it.
    uiCamera->SetDepth(2.0f);
    Main::Main3DCamera = mainCamera;
    Main::TopPateCamera = topPateCamera;
    Main::UICamera = uiCamera;
    topPates = &h.CreateObject("TopPateCanvas").GetTransform();
    block = &h.CreateObject("BlockCanvas").GetTransform();
    // Starts hidden, so a test that finds it active knows the call under test showed it.
    block->GetSceneObject().SetActive(false);
    Main::TopPateCanvas = topPates;
    Main::SetBlockCanvas(block);
  }
  // This body runs before the members are destroyed, so Main lets go of the scene objects while
  // the harness still holds them.
  ~MainTest() override { Main::Reset(); }

  support::FrameHarness h;
  // These pointers own nothing. After a test destroys one of the objects, it may compare the
  // pointer's replacement but must not use the old pointer.
  engine::Camera* mainCamera;
  engine::Camera* topPateCamera;
  engine::Camera* uiCamera;
  engine::Transform* topPates;
  engine::Transform* block;
};

}  // namespace

// Several reasons hold the main camera off; it comes back only when every one has been cleared.
TEST_F(MainTest, CameraOffReasonsSetAndClearedInAnyOrder) {
  // With enable false the mask's bits are added to the reasons, and with true they are removed.
  // The last two fields are the state expected after the call.
  struct Step {
    bool enable;
    int32_t mask;
    bool cameraOn;
    int32_t reasonsLeft;
  };
  // The first sequence goes 2, then 2 + 4 = 6, then 4 once the video bit is cleared, then 0, and
  // only then is the camera on. Reasons are bits, not counters: in the third sequence the same
  // reason is set twice and a single clear removes it.
  const std::vector<std::vector<Step>> sequences = {
      {{false, Main::VideoPlaying, false, 2},
       {false, Main::UsingCGCamera, false, 6},
       {true, Main::VideoPlaying, false, 4},
       {true, Main::UsingCGCamera, true, 0}},
      {{false, Main::FullScreenUI | Main::VideoPlaying, false, 3},
       {true, Main::FullScreenUI, false, 2},
       {true, Main::FullScreenUI, false, 2},
       {false, Main::UsingCGCamera, false, 6},
       {true, Main::VideoPlaying | Main::UsingCGCamera, true, 0}},
      {{true, Main::VideoPlaying, true, 0},
       {false, Main::FullScreenUI, false, 1},
       {false, Main::FullScreenUI, false, 1},
       {true, Main::FullScreenUI, true, 0}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    Main::CurCameraEnableMask = 0;
    for (size_t i = 0; i < sequences[s].size(); ++i) {
      SCOPED_TRACE(testing::Message() << "sequence " << s << " step " << i);
      const Step& step = sequences[s][i];
      Main::EnableMainCamera(step.enable, step.mask);
      EXPECT_EQ(Main::CurCameraEnableMask, step.reasonsLeft);
      EXPECT_EQ(mainCamera->Enabled(), step.cameraOn);
      EXPECT_EQ(topPateCamera->Enabled(), step.cameraOn);
    }
  }
  // A destroyed camera reads as absent; the mask still counts.
  engine::Object::DestroyImmediate(&mainCamera->GetSceneObject());
  Main::EnableMainCamera(false, Main::VideoPlaying);
  EXPECT_FALSE(Main::IsInGame());
  // The camera was on after the last sequence, so finding it off shows that the call still did its
  // work without a main camera.
  EXPECT_FALSE(topPateCamera->Enabled());
}

TEST_F(MainTest, UICameraDepthUnderSleepAndCutScenes) {
  // Inputs for one SetUIStateByCG call, followed by the scene state expected right after it.
  struct Case {
    const char* name;
    bool sleeping;
    bool cgStarts;         // SetUIStateByCG(false, ...) when true, else the cut-scene ends
    bool cgUsesUICamera;
    float depth;
    bool uiCameraOn;
    bool blockCanvasOn;
    bool topPatesOn;
  };
  // A cut-scene that uses the UI camera lifts it to the passed depth 6. One that does not turns
  // the camera off and shows the block canvas. Sleep puts the depth at 99 in either phase, and the
  // top canvas is hidden just while a cut-scene runs.
  const Case cases[] = {
      {"cut-scene with its own UI camera", false, true, true, 6.0f, true, false, false},
      {"cut-scene with its own UI camera ends", false, false, true, 2.0f, true, false, true},
      {"cut-scene without the UI camera", false, true, false, 2.0f, false, true, false},
      {"cut-scene without the UI camera ends", false, false, false, 2.0f, true, false, true},
      {"sleep during a cut-scene with the UI camera", true, true, true, 99.0f, true, false, false},
      {"sleep after a cut-scene", true, false, true, 99.0f, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uiCamera->SetEnabled(true);
    uiCamera->SetDepth(2.0f);
    Main::IsSleeping = c.sleeping;
    // The first argument is true when the normal UI comes back, so a starting cut-scene passes
    // false.
    Main::SetUIStateByCG(!c.cgStarts, c.cgUsesUICamera, 6);
    EXPECT_EQ(Main::IsCGGoing, c.cgStarts);
    EXPECT_FLOAT_EQ(uiCamera->Depth(), c.depth);
    EXPECT_EQ(uiCamera->Enabled(), c.uiCameraOn);
    EXPECT_EQ(block->GetSceneObject().ActiveSelf(), c.blockCanvasOn);
    EXPECT_EQ(topPates->GetSceneObject().ActiveSelf(), c.topPatesOn);
    // Ends any cut-scene the row started, so the next row does not inherit its flag or a hidden
    // canvas.
    Main::SetUIStateByCG(true, false, 6);
    block->GetSceneObject().SetActive(false);
  }
  // Sleep wins over a cut-scene on the UI camera until it ends.
  Main::IsSleeping = false;
  Main::SetUIStateByCG(false, true, 6);
  // The cut-scene is still running here, so waking must bring back its depth 6 and not the
  // ordinary 2.
  Main::SetSleepingState(true);
  EXPECT_FLOAT_EQ(uiCamera->Depth(), 99.0f);
  Main::SetSleepingState(false);
  EXPECT_FLOAT_EQ(uiCamera->Depth(), 6.0f);
}

TEST_F(MainTest, SwitchesGoThroughTheWidgetLayerWhenItIsThere) {
  std::vector<std::pair<std::string, bool>> switched;
  // The callback only records and switches nothing. It holds the local list by reference, so it
  // must not be called after this test body has ended.
  Main::SetVisibleSwitch = [&](engine::Transform& t, bool visible) {
    switched.emplace_back(t.GetSceneObject().Name(), visible);
  };
  Main::SetTopPatesVisible(false);
  Main::EnableBlockCanvas(true);
  EXPECT_EQ(switched, (std::vector<std::pair<std::string, bool>>{{"TopPateCanvas", false}, {"BlockCanvas", true}}));
  // Still active because the recorder left it alone, which proves that Main does not also switch
  // the object itself once a callback is set.
  EXPECT_TRUE(topPates->GetSceneObject().ActiveSelf());

  Main::SetShowHeadInfo(false);
  // The recorder changes nothing, so the inactive object shows that head info is switched directly
  // and not through the callback.
  EXPECT_FALSE(topPateCamera->GetSceneObject().ActiveSelf());
  Main::SetShowHeadInfo(true);
  EXPECT_TRUE(topPateCamera->GetSceneObject().ActiveSelf());
}

namespace {

// Sums the time it receives, so one number shows both that ticks arrive and that their length is
// passed on.
class CountingChain : public client::PostProcessChainBase {
 public:
  void Tick(float dt) override { ticked += dt; }
  float ticked = 0.0f;
};

}  // namespace

TEST_F(MainTest, TickReachesTheChainWhileItLives) {
  Main::Tick(0.5f);  // no chain: nothing happens
  auto& chain = h.CreateObject("chain").AddComponent<CountingChain>();
  Main::MainPostProcessChain = &chain;
  Main::Tick(0.25f);
  Main::Tick(0.25f);
  // Only the two ticks of 0.25 count. The 0.5 sent before the chain was assigned must not turn up
  // later.
  EXPECT_FLOAT_EQ(chain.ticked, 0.5f);
  engine::Object::DestroyImmediate(&chain.GetSceneObject());
  Main::Tick(0.25f);
  // The chain reference is dead by now, so the check goes through Main's own handle, which must
  // read as null.
  EXPECT_EQ(Main::MainPostProcessChain.Get(), nullptr);
}

TEST_F(MainTest, UILookupsFollowDestroyedObjects) {
  EXPECT_EQ(client::GameObjectUtil::GetUICamera(), uiCamera);
  EXPECT_EQ(client::GameObjectUtil::GetBackUICamera(), nullptr);
  // The name alone is enough here: the object has no camera component and is not registered with
  // Main.
  auto& back = h.CreateObject("BackUICamera");
  EXPECT_EQ(client::GameObjectUtil::GetBackUICamera(), &back);
  engine::Object::DestroyImmediate(&uiCamera->GetSceneObject());
  EXPECT_EQ(client::GameObjectUtil::GetUICamera(), nullptr);
  // The new camera is never assigned to Main::UICamera, so once the registered one is gone, the
  // lookup has to find it by its object name.
  auto& second = h.CreateObject("UICamera").AddComponent<engine::Camera>();
  EXPECT_EQ(client::GameObjectUtil::GetUICamera(), &second);

  EXPECT_EQ(client::GameObjectUtil::GetUIRoot(), nullptr);
  auto& root = h.CreateObject("UIRootCanvas");
  Main::UIRootCanvas = &root.GetTransform();
  EXPECT_EQ(client::GameObjectUtil::GetUIRoot(), &root);
  EXPECT_EQ(client::GameObjectUtil::GetUIRootTranform(), &root.GetTransform());
}

TEST(MainXmlParser, LoadsWellFormedTextAndRefusesTheRest) {
  std::string error;
  ASSERT_TRUE(Main::XMLParser.LoadXml("<Config><PingInverval value=\"5\"/></Config>", error));
  EXPECT_STREQ(Main::XMLParser.ToXml().name(), "Config");
  EXPECT_STREQ(Main::XMLParser.ToXml().child("PingInverval").attribute("value").value(), "5");
  // A missing attribute gives an empty attribute instead of an error, so callers have to test for
  // it.
  EXPECT_TRUE(Main::XMLParser.ToXml().child("PingInverval").attribute("missing").empty());
  // A mismatched tag, an empty text and a text without any element must all fail with a message.
  // They must also leave the document empty, or the Config loaded above could pass for the result
  // of the failed load.
  for (const char* bad : {"<Config><a></Config>", "", "no xml at all"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Main::XMLParser.LoadXml(bad, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Main::XMLParser.ToXml().empty());
  }
  // The parser is shared and no fixture resets it here, so nothing may be left for later tests.
  Main::XMLParser.Clear();
}
