/*
 * Checks camera lookup, lightmap settings, template-authored render components, render textures,
 * draws and the camera pass by driving the engine and reading back its state. Scene tests build
 * their objects in a FrameHarness, while the texture pool, the draw log, the pixel counter and the
 * lightmap settings are static and outlive a single test. For that reason tests clear that state
 * first or measure against a value taken at the start. The camera pass tests run one path:
 * Install, Step, the effects' OnRenderImage blitting source to destination, then Uninstall with
 * the token that Install returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/ObjectTemplate.h"
#include "engine/render/CameraRenderPass.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/LightmapSettings.h"
#include "engine/render/MainCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Terrain.h"
#include "support/FrameHarness.h"

namespace {

// A camera is found only when the tag, an enabled component and an active object come together.
// The objects are added one at a time, so each null result rules out one partial match before the
// full match is created.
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
    // This switches off the object and not the component, so the lookup has to respect both
    // switches.
    main.SetActive(false);
    EXPECT_EQ(engine::FindMainCamera(h.Engine()), nullptr);
}

// Depths 10, -1, 10 and a disabled 0 must come out as world, ui, plates. The two cameras at 10
// keep their creation order, so the sort has to be stable.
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
    // The outer parentheses keep the commas of the braced list from being split into extra macro
    // arguments.
    EXPECT_EQ(engine::AllEnabledCameras(h.Engine()), (std::vector<engine::Camera*>{&world, &ui, &plates}))
        << "rising depth, ties in scene order, disabled cameras left out";
}

// The settings are static, so the exact counts below hold only because Reset runs first. The
// closing Reset leaves nothing installed for the tests that follow.
TEST(LightmapSettings, InstallsCountAndClearing) {
    engine::LightmapSettings::Reset();
    const auto& white = engine::LightmapSettings::WhiteTexture();
    EXPECT_EQ(white, engine::LightmapSettings::WhiteTexture()) << "one shared white texture";
    EXPECT_EQ(white->Pixels(), std::vector<uint8_t>(64, 0xFF));
    // An entry with two null textures still takes a slot, so the size is 2 and not 1.
    engine::LightmapSettings::SetLightmaps({{white, white}, {nullptr, nullptr}});
    EXPECT_EQ(engine::LightmapSettings::Lightmaps().size(), 2u);
    engine::LightmapSettings::SetLightmaps({});
    EXPECT_TRUE(engine::LightmapSettings::Lightmaps().empty());
    // Calls are counted, not entries: one install of two lightmaps and one install of an empty
    // list make 2.
    EXPECT_EQ(engine::LightmapSettings::InstallCount(), 2u);
    engine::LightmapSettings::RefreshGlobalIllumination();
    EXPECT_EQ(engine::LightmapSettings::GlobalIlluminationRefreshCount(), 1u);
    engine::LightmapSettings::Reset();
    EXPECT_EQ(engine::LightmapSettings::InstallCount(), 0u);
}

TEST(RenderComponents, AuthoredValuesComeFromTemplates) {
    // The template names its components by string, so the types are registered before it is parsed
    // and instantiated.
    engine::MeshRenderer::RegisterType();
    engine::Terrain::RegisterType();
    engine::Light::RegisterType();
    engine::Camera::RegisterType();
    support::FrameHarness h;
    std::string error;
    // Enum fields are authored as plain numbers: clearFlags 4 is read back as Nothing and
    // shadowCastingMode 0 as Off. Arrays fill vectors in order, so lightmapScaleOffset ends as
    // (0.5, 0.5, 0, 0.5).
    const auto tmpl = engine::ObjectTemplate::Parse(R"({"name": "Block", "components": [
        {"type": "MeshRenderer", "fields": {"lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0, 0.5],
                                            "shadowCastingMode": 0, "receiveShadows": false}},
        {"type": "Terrain", "fields": {"terrainSize": [100, 30, 60], "heightmapPixelError": 8}},
        {"type": "Light", "fields": {"intensity": 0.5, "cullingMask": 6}},
        {"type": "Camera", "fields": {"clearFlags": 4, "allowHDR": false, "allowMSAA": false,
                                      "useOcclusionCulling": false, "rect": [0, 0.5, 1, 0.5],
                                      "backgroundColor": [0, 0, 0, 1]}}],
      "children": [{"name": "Bare", "components": [{"type": "Terrain"}]}]})", error);
    // This must be an ASSERT, because the optional is dereferenced on the next line.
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
    // The child's Terrain has no authored fields and so reports no data, whereas its parent, given
    // a size, does. The mere presence of the component is not enough.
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

// ---- Render textures, draws and the cameras' render ----

TEST(RenderTexturePool, ReusesReleasedTargetsAndCountsWhatIsHeld) {
    // The pool is shared by the whole process. Free targets are dropped and the remaining size is
    // kept as a baseline, so the last check can count growth. The held counts below are absolute,
    // which requires that earlier tests gave back everything they took.
    engine::RenderTexture::ReleaseFreeTemporaries();
    const size_t before = engine::RenderTexture::TemporaryPoolSize();
    auto* a = engine::RenderTexture::GetTemporary(64, 32, 0, engine::RenderTextureFormat::DefaultHDR, "a");
    // Only the format matters to the difference from the first request here, and both targets are
    // still held, so neither may be shared.
    auto* b = engine::RenderTexture::GetTemporary(64, 32, 0, engine::RenderTextureFormat::Default, "b");
    EXPECT_NE(a, b);
    EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), 2u);
    engine::RenderTexture::ReleaseTemporary(a);
    auto* again = engine::RenderTexture::GetTemporary(64, 32, 0, engine::RenderTextureFormat::DefaultHDR, "again");
    EXPECT_EQ(again, a) << "same size, depth and format: reused";
    // The name takes no part in the match; a reused target takes on the name of the latest
    // request.
    EXPECT_EQ(again->Name(), "again");
    auto* other = engine::RenderTexture::GetTemporary(64, 32, 24, engine::RenderTextureFormat::DefaultHDR);
    EXPECT_NE(other, a) << "another depth is another target";
    // This texture lives on the stack and never came from the pool. Releasing it must not make the
    // pool keep its address, since it is destroyed when the test ends.
    engine::RenderTexture outsider(4, 4, 0, engine::RenderTextureFormat::Default, "outsider");
    engine::RenderTexture::ReleaseTemporary(&outsider);
    engine::RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), 3u) << "a texture the pool did not hand out changes nothing";
    // `again` and `a` are the same pointer, so only one of them is listed; with both, one target
    // would be released twice.
    for (auto* t : {again, b, other}) engine::RenderTexture::ReleaseTemporary(t);
    EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), 0u);
    // Releasing keeps a target for reuse and does not shrink the pool: the reused one, `b` and
    // `other` make the three.
    EXPECT_EQ(engine::RenderTexture::TemporaryPoolSize(), before + 3);
}

// A draw with a material copies pixels just as a plain one does; the material and pass show up
// only in the log.
TEST(Graphics, DrawsCopyTheImageAndAreLogged) {
    engine::Graphics::ClearCommandLog();
    engine::RenderTexture src(8, 4, 0, engine::RenderTextureFormat::Default, "src");
    engine::RenderTexture half(4, 2, 0, engine::RenderTextureFormat::Default, "half");
    src.Fill({0.0f, 1.0f, 0.0f, 1.0f});
    // Index 7 is the last column of row 0 in a texture 8 wide. The halving draw samples even
    // columns, so this red pixel is never picked up.
    src.Pixels()[7] = engine::RenderTexture::Pack({1.0f, 0.0f, 0.0f, 1.0f});
    const engine::Material material("Blur", "Hidden/Blur");
    engine::Graphics::Blit(src, half, material, 2);
    // Column 3 of the half-size target samples column 3 x 2 = 6 of the source, which is green.
    EXPECT_EQ(half.Pixels()[3], src.Pixels()[6]) << "scaled by nearest sample";
    // Pass -1 stands for all passes and is logged as its own kind. This draw also writes the
    // all-green half back over `src`, so the red pixel is gone before the read further down.
    engine::Graphics::Blit(half, src, material, -1);
    engine::Graphics::Blit(src, half);
    const auto& log = engine::Graphics::CommandLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, engine::DrawCommand::Kind::Pass);
    EXPECT_EQ(log[0].pass, 2);
    // The log holds addresses, so materials and textures are compared by identity and not by
    // content.
    EXPECT_EQ(log[0].material, &material);
    EXPECT_EQ(log[1].kind, engine::DrawCommand::Kind::AllPasses);
    EXPECT_EQ(log[1].source, &half);
    EXPECT_EQ(log[2].kind, engine::DrawCommand::Kind::Copy);

    // No target is active, so the clear lands on the screen, as the pixel check shows. The depth
    // of 128 is logged as given and is not clamped to 1.
    engine::Graphics::Clear(true, true, {0.0f, 0.0f, 0.0f, 1.0f}, 128.0f);
    EXPECT_EQ(engine::Graphics::CommandLog().back().kind, engine::DrawCommand::Kind::Clear);
    EXPECT_FLOAT_EQ(engine::Graphics::CommandLog().back().clearDepth, 128.0f);
    EXPECT_EQ(engine::RenderTexture::Screen().Pixels().front(), engine::RenderTexture::Pack({0.0f, 0.0f, 0.0f, 1.0f}));

    // A read restores nothing by itself: it reads the active target, or the screen.
    engine::RenderTexture::SetActive(&src);
    // The region is 4x2 from (6, 1) in a target 8 wide, so columns 6 and 7 are inside and 8 and 9
    // outside. With three bytes a pixel, bytes 0 to 2 are column 6 and byte 6 starts column 8.
    const auto image = engine::ReadPixels("Shot", 6, 1, 4, 2);
    // The active target is global state, so it is put back before `src` goes out of scope.
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_EQ(image->Format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(image->Pixels()[0], 0u);
    EXPECT_EQ(image->Pixels()[1], 255u);
    EXPECT_EQ(image->Pixels()[6], 0u) << "outside the target reads black";
}

// Each case draws into `dest` (4x2) from `src` (8x4) and names the pixels `dest` must then read;
// reads in between (which make a buffer from a single colour) must never leave a stale image.
TEST(RenderTexture, ReadsShowTheLastDrawWhateverWasReadBefore) {
    using engine::RenderTexture;
    const uint32_t red = RenderTexture::Pack({1.0f, 0.0f, 0.0f, 1.0f});
    const uint32_t green = RenderTexture::Pack({0.0f, 1.0f, 0.0f, 1.0f});
    const uint32_t blue = RenderTexture::Pack({0.0f, 0.0f, 1.0f, 1.0f});
    struct Case {
        const char* name;
        std::function<void(RenderTexture& src, RenderTexture& dest)> draw;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"a new texture is black", [](RenderTexture&, RenderTexture&) {}, std::vector<uint32_t>(8, 0u)},
        {"a fill after a read",
         [&](RenderTexture&, RenderTexture& dest) {
             // std::as_const selects the read-only Pixels(), which builds the buffer without
             // handing out write access. The second fill must then replace that buffer, or the red
             // would be read again.
             dest.Fill({1.0f, 0.0f, 0.0f, 1.0f});
             (void)std::as_const(dest).Pixels();
             dest.Fill({0.0f, 1.0f, 0.0f, 1.0f});
         },
         std::vector<uint32_t>(8, green)},
        {"a fill after a written pixel",
         [&](RenderTexture&, RenderTexture& dest) {
             // Writable access means the texture no longer holds one colour. The fill has to win
             // over the written pixel as well.
             dest.Pixels()[3] = red;
             dest.Fill({0.0f, 0.0f, 1.0f, 1.0f});
         },
         std::vector<uint32_t>(8, blue)},
        {"a copy of a read single colour over a written pixel",
         [&](RenderTexture& src, RenderTexture& dest) {
             dest.Pixels()[3] = red;
             src.Fill({0.0f, 1.0f, 0.0f, 1.0f});
             (void)std::as_const(src).Pixels();
             engine::Graphics::Blit(src, dest);
         },
         std::vector<uint32_t>(8, green)},
        {"a scaled copy of written pixels into a cleared target",
         [&](RenderTexture& src, RenderTexture& dest) {
             // The target holds only a colour when the per-pixel copy arrives, so no blue from
             // this fill may remain in any of the eight pixels.
             dest.Fill({0.0f, 0.0f, 1.0f, 1.0f});
             src.Fill({0.0f, 1.0f, 0.0f, 1.0f});
             src.Pixels()[2] = red;   // row 0, column 2: the sample of dest's (1, 0)
             src.Pixels()[3] = blue;  // between samples
             engine::Graphics::Blit(src, dest);
         },
         {green, red, green, green, green, green, green, green}},
        {"a single colour copied over copied pixels",
         [&](RenderTexture& src, RenderTexture& dest) {
             // The target's (0, 0) samples this pixel, so the first copy gives the target mixed
             // contents. The second copy comes from a single colour and must replace them all.
             src.Pixels()[0] = red;
             engine::Graphics::Blit(src, dest);
             (void)std::as_const(dest).Pixels();
             src.Fill({0.0f, 0.0f, 1.0f, 1.0f});
             engine::Graphics::Blit(src, dest);
         },
         std::vector<uint32_t>(8, blue)},
        // A clear in the colour the texture last held as one colour must still clear.
        {"a clear in the held colour over a written pixel",
         [&](RenderTexture&, RenderTexture& dest) {
             // Fill, read, write, then fill with the same red. If a fill were skipped because its
             // colour equals the one last held, index 3 would stay green.
             dest.Fill({1.0f, 0.0f, 0.0f, 1.0f});
             (void)std::as_const(dest).Pixels();
             dest.Pixels()[3] = green;
             dest.Fill({1.0f, 0.0f, 0.0f, 1.0f});
         },
         std::vector<uint32_t>(8, red)},
        {"a new texture written then cleared to black",
         [&](RenderTexture&, RenderTexture& dest) {
             // The same trap without any earlier fill: a new texture already counts as 0, so
             // clearing to 0 looks like no change. Alpha is 0 here too, which is why the expected
             // value is 0 and not opaque black.
             dest.Pixels()[3] = red;
             dest.Fill({0.0f, 0.0f, 0.0f, 0.0f});
         },
         std::vector<uint32_t>(8, 0u)},
        {"a copy of written pixels then a clear in the held colour",
         [&](RenderTexture& src, RenderTexture& dest) {
             // Here the held colour goes out of date through Blit and not through Pixels(), so a
             // copy into a texture has to forget its held colour too.
             dest.Fill({0.0f, 0.0f, 1.0f, 1.0f});
             (void)std::as_const(dest).Pixels();
             src.Pixels()[0] = red;
             engine::Graphics::Blit(src, dest);
             dest.Fill({0.0f, 0.0f, 1.0f, 1.0f});
         },
         std::vector<uint32_t>(8, blue)},
    };
    for (const Case& c : cases) {
        // Fresh textures for each case keep what one case held or wrote from hiding a stale image
        // in the next.
        RenderTexture src(8, 4, 0, engine::RenderTextureFormat::Default, "src");
        RenderTexture dest(4, 2, 0, engine::RenderTextureFormat::Default, "dest");
        c.draw(src, dest);
        // The const read comes first so that the image is judged before anyone has asked for write
        // access; the writable read must then give the same pixels.
        EXPECT_EQ(std::as_const(dest).Pixels(), c.expected) << c.name;
        EXPECT_EQ(dest.Pixels(), c.expected) << c.name << ", read writable";
    }
}

// Records each hook call and passes the image on with its own mark.
class Marker : public engine::Component, public engine::ImageEffect {
public:
    // The vector is held by reference, so all markers in a scene append to one list and the order
    // across cameras can be compared.
    Marker(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    // The marker opts out of the frame tick; its render hooks are called by the camera pass.
    bool TicksEachFrame() const override { return false; }
    void OnPreRender() override { calls_.push_back(name_ + " pre"); }
    void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override {
        // The source width tells which size of image the pass handed over: 16 for the target's
        // camera, 320 for the screen's.
        calls_.push_back(name_ + " image " + std::to_string(src.Width()));
        // Without this copy the chain would stop here and the background colour would never reach
        // the camera's target.
        engine::Graphics::Blit(src, dest);
    }

private:
    std::vector<std::string>& calls_;
    std::string name_;
};

// The camera at depth -1 goes first although it was created second. For each camera all pre-render
// hooks run before the first image hook, and the disabled marker gets neither.
TEST(CameraRenderPass, CamerasInDepthOrderEffectsInComponentOrder) {
    support::FrameHarness h;
    engine::RenderTexture::ReleaseFreeTemporaries();
    std::vector<std::string> calls;
    auto& high = h.CreateObject("High");
    high.AddComponent<engine::Camera>().SetDepth(5.0f);
    high.AddComponent<Marker>(calls, "high");
    auto& low = h.CreateObject("Low");
    auto& lowCamera = low.AddComponent<engine::Camera>();
    lowCamera.SetDepth(-1.0f);
    lowCamera.SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    engine::RenderTexture target(16, 8, 24, engine::RenderTextureFormat::Default, "target");
    lowCamera.SetTargetTexture(&target);
    low.AddComponent<Marker>(calls, "first");
    low.AddComponent<Marker>(calls, "second");
    low.AddComponent<Marker>(calls, "off").SetEnabled(false);
    // The high camera has no target texture, so its image takes the screen size, which must be set
    // before the frame is stepped.
    h.Engine().GetSystemInfo().screenWidth = 320;
    h.Engine().GetSystemInfo().screenHeight = 200;
    const auto token = engine::CameraRenderPass::Install(h.Engine());
    h.Step();
    engine::CameraRenderPass::Uninstall(h.Engine(), token);
    EXPECT_EQ(calls, (std::vector<std::string>{"first pre", "second pre", "first image 16", "second image 16", "high pre",
                                               "high image 320"}));
    // The red has passed through both enabled effects, from the background clear to the target.
    EXPECT_EQ(target.Pixels().front(), engine::RenderTexture::Pack({1.0f, 0.0f, 0.0f, 1.0f}))
        << "the frame, cleared to the background, reached the camera's target";
    EXPECT_EQ(engine::RenderTexture::Screen().Width(), 320);
    // Any temporary taken while the effects were chained must be back in the pool by the end of
    // the frame.
    EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), 0u);
    calls.clear();
    h.Step();
    EXPECT_TRUE(calls.empty()) << "uninstalled";
}

// A camera that draws into a temporary target through an effect and then the screen.
class ThroughTemporary : public engine::Component, public engine::ImageEffect {
public:
    bool TicksEachFrame() const override { return false; }
    void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override {
        // Half the source size with no depth, so both draws below rescale the image.
        engine::RenderTexture* half = engine::RenderTexture::GetTemporary(src.Width() / 2, src.Height() / 2, 0);
        engine::Graphics::Blit(src, *half);
        engine::Graphics::Blit(*half, dest);
        // The release comes after the last read, because the pool may hand a released target to
        // the next request.
        engine::RenderTexture::ReleaseTemporary(half);
    }
};

TEST(CameraRenderPass, PixelsAreMadeOnlyForTheirReaders) {
    support::FrameHarness h;
    h.Engine().GetSystemInfo().screenWidth = 64;
    h.Engine().GetSystemInfo().screenHeight = 32;
    auto& object = h.CreateObject("Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    object.AddComponent<ThroughTemporary>();
    const auto token = engine::CameraRenderPass::Install(h.Engine());
    // A first frame runs before the baseline is taken, so pixels made once during set-up do not
    // count.
    h.Step();
    const uint64_t before = engine::RenderTexture::PixelsMade();
    h.Step();
    EXPECT_EQ(engine::RenderTexture::PixelsMade(), before) << "a frame no one reads makes no pixels";
    // Two of the three entries are the effect's blits. The total covers the second frame alone,
    // although the test itself never clears the log.
    EXPECT_EQ(engine::Graphics::CommandLog().size(), 3u) << "the draws are logged all the same";

    const auto shot = engine::ReadPixels("Shot", 0, 0, 64, 32);
    // 64 x 32 = 2048 pixels, made by the capture because it is the first to read the screen.
    EXPECT_EQ(engine::RenderTexture::PixelsMade(), before + 64u * 32u) << "a capture makes the screen's pixels once";
    ASSERT_EQ(shot->Pixels().size(), 64u * 32u * 3u);
    // The last three bytes are the final pixel's red, green and blue.
    EXPECT_EQ((std::vector<uint8_t>(shot->Pixels().end() - 3, shot->Pixels().end())), (std::vector<uint8_t>{0, 0, 255}))
        << "the capture holds the camera's background";
    (void)engine::ReadPixels("Again", 0, 0, 64, 32);
    EXPECT_EQ(engine::RenderTexture::PixelsMade(), before + 64u * 32u) << "an unchanged screen is read from its buffer";
    engine::CameraRenderPass::Uninstall(h.Engine(), token);
}

}  // namespace
