// The quality setting: clamping and dirty marks, the apply order, the permission and shadow
// tables, the character and effect levels, and what Init leaves.
#include <gtest/gtest.h>

#include "FxFixture.h"
#include "core/scene/CEngineUtil.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"

namespace client::test {
namespace {

class GFXConfigTest : public FxTest {
 protected:
  GFXConfig& gfx() { return GFXConfig::Instance(); }
};

TEST_F(GFXConfigTest, LevelsClampAndEverySetIsDirty) {
  // Values outside the range move to the nearest end and are not refused: 5 becomes 2 and -1
  // becomes 0. The shadow, character and effect levels end at 2.
  gfx().SetShadowLevel(5);
  EXPECT_EQ(gfx().ShadowLevel(), 2);
  gfx().SetPostProcessLevel(-1);
  EXPECT_EQ(gfx().PostProcessLevel(), 0);
  gfx().SetCharacterLevel(9);
  gfx().SetSceneDetailLevel(-4);
  gfx().SetFxLevel(3);
  EXPECT_EQ(gfx().CharacterLevel(), 2);
  EXPECT_EQ(gfx().SceneDetailLevel(), 0);
  EXPECT_EQ(gfx().FxLevel(), 2);

  int changed = 0;
  // The sets above left their items dirty, so the first ApplyChange calls the hook once and clears
  // the marks. The second finds nothing to do, which keeps the count at 1.
  FxHooks().onGfxConfigPostProcessChanged = [&] { ++changed; };
  gfx().ApplyChange();
  EXPECT_EQ(changed, 1) << "the post-process action ran once";
  gfx().ApplyChange();
  EXPECT_EQ(changed, 1) << "nothing dirty, nothing runs";
  gfx().SetPostProcessLevel(gfx().PostProcessLevel());
  gfx().ApplyChange();
  EXPECT_EQ(changed, 2) << "the same value still marks the item dirty";
}

TEST_F(GFXConfigTest, ApplyRunsOnlyDirtyItemsInItemOrder) {
  std::vector<std::string> order;
  engine::Light* light = nullptr;
  // The hook captures `light` by reference while it is still null. That holds because it runs only
  // inside ApplyChange, after the light has been created and registered.
  FxHooks().onGfxConfigPostProcessChanged = [&] {
    order.push_back(light->Shadows() == engine::LightShadows::None ? "post before shadow" : "post after shadow");
  };
  light = &harness.CreateObject("PlayerLight").AddComponent<engine::Light>();
  Main::SetPlayerLight(&light->GetSceneObject());
  // Zero is a value the shadow action does not write, so the 10 checked below must come from this
  // apply.
  engine::QualitySettings::shadowDistance = 0.0f;
  // Shadow is set first and post-process second, the reverse of the order they are applied in. The
  // hook still sees the light without shadows, so the items' fixed order decides and not the order
  // of the sets.
  gfx().SetShadowLevel(1);
  gfx().SetPostProcessLevel(2);
  gfx().ApplyChange();
  ASSERT_EQ(order, std::vector<std::string>{"post before shadow"});
  EXPECT_EQ(light->Shadows(), engine::LightShadows::Hard);
  EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, 10.0f);
  // A LOD of 1 is a marker, since the character action writes 200, 400 or 600. Still reading 1
  // afterwards proves the action did not run.
  engine::Shader::SetGlobalMaximumLOD(1);
  gfx().ApplyChange();
  EXPECT_EQ(engine::Shader::GlobalMaximumLOD(), 1) << "the character item was never set, so its action stays out";
}

TEST_F(GFXConfigTest, PermissionsFollowThePostProcessLevel) {
  struct Row {
    int level;
    bool hsv, bcg, smh, bloom, radial, motion, simpleBloom;
  };
  // The levels are not a plain rising scale. Level 0 keeps the three colour effects, simple bloom
  // belongs to level 1 alone, motion blur to level 2 alone, and level 3 forbids everything. Going
  // through them in order also checks that flags set by level 2 are taken back by level 3.
  const Row rows[] = {
      {0, true, true, true, false, false, false, false},
      {1, true, true, true, true, true, false, true},
      {2, true, true, true, true, true, true, false},
      {3, false, false, false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    gfx().SetPostProcessLevel(row.level);
    gfx().ApplyChange();
    EXPECT_EQ(gfx().IsEnableHSV, row.hsv);
    EXPECT_EQ(gfx().IsEnableBrightnessContrastGamma, row.bcg);
    EXPECT_EQ(gfx().IsEnableShadowMidtoneHighlights, row.smh);
    EXPECT_EQ(gfx().IsEnableBloomHD, row.bloom);
    EXPECT_EQ(gfx().IsEnableRadialBlur, row.radial);
    EXPECT_EQ(gfx().IsEnableMotionBlur, row.motion);
    EXPECT_EQ(gfx().IsUseSimpleBloomHD(), row.simpleBloom);
  }
}

TEST_F(GFXConfigTest, ShadowTableWithAndWithoutThePlayerLight) {
  struct Row {
    int level;
    engine::LightShadows shadows;
    int mask;
    float distance;
    engine::ShadowResolution resolution;
  };
  // Level 0 turns the lights' shadows off but still writes a distance of 10 and Medium resolution,
  // the same as level 1. Only level 2 changes the mask, distance and resolution.
  const Row rows[] = {
      {0, engine::LightShadows::None, CEngineUtil::LayerMaskShadows_L0, 10.0f, engine::ShadowResolution::Medium},
      {1, engine::LightShadows::Hard, CEngineUtil::LayerMaskShadows_L0, 10.0f, engine::ShadowResolution::Medium},
      {2, engine::LightShadows::Hard, CEngineUtil::LayerMaskShadows_L2, 12.0f, engine::ShadowResolution::High},
  };
  auto* player = &harness.CreateObject("PlayerLight").AddComponent<engine::Light>();
  auto* ui = &harness.CreateObject("UILight").AddComponent<engine::Light>();
  Main::SetPlayerLight(&player->GetSceneObject());
  Main::SetUILight(&ui->GetSceneObject());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    // Levels 0 and 1 use the same mask, so without clearing it the second row would pass on the
    // value left by the first.
    player->SetCullingMask(0);
    gfx().SetShadowLevel(row.level);
    gfx().ApplyChange();
    EXPECT_EQ(player->Shadows(), row.shadows);
    EXPECT_EQ(player->CullingMask(), row.mask);
    EXPECT_EQ(ui->Shadows(), row.shadows);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, row.distance);
    EXPECT_EQ(engine::QualitySettings::shadowResolution, row.resolution);
    EXPECT_EQ(gfx().IsEnableRealTimeShadow(), row.level > 0);
    EXPECT_EQ(gfx().IsUseWeatherLerp(), row.level > 0);
  }

  // Without the player light only the engine's values change; the UI light keeps its shadows.
  Main::SetPlayerLight(nullptr);
  // All three values are put back to something level 2 would change. Distance and resolution must
  // then move to 12 and High, while the UI light stays at None because its update depends on the
  // player light being there.
  ui->SetShadows(engine::LightShadows::None);
  engine::QualitySettings::shadowDistance = 0.0f;
  engine::QualitySettings::shadowResolution = engine::ShadowResolution::Low;
  gfx().SetShadowLevel(2);
  gfx().ApplyChange();
  EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, 12.0f);
  EXPECT_EQ(engine::QualitySettings::shadowResolution, engine::ShadowResolution::High);
  EXPECT_EQ(ui->Shadows(), engine::LightShadows::None);
}

TEST_F(GFXConfigTest, CharacterAndEffectLevels) {
  struct Row {
    int level;
    engine::SkinWeights weights;
    int lod;
    float boneDistance;
    EFxLODLevel fx;
  };
  // Effect level 2 selects L3 and not L2, so the number must not be cast to the enum. The shader
  // LOD rises by 200 and the bone distance by 10 for each level.
  const Row rows[] = {
      {0, engine::SkinWeights::TwoBones, 200, 0.0f, EFxLODLevel::L0},
      {1, engine::SkinWeights::FourBones, 400, 10.0f, EFxLODLevel::L1},
      {2, engine::SkinWeights::FourBones, 600, 20.0f, EFxLODLevel::L3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    gfx().SetCharacterLevel(row.level);
    gfx().SetFxLevel(row.level);
    gfx().ApplyChange();
    EXPECT_EQ(engine::QualitySettings::skinWeights, row.weights);
    EXPECT_EQ(engine::Shader::GlobalMaximumLOD(), row.lod);
    EXPECT_FLOAT_EQ(gfx().GetDynamicBoneDistance(), row.boneDistance);
    EXPECT_EQ(gfx().GetFxLODLevel(), row.fx);
  }
}

TEST_F(GFXConfigTest, InitLeavesHsvForbiddenUntilALevelIsApplied) {
  // The fixture has already called Init, so the setting is thrown away to get one that has not
  // been initialised. The hook is put in place before Init in order to count the calls Init makes.
  GFXConfig::Reset();
  int changed = 0;
  FxHooks().onGfxConfigPostProcessChanged = [&] { ++changed; };
  GFXConfig& fresh = GFXConfig::Instance();
  fresh.SetShadowLevel(2);
  EXPECT_EQ(fresh.ShadowLevel(), 0) << "a level before Init is refused";
  EXPECT_EQ(Count("before GFXConfig.Init"), 1);
  fresh.Init();
  EXPECT_EQ(changed, 2) << "the depth-of-field and fog switches each re-apply the look";
  // The flags Init leaves equal the level 2 row except for HSV, although the stored level is 0.
  // Applying level 0 would turn HSV on and bloom, radial and motion blur off.
  EXPECT_FALSE(fresh.IsEnableHSV);
  EXPECT_TRUE(fresh.IsEnableBloomHD);
  EXPECT_TRUE(fresh.IsEnableMotionBlur);
  EXPECT_TRUE(fresh.IsEnableRadialBlur);
  EXPECT_TRUE(fresh.IsEnableBrightnessContrastGamma);
  EXPECT_TRUE(fresh.IsEnableShadowMidtoneHighlights);
  EXPECT_FALSE(fresh.IsEnableDOF());
  EXPECT_FALSE(fresh.IsUsePostProcessFog());
  EXPECT_FALSE(fresh.IsEnableWaterReflection());
  EXPECT_TRUE(fresh.IsUseWeatherEffect());
  EXPECT_TRUE(fresh.IsUseDetailFootStepSound);
  EXPECT_EQ(fresh.FPSLimit(), 30);
  // With every item at 0 and clean, an ApplyChange straight after Init runs no action. The
  // permissions above therefore stay until some level is set.
  for (const ConfigItem* item : fresh.Items()) {
    EXPECT_EQ(item->Level(), 0) << item->Name();
    EXPECT_FALSE(item->Dirty()) << item->Name();
  }
  // The item's name has an extra "s" compared with the SceneDetailLevel getter. Both its spelling
  // and its place in the list are fixed here, since the place decides when it is applied.
  EXPECT_EQ(fresh.Items()[3]->Name(), "ScenesDetailLevel");
}

}  // namespace
}  // namespace client::test
