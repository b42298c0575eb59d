// The graphics-setting functions as the scripts call them: setters store through the quality
// setting, getters answer whatever they are given, and the scene functions' refusals.
#include <gtest/gtest.h>

#include <string>

#include "EntityFixture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "fx/CFxCacheMan.h"
#include "fx/FxCacheWrap.h"
#include "fx/FxServices.h"
#include "fx/GameUtilFx.h"
#include "fx/post/BloomHD.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/ShaderManager.h"

namespace client::test {
namespace {

class GameUtilFxTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    GFXConfig::Reset();
    GFXConfig::Instance().Init();
    lua_newtable(L);
    // Both function lists go into one table. Should a name occur in both, the row from FxCacheWrap
    // wins because it is written second.
    for (const auto& rows : {GameUtilFx::Rows(), FxCacheWrap::Rows()}) {
      for (const LuaMethod& row : rows) {
        lua_pushcfunction(L, row.func);
        lua_setfield(L, -2, row.name);
      }
    }
    lua_setglobal(L, "GameUtil");
    // All lines are gathered in one string, so Logged can search for a fragment and a test can
    // check for complete silence by comparing with an empty text.
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) {
      logged += text + "\n";
    });
  }
  void TearDown() override {
    engine::Log::RemoveHandler(logs);
    FxHooks() = {};
    GFXConfig::Reset();
    ShaderManager::Instance().Clear();
    EntityTest::TearDown();
  }
  void SetGlobal(const char* name, engine::SceneObject* object) {
    LuaStack<engine::SceneObject*>::Push(L, object);
    lua_setglobal(L, name);
  }
  bool Logged(const std::string& text) const { return logged.find(text) != std::string::npos; }
  engine::Log::HandlerId logs = 0;
  std::string logged;
};

TEST_F(GameUtilFxTest, SettersStoreAndGettersAnswerWithAnyArguments) {
  struct Row {
    const char* set;
    const char* get;
    const char* value;
    const char* expected;
  };
  // Each expected value differs from what Init leaves: levels at 0, a limit of 30, weather and
  // footsteps on, the other switches off. A setter that did nothing would therefore fail its row.
  // The odd arguments to the getters must be ignored.
  const Row rows[] = {
      {"SetPostProcessLevel(2)", "GetPostProcessLevel(1, 'x')", "", "2"},
      {"SetShadowLevel(1)", "GetShadowLevel(true)", "", "1"},
      {"SetCharacterLevel(2)", "GetCharacterLevel()", "", "2"},
      {"SetSceneDetailLevel(1)", "GetSceneDetailLevel(nil, 3)", "", "1"},
      {"SetFxLevel(1)", "GetFxLevel({})", "", "1"},
      {"EnableDOF(true)", "IsUseDOF(0)", "", "true"},
      {"EnableWaterReflection(true)", "IsUseWaterReflection()", "", "true"},
      {"EnablePostProcessFog(true)", "IsUsePostProcessFog('a')", "", "true"},
      {"EnableWeatherEffect(false)", "IsUseWeatherEffect()", "", "false"},
      {"EnableDetailFootStepSound(false)", "IsUseDetailFootStepSound(1, 2, 3)", "", "false"},
      {"SetFPSLimit(45)", "GetFPSLimit('x')", "", "45"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    Run(std::string("GameUtil.") + row.set);
    EXPECT_EQ(Text(std::string("GameUtil.") + row.get), row.expected);
  }
  // Integers come back as integers, not as 2.0.
  EXPECT_EQ(Text("math.type and math.type(GameUtil.GetPostProcessLevel()) or 'integer'"), "integer");
  // The setting, not the function, keeps levels in range; nothing applies before ApplyGfxConfig.
  Run("GameUtil.SetPostProcessLevel(5)");
  // The post-process level ends at 3, one higher than the other levels, so 5 is stored as 3.
  EXPECT_EQ(Text("GameUtil.GetPostProcessLevel()"), "3");
  EXPECT_TRUE(GFXConfig::Instance().IsEnableBloomHD) << "level 3 is stored, not applied";
  Run("GameUtil.ApplyGfxConfig('anything')");
  EXPECT_FALSE(GFXConfig::Instance().IsEnableBloomHD);
}

TEST_F(GameUtilFxTest, BloomParamsAndTheEffectCap) {
  // The bloom parameters are static and outlive the test, so the old values are kept and put back
  // below. The checks in between are EXPECTs, which let the test go on to that point when they
  // fail.
  const int level = PostProcess::BloomHD::_LEVEL;
  const int iteration = PostProcess::BloomHD::_ITERATION;
  // A fractional level is cut and not rounded: 3.7 becomes 3.
  Run("GameUtil.SetSimpleBloomHDParams(3.7, 6)");
  EXPECT_EQ(PostProcess::BloomHD::_LEVEL, 3);
  EXPECT_EQ(PostProcess::BloomHD::_ITERATION, 6);
  PostProcess::BloomHD::_LEVEL = level;
  PostProcess::BloomHD::_ITERATION = iteration;

  // The order matters here: the root is asked for before the cache's Init, when the answer must be
  // nil, and again at the end, when it must be a real object.
  EXPECT_EQ(Text("GameUtil.GetFxManUncachedFxsRoot()"), "nil") << "no effect cache yet";
  CFxCacheMan& fx = *CFxCacheMan::Instance();
  fx.Init();
  // Emptying the log here makes the later comparison with "" cover only the three calls that
  // follow. The two invalid counts must leave the default cap of 100.
  logged.clear();
  Run("GameUtil.SetActiveFxMaxCount(-1)");
  Run("GameUtil.SetActiveFxMaxCount(0)");
  EXPECT_EQ(fx.MaxActiveFxCount(), 100);
  Run("GameUtil.SetActiveFxMaxCount(12)");
  EXPECT_EQ(fx.MaxActiveFxCount(), 12);
  EXPECT_EQ(logged, "") << "a count of 0 or less changes nothing, silently";
  EXPECT_EQ(Text("GameUtil.GetFxManUncachedFxsRoot().name"), "UncachedFxs");
}

TEST_F(GameUtilFxTest, SceneFunctionsAndTheirErrors) {
  // Each object stops at a different check: bare has no component, lamp only a light, cameraOnly a
  // camera without a chain, and main has both, so it gets through.
  auto& bare = harness.CreateObject("Bare");
  auto& lamp = harness.CreateObject("Lamp");
  auto* light = &lamp.AddComponent<engine::Light>();
  auto& cameraOnly = harness.CreateObject("CameraOnly");
  auto* plainCamera = &cameraOnly.AddComponent<engine::Camera>();
  auto& main = harness.CreateObject("Main Camera");
  auto* camera = &main.AddComponent<engine::Camera>();
  auto* chain = &main.AddComponent<PostProcessChain>();
  SetGlobal("bare", &bare);
  SetGlobal("lamp", &lamp);
  SetGlobal("cameraOnly", &cameraOnly);
  SetGlobal("main", &main);

  struct Row {
    const char* call;
    const char* error;
  };
  // The EnableBloomHD rows follow the order of its tests: the object, then the camera, then the
  // chain. Each row satisfies the earlier tests, so the message shows exactly which one refused.
  const Row errors[] = {
      {"EnableLightShadow(nil, true)", "EnableLightShadow: param 1 must be SceneObject"},
      {"EnableLightShadow(bare, true)", "EnableLightShadow: param 1 must have light component"},
      {"EnableBloomHD(nil, true)", "EnableBloomHD: param 1 must be SceneObject"},
      {"EnableBloomHD(bare, true)", "EnableBloomHD: param 1 must have Camera component"},
      {"EnableBloomHD(cameraOnly, true)", "EnableBloomHD: param 1 must have PostProcessChain component"},
      {"FixCameraSetting(nil)", "FixCameraSetting: param 1 must be SceneObject"},
      {"FixCameraSetting(bare)", "FixCameraSetting: param 1 must have Camera component"},
      {"EnableCastShadows(nil, false)", "EnableCastShadows: param 1 must be SceneObject"},
  };
  for (const Row& row : errors) {
    logged.clear();
    Run(std::string("GameUtil.") + row.call);
    EXPECT_TRUE(Logged(row.error)) << row.call << " logged: " << logged;
  }

  // Switching on gives Hard shadows, and switching off gives None.
  Run("GameUtil.EnableLightShadow(lamp, true)");
  EXPECT_EQ(light->Shadows(), engine::LightShadows::Hard);
  Run("GameUtil.EnableLightShadow(lamp, false)");
  EXPECT_EQ(light->Shadows(), engine::LightShadows::None);

  Run("GameUtil.EnableBloomHD(main, true)");
  EXPECT_TRUE(chain->EnableBloomHD());
  // Bloom switches two things: the flag on the chain and HDR on the camera of the same object.
  EXPECT_TRUE(camera->AllowHDR());

  Run("GameUtil.FixCameraSetting(cameraOnly)");
  EXPECT_EQ(plainCamera->GetRenderingPath(), engine::RenderingPath::Forward);
  // The three layers form one mask, and the camera gets its complement. It draws every other
  // layer, whatever mask it had before.
  const int hidden = engine::LayerMask::GetMask({"UI", "Invisible", "Blur"});
  EXPECT_EQ(plainCamera->CullingMask(), ~hidden);

  auto& model = harness.CreateObject("Model");
  auto& part = harness.CreateObject("Part", &model.GetTransform());
  // The child is inactive before the function runs, so a search limited to active objects would
  // miss its renderer. Setting Off and then On makes sure each value is really written.
  part.SetActive(false);
  auto* renderer = &part.AddComponent<engine::MeshRenderer>();
  SetGlobal("model", &model);
  Run("GameUtil.EnableCastShadows(model, false)");
  EXPECT_EQ(renderer->ShadowCasting(), engine::ShadowCastingMode::Off) << "inactive children too";
  Run("GameUtil.EnableCastShadows(model, true)");
  EXPECT_EQ(renderer->ShadowCasting(), engine::ShadowCastingMode::On);
}

}  // namespace
}  // namespace client::test
