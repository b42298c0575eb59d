// The chain: how the image travels through one temporary target for every set of passes, the
// quality gates in and out of the game world, the timed motion blur, the delayed radial-blur
// disable, the capture, and the per-frame switching of the chain and its colour grading.
#include <gtest/gtest.h>

#include <functional>

#include "FxFixture.h"
#include "engine/render/CameraRenderPass.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/PostProcessLookBridge.h"

namespace client::test {
namespace {

using engine::DrawCommand;
using engine::Graphics;
using engine::RenderTexture;

// Puts a chain on the fixture's camera with every pass off, and records which textures a frame
// draws into.
class ChainTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    chain = &cameraObject->AddComponent<PostProcessChain>();
    EXPECT_TRUE(chain->EnableBloomHD()) << "set-up takes bloom from the quality setting";
    // Bloom is the one pass that set-up switches on, so it's switched off here and each test names
    // the passes it wants.
    chain->SetEnableBloomHD(false);
    // No fog or depth-of-field gates in the way.
    GFXConfig::Instance().SetIsUsePostProcessFog(true);
    GFXConfig::Instance().SetIsEnableDOF(true);
  }
  // Renders one frame through the chain; answers where each image went, in draw order, among the
  // camera's image ("src"), the chain's temporary ("temp") and the output ("dest").
  std::vector<std::string> Render() {
    // Leaves only this frame's draws in the log. Tests read the log again after Render returns, so
    // it isn't cleared at the end.
    Graphics::ClearCommandLog();
    // Compared with the count before the frame, so a target already held by someone else isn't
    // mistaken for a leak.
    const size_t held = RenderTexture::TemporaryHeldCount();
    chain->OnRenderImage(src, dest);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), held) << "every temporary target is released in the frame";
    std::vector<std::string> flow;
    for (const DrawCommand& command : Graphics::CommandLog()) {
      // A pass can't read and write the same texture reliably, which is why the chain needs a
      // second target at all.
      if (command.source == &src && command.destination == &src) ADD_FAILURE() << "a draw from src onto itself";
      if (command.destination == &src) flow.push_back("src");
      else if (command.destination == &dest) flow.push_back("dest");
      else if (command.destination->Name() == "PostProcessChainDest") flow.push_back("temp");
    }
    return flow;
  }
  // Reads the log of the last frame, so it has to be called before the log is cleared again.
  bool TookTemporary() const {
    for (const DrawCommand& command : Graphics::CommandLog()) {
      if (command.destination->Name() == "PostProcessChainDest") return true;
    }
    return false;
  }

  PostProcessChain* chain = nullptr;
  RenderTexture src{320, 180, 24, engine::RenderTextureFormat::Default, "src"};
  RenderTexture dest{320, 180, 0, engine::RenderTextureFormat::Default, "dest"};
};

TEST_F(ChainTest, ImageFlowForEachSetOfPasses) {
  // Only HSV: straight from src to dest, one draw, no temporary.
  chain->SetEnableHsvAdjust(true);
  EXPECT_EQ(Render(), (std::vector<std::string>{"dest"}));
  ASSERT_EQ(Graphics::CommandLog().size(), 1u);
  EXPECT_EQ(Graphics::CommandLog()[0].source, &src);
  EXPECT_EQ(Graphics::CommandLog()[0].kind, DrawCommand::Kind::Pass);
  EXPECT_FALSE(TookTemporary());

  // Fog and bloom: fog into the temporary, bloom back into src, then src copied out.
  chain->SetEnableHsvAdjust(false);
  chain->SetEnableFog(true);
  chain->SetEnableBloomHD(true);
  // The first pass reads src and writes the temporary, the second goes back the other way. After
  // an even number of passes the image lies in src, which the last copy reads.
  EXPECT_EQ(Render(), (std::vector<std::string>{"temp", "src", "dest"}));
  EXPECT_EQ(Graphics::CommandLog().back().kind, DrawCommand::Kind::Copy);
  EXPECT_EQ(Graphics::CommandLog().back().source, &src);

  // All seven alternate and end with the temporary copied to dest.
  chain->SetEnableDepthOfField(true);
  chain->SetEnableHsvAdjust(true);
  chain->SetEnableSpecialVision(true);
  chain->SetEnableMotionBlur(true);
  chain->SetEnableRadialBlur(true);
  EXPECT_EQ(Render(), (std::vector<std::string>{"temp", "src", "temp", "src", "temp", "src", "temp", "dest"}));
  // Seven is odd, so the image ends in the temporary and the copy has to read from there instead
  // of src.
  EXPECT_EQ(Graphics::CommandLog().back().source->Name(), "PostProcessChainDest");

  // Nothing on: a plain copy.
  chain->DebugSet(false, false, false, false, false);
  chain->SetEnableRadialBlur(false);
  chain->SetEnableSpecialVision(false);
  EXPECT_EQ(Render(), (std::vector<std::string>{"dest"}));
  EXPECT_EQ(Graphics::CommandLog()[0].kind, DrawCommand::Kind::Copy);
  EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0u);
}

TEST_F(ChainTest, ABlendersLookRunsOnTheChainAndKeepsWhatItLeavesAlone) {
  // Set before the snapshot is taken, so that the look carries values which differ from the
  // defaults.
  chain->BCGammaComp()->Gamma = 1.4f;
  chain->special_vision_paramters = {0.3f, 0.7f};
  PostProcessLook look = LookOf(*chain);
  EXPECT_FALSE(look.EnableFog);
  EXPECT_EQ(look.special_vision_paramters, glm::vec2(0.3f, 0.7f));
  EXPECT_FLOAT_EQ(look.BCGammaComp.Gamma, 1.4f);
  // What a blend frame writes: fog on with its colour, bloom values, a brighter grade.
  look.EnableFog = true;
  look.fog_color = {0.5f, 0.6f, 0.7f, 1.0f};
  look.EnableBloomHD = true;
  look.BloomHDComp.Threshold = 0.8f;
  look.BloomHDComp.Iteration = 5;
  look.BCGammaComp.Brightness = 0.2f;
  // Differs from the chain's 1.4 on purpose: if ApplyLook wrote gamma back, the check below would
  // find 2.0.
  look.BCGammaComp.Gamma = 2.0f;
  look.SMHComp.Amount = 0.0f;
  ApplyLook(look, *chain);
  EXPECT_TRUE(chain->EnableFog());
  EXPECT_EQ(chain->fog_color, glm::vec4(0.5f, 0.6f, 0.7f, 1.0f));
  EXPECT_TRUE(chain->EnableBloomHD());
  EXPECT_FLOAT_EQ(chain->BloomHDComp()->Threshold, 0.8f);
  EXPECT_EQ(chain->BloomHDComp()->Iteration, 5);
  EXPECT_FLOAT_EQ(chain->BCGammaComp()->Brightness, 0.2f);
  EXPECT_FLOAT_EQ(chain->BCGammaComp()->Gamma, 1.4f) << "the blender only reads gamma";
  EXPECT_FLOAT_EQ(chain->SMHComp()->Amount, 0.0f);
  EXPECT_EQ(chain->special_vision_paramters, glm::vec2(0.3f, 0.7f)) << "values the look did not change stay";
}

TEST_F(ChainTest, TheImageItselfReachesDest) {
  src.Fill({1.0f, 0.0f, 0.0f, 1.0f});
  // Starts from another colour, so a frame that never reached dest can't pass.
  dest.Fill({0.0f, 0.0f, 0.0f, 0.0f});
  // With three passes the image goes to the temporary, to src, to the temporary again and then to
  // dest, so one lost step would lose the red.
  chain->SetEnableFog(true);
  chain->SetEnableRadialBlur(true);
  chain->SetEnableSpecialVision(true);
  Render();
  EXPECT_EQ(dest.Pixels().front(), RenderTexture::Pack({1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(ChainTest, PassWithoutShaderCopiesAndHsvGuardsItself) {
  // Has to come before the new chain is added, because the passes look up their shaders during
  // set-up. The fixture's own chain was set up earlier, so a second one is built.
  engine::Shader::ClearBuiltins();
  auto& other = harness.CreateObject("Bare");
  other.AddComponent<engine::Camera>();
  auto& bare = other.AddComponent<PostProcessChain>();
  bare.SetEnableBloomHD(false);
  EXPECT_EQ(Count("PostProcessItem Init Failed: Hidden/PostProcessing/Fog"), 1);
  EXPECT_EQ(Count("PostProcessItem Init Failed: Hidden/PostProcessing/HSV"), 1);
  // Two passes without a shader: each still has to copy its input to its output, or the next one
  // would read a target that holds nothing of the frame.
  bare.SetEnableFog(true);
  bare.SetEnableRadialBlur(true);
  src.Fill({0.0f, 1.0f, 0.0f, 1.0f});
  Graphics::ClearCommandLog();
  bare.OnRenderImage(src, dest);
  EXPECT_EQ(dest.Pixels().front(), RenderTexture::Pack({0.0f, 1.0f, 0.0f, 1.0f})) << "the frame survives the ping-pong";
  bare.SetEnableFog(false);
  bare.SetEnableRadialBlur(false);
  // Now HSV is the only pass, so it would draw straight from src to dest.
  bare.SetEnableHsvAdjust(true);
  Graphics::ClearCommandLog();
  bare.OnRenderImage(src, dest);
  EXPECT_TRUE(Graphics::CommandLog().empty()) << "HSV without a material writes nothing";
}

TEST_F(ChainTest, GatesInAndOutOfTheGameWorld) {
  GFXConfig& gfx = GFXConfig::Instance();
  PostProcessChain& c = *chain;
  // One switchable pass: set and get go through the chain, while permit changes the quality
  // setting for that pass.
  struct Row {
    const char* name;
    std::function<void(bool)> set;
    std::function<bool()> get;
    std::function<void(bool)> permit;
  };
  const Row rows[] = {
      {"fog", [&](bool on) { c.SetEnableFog(on); }, [&] { return c.EnableFog(); },
       [&](bool on) { gfx.SetIsUsePostProcessFog(on); }},
      {"dof", [&](bool on) { c.SetEnableDepthOfField(on); }, [&] { return c.EnableDepthOfField(); },
       [&](bool on) { gfx.SetIsEnableDOF(on); }},
      {"bloom", [&](bool on) { c.SetEnableBloomHD(on); }, [&] { return c.EnableBloomHD(); },
       [&](bool on) { gfx.IsEnableBloomHD = on; }},
      {"motion", [&](bool on) { c.SetEnableMotionBlur(on); }, [&] { return c.EnableMotionBlur(); },
       [&](bool on) { gfx.IsEnableMotionBlur = on; }},
      {"radial", [&](bool on) { c.SetEnableRadialBlur(on); }, [&] { return c.EnableRadialBlur(); },
       [&](bool on) { gfx.IsEnableRadialBlur = on; }},
      {"hsv", [&](bool on) { c.SetEnableHsvAdjust(on); }, [&] { return c.EnableHsvAdjust(); },
       [&](bool on) { gfx.IsEnableHSV = on; }},
  };
  engine::Camera* const gameCamera = camera;
  for (const Row& row : rows) {
    for (const bool inGame : {false, true}) {
      for (const bool permitted : {false, true}) {
        SCOPED_TRACE(std::string(row.name) + (inGame ? " in game" : " outside") + (permitted ? " permitted" : " forbidden"));
        // Being in the game world is decided by whether a main 3D camera exists, so setting or
        // clearing it is enough to move between the two.
        Main::Main3DCamera = inGame ? gameCamera : nullptr;
        // The setting is in place before the pass is switched on, so a gate that is read by the
        // setter sees the new value.
        row.permit(permitted);
        // Switched off first, so a pass left on by the previous combination can't be taken for one
        // that was just accepted.
        row.set(false);
        row.set(true);
        const bool gated = std::string(row.name) != "hsv";
        // A pass stays off only when all three hold: it has a gate, the game world is running and
        // the setting forbids it. Fog in game and forbidden gives false; the same fog outside
        // gives true.
        EXPECT_EQ(row.get(), !gated || !inGame || permitted);
      }
    }
  }
  // The loop ended inside the game world, so that has to be undone before the check outside it.
  Main::Main3DCamera = nullptr;
  gfx.IsEnableBrightnessContrastGamma = false;
  EXPECT_TRUE(chain->EnableBrightnessContrastGamma()) << "outside the game world colour grading is always allowed";
  EnterGame();
  // The setting is false in both checks. Only entering the game world makes it count.
  EXPECT_FALSE(chain->EnableBrightnessContrastGamma());
}

TEST_F(ChainTest, MotionBlurTimingAndItsEnd) {
  // The four values are strength, duration in seconds, the share of the run at which the fade-in
  // ends and the share at which the fade-out begins.
  chain->MotionBlurParamter = {0.8f, 0.0f, 0.25f, 0.75f};
  chain->SetEnableMotionBlur(true);
  PostProcess::MotionBlur& blur = *chain->MotionBlurComp();
  EXPECT_FLOAT_EQ(blur.Duration, 1.0f) << "a duration of 0 or less runs for one second";
  blur.Elapse = 0.5f;
  // Must have no effect yet: the parameters are taken over when the blur goes from off to on, not
  // while it runs.
  chain->MotionBlurParamter.y = 5.0f;
  chain->SetEnableMotionBlur(true);
  EXPECT_FLOAT_EQ(blur.Elapse, 0.5f) << "asking again while it runs keeps its timing";
  EXPECT_FLOAT_EQ(blur.Duration, 1.0f);

  struct Point {
    float t, factor;
  };
  // The factor climbs to 0.8 over the first quarter and falls over the last. At 0.125 and 0.875
  // it's halfway along a fade, 0.8 * 0.5 = 0.4.
  for (const Point p : {Point{0.0f, 0.0f}, Point{0.125f, 0.4f}, Point{0.5f, 0.8f}, Point{0.875f, 0.4f}, Point{1.0f, 0.0f}}) {
    EXPECT_NEAR(blur.FactorAt(p.t, 0.8f), p.factor, 1e-5f) << "t " << p.t;
  }
  // The fade-out is asked to begin at 0.3, before the fade-in ends at 0.6, so it's moved up to
  // 0.6.
  chain->MotionBlurParamter = {1.0f, 2.0f, 0.6f, 0.3f};
  // Needed before each new set of parameters, since a request made while the blur runs keeps the
  // old timing.
  chain->SetEnableMotionBlur(false);
  chain->SetEnableMotionBlur(true);
  EXPECT_FLOAT_EQ(blur.Fade_out_timing, 0.6f) << "the fade-out never starts before the fade-in ends";
  // Both fades have length zero here, so the strength can't be found by dividing by their length.
  chain->MotionBlurParamter = {1.0f, 2.0f, 0.0f, 1.0f};
  chain->SetEnableMotionBlur(false);
  chain->SetEnableMotionBlur(true);
  EXPECT_FLOAT_EQ(blur.FactorAt(0.0f, 1.0f), 1.0f) << "no fade-in starts at full strength";
  EXPECT_FLOAT_EQ(blur.FactorAt(1.0f, 1.0f), 1.0f) << "no fade-out ends at full strength";

  // The first frame fills the accumulation; at its end the blur switches itself off.
  Render();
  ASSERT_NE(blur.accumulation, nullptr);
  EXPECT_EQ(blur.accumulation->Name(), "PostProcessChainRT2");
  // Jumps to the end of the run, as no frames are stepped between the two renders.
  blur.Elapse = blur.Duration;
  Render();
  EXPECT_FALSE(chain->EnableMotionBlur());

  // One switched on by the debugger has no duration: a copy, then off.
  chain->DebugSet(false, false, false, false, true);
  // The run above left a duration of 2 behind, so it's cleared to get the state of a blur that was
  // never given a timing.
  blur.Duration = 0.0f;
  Render();
  EXPECT_FALSE(chain->EnableMotionBlur());
}

TEST_F(ChainTest, DelayedRadialBlurDisable) {
  chain->SetEnableRadialBlur(true);
  // Takes effect within the call: no frame is stepped before the check.
  chain->DisableRadialBlur(0.0f);
  EXPECT_FALSE(chain->EnableRadialBlur()) << "a delay of 0 is now";

  chain->SetEnableRadialBlur(true);
  chain->DisableRadialBlur(2.0f);
  harness.StepSeconds(1.0f);
  EXPECT_TRUE(chain->EnableRadialBlur());
  // Switching off and on again doesn't cancel the pending disable. Its 2 s still count from the
  // first request, and 1.0 + 1.2 passes them.
  chain->SetEnableRadialBlur(false);
  chain->SetEnableRadialBlur(true);
  harness.StepSeconds(1.2f);
  EXPECT_FALSE(chain->EnableRadialBlur()) << "the pending disable also cuts a blur switched on again";

  chain->SetEnableRadialBlur(true);
  chain->DisableRadialBlur(2.0f);
  // Lets the pending disable run for a frame, so the chain is disabled while one is under way.
  harness.Step();
  chain->SetEnabled(false);
  chain->SetEnabled(true);
  // Longer than the 2 s delay, so a disable that had survived would have cut the blur by now.
  harness.StepSeconds(3.0f);
  EXPECT_TRUE(chain->EnableRadialBlur()) << "disabling the chain drops every pending disable";
}

TEST_F(ChainTest, CaptureWithEveryPassOff) {
  std::vector<std::shared_ptr<engine::Texture2D>> shots;
  FxHooks().screenShot = [&](std::shared_ptr<engine::Texture2D> image) { shots.push_back(std::move(image)); };
  // Starts out on, so that both the switch-off during the capture and the return afterwards can be
  // seen.
  camera->SetAllowHDR(true);
  chain->SetEnabled(false);
  chain->CaptureScreen();
  EXPECT_TRUE(chain->Enabled()) << "a pending capture enables the chain";
  EXPECT_FALSE(camera->AllowHDR());
  chain->CaptureScreen();
  camera->SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
  // Renders the whole camera and not just the chain's hook, because the capture is to hold what
  // the camera draws, here the blue background.
  engine::CameraRenderPass::Render(*camera);
  ASSERT_EQ(shots.size(), 1u) << "a second capture while one is pending does nothing";
  EXPECT_EQ(shots[0]->Name(), "CaptureImage");
  EXPECT_EQ(shots[0]->Format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(shots[0]->Width(), 1280);
  EXPECT_EQ(shots[0]->Height(), 720);
  // RGB24 stores three bytes a pixel, so index 2 is the blue of the first pixel.
  EXPECT_EQ(shots[0]->Pixels()[2], 255) << "the captured frame holds the camera's image";
  EXPECT_TRUE(camera->AllowHDR()) << "high dynamic range is back after the capture";
  EXPECT_FALSE(chain->_IsCaptruredScreen);
  EXPECT_EQ(RenderTexture::Active(), nullptr) << "the previous target is active again";
  EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0u);
}

TEST_F(ChainTest, TickSwitchesTheChainAndItsColourGrading) {
  chain->Tick(0.0f);
  EXPECT_FALSE(chain->Enabled()) << "no pass, no capture: the hook costs nothing";
  EXPECT_FALSE(chain->BCGammaComp()->Enabled()) << "neutral settings";
  chain->SetEnableSpecialVision(true);
  // A contrast or an amount other than 0 makes the grading more than neutral, so Tick has a reason
  // to enable these components.
  chain->BCGammaComp()->Contrast = 0.2f;
  chain->SMHComp()->Amount = 0.5f;
  chain->Tick(0.0f);
  EXPECT_TRUE(chain->Enabled());
  EXPECT_TRUE(chain->BCGammaComp()->Enabled());
  EXPECT_TRUE(chain->SMHComp()->Enabled());
  EnterGame();
  GFXConfig::Instance().IsEnableShadowMidtoneHighlights = false;
  // The amount is still 0.5, so only the quality setting can be what switches the component off.
  chain->Tick(0.0f);
  EXPECT_FALSE(chain->SMHComp()->Enabled()) << "forbidden in the game world";

  // Each frame the chain asks for the depth texture only while fog or depth of field needs it,
  // and keeps bloom's component (and with it the camera's high dynamic range) in step.
  chain->SetEnableFog(true);
  chain->SetEnableBloomHD(false);
  chain->OnPreRender();
  EXPECT_EQ(camera->GetDepthTextureMode(), engine::DepthTextureMode::Depth);
  EXPECT_FALSE(chain->BloomHDComp()->Enabled());
  EXPECT_FALSE(camera->AllowHDR());
  // Reverses both passes, so the depth request has to be withdrawn as well as made. The game world
  // is still entered here, and bloom comes on because its setting allows it.
  chain->SetEnableFog(false);
  chain->SetEnableBloomHD(true);
  chain->OnPreRender();
  EXPECT_EQ(camera->GetDepthTextureMode(), engine::DepthTextureMode::None);
  EXPECT_TRUE(camera->AllowHDR());
}

TEST_F(ChainTest, PassListIsLoggedWhenItChanges) {
  chain->SetEnableHsvAdjust(true);
  Render();
  // The same list a second time must not be logged, or the count below would be 3.
  Render();
  chain->SetEnableBloomHD(true);
  Render();
  // Count finds the text anywhere in a message, so the line that lists HSV and BloomHD matches
  // this shorter text too.
  EXPECT_EQ(Count("PostProcessChain Main Camera passes: HSV"), 2) << "once for HSV alone, once with bloom";
  EXPECT_EQ(Count("passes: HSV BloomHD"), 1);
}

TEST_F(ChainTest, ACameraGoneRendersACopyAndCapturesNothing) {
  int shots = 0;
  FxHooks().screenShot = [&](std::shared_ptr<engine::Texture2D>) { ++shots; };
  chain->SetEnableHsvAdjust(true);
  chain->CaptureScreen();
  // Drops only the chain's reference, after the capture has been requested, so a pass and a
  // capture are both waiting when the camera goes.
  chain->target_camera.Reset();
  // HSV is switched on but can't run without the camera. The frame still reaches dest as a plain
  // copy.
  EXPECT_EQ(Render(), (std::vector<std::string>{"dest"}));
  EXPECT_EQ(Graphics::CommandLog()[0].kind, DrawCommand::Kind::Copy);
  EXPECT_EQ(shots, 0);
}

}  // namespace
}  // namespace client::test
