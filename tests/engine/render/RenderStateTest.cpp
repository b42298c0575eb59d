#include <gtest/gtest.h>

#include "engine/ObjectTemplate.h"
#include "engine/render/Light.h"
#include "engine/render/LightmapSettings.h"
#include "engine/render/MainCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "support/FrameHarness.h"

namespace {

TEST(MainCamera, TheFirstLiveCameraTaggedMainCamera) {
    support::FrameHarness h;
    EXPECT_EQ(engine::FindMainCamera(h.Engine()), nullptr);
    auto& untagged = h.CreateObject("Untagged");
    untagged.AddComponent<engine::Camera>();
    auto& off = h.CreateObject("Off");
    off.SetTag("MainCamera");
    off.AddComponent<engine::Camera>().SetEnabled(false);
    EXPECT_EQ(engine::FindMainCamera(h.Engine()), nullptr) << "untagged and disabled cameras do not count";
    auto& main = h.CreateObject("Main");
    main.SetTag("MainCamera");
    auto& camera = main.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::FindMainCamera(h.Engine()), &camera);
    main.SetActive(false);
    EXPECT_EQ(engine::FindMainCamera(h.Engine()), nullptr);
}

TEST(MainCamera, EnabledCamerasInDrawingOrder) {
    support::FrameHarness h;
    auto& ui = h.CreateObject("UI").AddComponent<engine::Camera>();
    ui.SetDepth(10);
    auto& world = h.CreateObject("World").AddComponent<engine::Camera>();
    world.SetDepth(-1);
    auto& plates = h.CreateObject("Plates").AddComponent<engine::Camera>();
    plates.SetDepth(10);
    auto& off = h.CreateObject("Off").AddComponent<engine::Camera>();
    off.SetDepth(0);
    off.SetEnabled(false);
    EXPECT_EQ(engine::AllEnabledCameras(h.Engine()), (std::vector<engine::Camera*>{&world, &ui, &plates}))
        << "rising depth, ties in scene order, disabled cameras left out";
}

TEST(LightmapSettings, InstallsCountAndClearing) {
    engine::LightmapSettings::Reset();
    const auto& white = engine::LightmapSettings::WhiteTexture();
    EXPECT_EQ(white, engine::LightmapSettings::WhiteTexture()) << "one shared white texture";
    EXPECT_EQ(white->Pixels(), std::vector<uint8_t>(64, 0xFF));
    engine::LightmapSettings::SetLightmaps({{white, white}, {nullptr, nullptr}});
    EXPECT_EQ(engine::LightmapSettings::Lightmaps().size(), 2u);
    engine::LightmapSettings::SetLightmaps({});
    EXPECT_TRUE(engine::LightmapSettings::Lightmaps().empty());
    EXPECT_EQ(engine::LightmapSettings::InstallCount(), 2u);
    engine::LightmapSettings::RefreshGlobalIllumination();
    EXPECT_EQ(engine::LightmapSettings::GlobalIlluminationRefreshCount(), 1u);
    engine::LightmapSettings::Reset();
    EXPECT_EQ(engine::LightmapSettings::InstallCount(), 0u);
}

TEST(RenderComponents, AuthoredValuesComeFromTemplates) {
    engine::MeshRenderer::RegisterType();
    engine::Terrain::RegisterType();
    engine::Light::RegisterType();
    engine::Camera::RegisterType();
    support::FrameHarness h;
    std::string error;
    const auto tmpl = engine::ObjectTemplate::Parse(R"({"name": "Block", "components": [
        {"type": "MeshRenderer", "fields": {"lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0, 0.5],
                                            "shadowCastingMode": 0, "receiveShadows": false}},
        {"type": "Terrain", "fields": {"terrainSize": [100, 30, 60], "heightmapPixelError": 8}},
        {"type": "Light", "fields": {"intensity": 0.5, "cullingMask": 6}},
        {"type": "Camera", "fields": {"clearFlags": 4, "allowHDR": false, "allowMSAA": false,
                                      "useOcclusionCulling": false, "rect": [0, 0.5, 1, 0.5],
                                      "backgroundColor": [0, 0, 0, 1]}}],
      "children": [{"name": "Bare", "components": [{"type": "Terrain"}]}]})", error);
    ASSERT_TRUE(tmpl.has_value()) << error;
    auto& block = tmpl->Instantiate(h.Engine());
    const auto* renderer = block.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->LightmapIndex(), 2);
    EXPECT_EQ(renderer->LightmapScaleOffset(), glm::vec4(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(renderer->ShadowCasting(), engine::ShadowCastingMode::Off);
    EXPECT_FALSE(renderer->ReceiveShadows());
    const auto* terrain = block.GetComponent<engine::Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(terrain->HasTerrainData());
    EXPECT_EQ(terrain->Size(), glm::vec3(100, 30, 60));
    EXPECT_EQ(terrain->HeightmapPixelError(), 8.0f);
    EXPECT_FALSE(block.GetTransform().Find("Bare")->GetSceneObject().GetComponent<engine::Terrain>()->HasTerrainData());
    EXPECT_EQ(block.GetComponent<engine::Light>()->CullingMask(), 6);
    const auto* camera = block.GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->ClearFlags(), engine::CameraClearFlags::Nothing);
    EXPECT_FALSE(camera->AllowHDR());
    EXPECT_FALSE(camera->AllowMSAA());
    EXPECT_FALSE(camera->UseOcclusionCulling());
    EXPECT_EQ(camera->Rect(), glm::vec4(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(camera->BackgroundColor(), glm::vec4(0, 0, 0, 1));
}

}  // namespace
