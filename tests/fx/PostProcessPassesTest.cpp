// The passes' own draws: the two depth-of-field paths, the bloom pyramid on desktop and mobile,
// in and out of the game world, and bloom without its shader.
#include <gtest/gtest.h>

#include "FxFixture.h"
#include "engine/Engine.h"
#include "fx/post/PostProcessChain.h"

namespace client::test {
namespace {

using engine::DrawCommand;
using engine::Graphics;
using engine::RenderTexture;

// Renders through a PostProcessChain on the fixture's camera and reads the graphics command log
// back to see which passes ran, in what order, from which source and into targets of what size.
// The log is cleared before a render, so an index into it counts from that render's first draw.
// Platform, quality level and component fields are changed before the render, because the bloom
// takes its working values from them in UpdateParams. Expected sizes derive from the 1280 x 720
// source. The platform is shared state, so TearDown puts it back.
class PassesTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    GFXConfig::Instance().SetIsEnableDOF(true);
    chain = &cameraObject->AddComponent<PostProcessChain>();
    // With HD bloom off in the chain, the depth-of-field test finds its own draws alone in the
    // log. The bloom tests call the bloom component directly and don't need the switch.
    chain->SetEnableBloomHD(false);
  }
  void TearDown() override {
    harness.Engine().GetApplication().SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    FxTest::TearDown();
  }
  // The sizes of the targets drawn into under `name`, in draw order.
  static std::vector<std::pair<int, int>> SizesOf(const std::string& name) {
    std::vector<std::pair<int, int>> sizes;
    for (const DrawCommand& c : Graphics::CommandLog()) {
      // Matches by target name and not by pass, so a target drawn into twice gives two entries and
      // a plain copy into it counts as well.
      if (c.destination->Name() == name) sizes.emplace_back(c.destination->Width(), c.destination->Height());
    }
    return sizes;
  }
  void RenderBloom() {
    Graphics::ClearCommandLog();
    PostProcess::BloomHD& bloom = *chain->BloomHDComp();
    // Must come before Render: it turns the public Iteration and the current settings into _Level
    // and _Iteration, so a change made by a test takes effect here.
    bloom.UpdateParams();
    bloom.Render(src, dest);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0u) << "every bloom level is released";
  }

  PostProcessChain* chain = nullptr;
  RenderTexture src{1280, 720, 24, engine::RenderTextureFormat::DefaultHDR, "src"};
  RenderTexture dest{1280, 720, 0, engine::RenderTextureFormat::DefaultHDR, "dest"};
};

TEST_F(PassesTest, DepthOfFieldPaths) {
  chain->SetEnableDepthOfField(true);
  struct Row {
    glm::vec3 parameters;
    std::vector<int> passes;  // -1 is a plain copy
  };
  // The second parameter, the range, picks the path. At 0 two passes are followed by a plain copy;
  // at 0.02 there are five draws, from pass 0 to the composite in pass 4.
  const Row rows[] = {
      {{0.005f, 0.0f, 1.0f}, {1, 2, -1}},
      {{0.005f, 0.02f, 1.0f}, {0, 3, 1, 2, 4}},
  };
  for (const Row& row : rows) {
    chain->depthoffield_paramter = row.parameters;
    Graphics::ClearCommandLog();
    chain->OnRenderImage(src, dest);
    std::vector<int> passes;
    // A copy is recognised by its kind and not by its pass number, so it is mapped to -1, which no
    // shader pass uses as an index.
    for (const DrawCommand& c : Graphics::CommandLog()) passes.push_back(c.kind == DrawCommand::Kind::Copy ? -1 : c.pass);
    EXPECT_EQ(passes, row.passes) << "range " << row.parameters.y;
    EXPECT_EQ(Graphics::CommandLog().back().destination, &dest);
    // Half resolution work targets; the bokeh target is single-channel.
    EXPECT_EQ(Graphics::CommandLog()[0].destination->Width(), 640);
    // Tells the long path from the short one and keeps index 4 within the log, since the short
    // path has three commands.
    if (row.passes.size() == 5) {
      EXPECT_EQ(Graphics::CommandLog()[0].destination->Format(), engine::RenderTextureFormat::RHalf);
      EXPECT_EQ(Graphics::CommandLog()[4].source, &src) << "the composite reads the sharp frame";
    }
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0u);
  }
}

TEST_F(PassesTest, BloomPyramidAtDesktopSize) {
  RenderBloom();
  // The bright pass works at half size, and the levels after it halve again in whole numbers: 45
  // becomes 22, 22 becomes 11 and 11 becomes 5.
  EXPECT_EQ(SizesOf("filter_texture"), (std::vector<std::pair<int, int>>{{640, 360}}));
  EXPECT_EQ(SizesOf("rtCache"),
            (std::vector<std::pair<int, int>>{{320, 180}, {160, 90}, {80, 45}, {40, 22}, {20, 11}, {10, 5}}));
  // Six levels down give five up. The smallest, 10 x 5, is only read, so the way up starts at 20 x
  // 11.
  EXPECT_EQ(SizesOf("rtCache1"), (std::vector<std::pair<int, int>>{{20, 11}, {40, 22}, {80, 45}, {160, 90}, {320, 180}}))
      << "up-sampling fills levels 4 down to 0";
  const DrawCommand& final = Graphics::CommandLog().back();
  EXPECT_EQ(final.pass, static_cast<int>(PostProcess::BloomHDPass::Final));
  EXPECT_EQ(final.source, &src);
  EXPECT_EQ(final.destination, &dest);
  EXPECT_EQ(Graphics::CommandLog()[0].pass, static_cast<int>(PostProcess::BloomHDPass::BrightWithFlicker))
      << "WithFlicker false picks the flicker-filtering passes";
}

TEST_F(PassesTest, BloomWithTwoIterationsBlendsFromItsOneUpLevel) {
  EnterGame();
  GFXConfig::Instance().SetPostProcessLevel(2);
  GFXConfig::Instance().ApplyChange();
  // Two is the smallest count that still has a level to up-sample into: n levels down make n - 1
  // up, here one.
  chain->BloomHDComp()->Iteration = 2;
  RenderBloom();
  EXPECT_EQ(SizesOf("rtCache").size(), 2u);
  ASSERT_EQ(SizesOf("rtCache1").size(), 1u);
  // The last command is the final composite, so the blend is the one before it. The two size
  // checks above already prove that the log holds more than two commands.
  const DrawCommand& blend = Graphics::CommandLog()[Graphics::CommandLog().size() - 2];
  EXPECT_EQ(blend.pass, static_cast<int>(PostProcess::BloomHDPass::Blend));
  EXPECT_EQ(blend.source->Name(), "rtCache1");
  // With one level there would be no rtCache1 for the blend to read. The test therefore looks at
  // _Iteration, the value worked out by UpdateParams, and not at the Iteration it has set.
  chain->BloomHDComp()->Iteration = 1;
  chain->BloomHDComp()->UpdateParams();
  EXPECT_EQ(chain->BloomHDComp()->_Iteration, 2) << "in the game world one level is raised to two";
}

TEST_F(PassesTest, SimpleBloomOnMobileAtAQuarterWithFourLevels) {
  harness.Engine().GetApplication().SetPlatform(engine::RuntimePlatform::Android);
  EnterGame();
  GFXConfig::Instance().SetPostProcessLevel(1);
  GFXConfig::Instance().ApplyChange();
  RenderBloom();
  // A quarter of 1280 x 720, where the desktop test starts from a half.
  EXPECT_EQ(SizesOf("filter_texture"), (std::vector<std::pair<int, int>>{{320, 180}}));
  EXPECT_EQ(SizesOf("rtCache").size(), 4u);
  // Dropping the main camera takes the bloom out of the game world. UpdateParams has to run again
  // before _Level and _Iteration reflect that.
  Main::Main3DCamera = nullptr;
  chain->BloomHDComp()->UpdateParams();
  EXPECT_EQ(chain->BloomHDComp()->_Level, 1);
  EXPECT_EQ(chain->BloomHDComp()->_Iteration, 4) << "outside the game world mobile keeps four levels";
}

TEST_F(PassesTest, BloomWithoutItsShaderCopies) {
  // Both steps are needed: clearing the registry keeps the shader from being looked up again, and
  // the reset drops the material already held. With either one left, the bloom could still draw
  // its passes.
  engine::Shader::ClearBuiltins();
  chain->BloomHDComp()->_material.reset();
  RenderBloom();
  ASSERT_EQ(Graphics::CommandLog().size(), 1u);
  EXPECT_EQ(Graphics::CommandLog()[0].kind, DrawCommand::Kind::Copy);
}

}  // namespace
}  // namespace client::test
