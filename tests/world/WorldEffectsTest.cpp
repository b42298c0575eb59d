/*
 * Checks what the scene effects leave behind in shared state: materials on renderers, shader
 * globals and keywords, render settings, UI image colour and log lines. Each test builds its
 * objects through the frame harness `h`, drives one component or manager by direct calls, and
 * steps frames where the effect works over time. Managers, world services and shader globals are
 * process-wide, so SetUp resets them before each test. Expected material lists are compared by
 * pointer, which tells a restored original from an equal-looking copy.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "assets/MaterialPool.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/bundles/Cubemap.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/ui/Canvas.h"
#include "support/FrameHarness.h"
#include "world/CEnvTransparentEffectMan.h"
#include "world/LightingSetting.h"
#include "world/NEREA_Reflection.h"
#include "world/Rain.h"
#include "world/Snow.h"
#include "world/ScenesManager.h"
#include "world/ScreenFadeEffectManager.h"
#include "world/WorldServices.h"

namespace {

using client::CEnvTransparentEffectMan;
using engine::ShaderGlobals;

class WorldEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    // The services are a set of replaceable hooks; assigning an empty set here drops callbacks
    // that an earlier test installed and that captured its locals by reference.
    client::WorldServices::Current() = {};
    ShaderGlobals::Reset();
    CEnvTransparentEffectMan::ClearInstance();
    client::MaterialPool::ClearInstance();
  }
  // TearDown runs before the member `h` is destroyed, so the manager lets go of its entries while
  // the harness and its scene objects still exist.
  void TearDown() override { CEnvTransparentEffectMan::ClearInstance(); }

  // A see-through wall at z = `z` with a renderer of `shaders` (empty name: a null slot).
  engine::SceneObject& Wall(const char* name, float z, std::vector<std::string> shaders) {
    engine::SceneObject& object = h.CreateObject(name);
    object.GetTransform().SetPosition({0, 1, z});
    object.SetLayer(client::CEngineUtil::Layer_CameraTrans);
    object.AddComponent<engine::BoxCollider>().SetSize({10, 10, 0.2f});
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const auto& shader : shaders) {
      // A null slot keeps its index, so a list such as {"A", "", "B"} still gives three slots with
      // the gap in the middle.
      materials.push_back(shader.empty() ? nullptr : std::make_shared<engine::Material>(name, shader));
    }
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterials(materials);
    // No frame runs between placing the box and casting a ray, so the physics world is brought up
    // to date by hand. Moving a wall later in a test needs the same call again.
    engine::Physics::SyncTransforms();
    return object;
  }
  // Returns the renderer's live list by reference. A test that wants the state before a swap must
  // copy it, as `const auto own = Materials(wall)` does, because `auto` drops the reference.
  static const std::vector<std::shared_ptr<engine::Material>>& Materials(engine::SceneObject& o) {
    return o.GetComponent<engine::MeshRenderer>()->SharedMaterials();
  }
  size_t Warnings(std::string_view text) const {
    size_t n = 0;
    // The comparison adds 0 or 1, so a line counts once even when it holds the text twice.
    for (const auto& line : h.LogLines()) n += line.find(text) != std::string::npos;
    return n;
  }

  support::FrameHarness h;
};

// One wall covers three slot cases: a supported shader is swapped, a null slot stays null, and an
// unsupported shader keeps its name. The wall stands at z = 3 with the player at z = 0 and the
// camera at z = 6, so the ray crosses it halfway.
TEST_F(WorldEffectsTest, WallsBetweenCameraAndPlayerTurnSeeThroughAndBack) {
  auto& man = CEnvTransparentEffectMan::Instance();
  engine::SceneObject& wall = Wall("Wall", 3, {"ELUM/Environment/MobileDiffuse", "", "Odd/Shader"});
  const auto own = Materials(wall);
  const glm::vec3 player{0, 1, 0}, camera{0, 1, 6};
  // The second argument is the offset from the player to the camera, here (0, 0, 6), not the
  // camera's position.
  man.AdjustBuildings(player, camera - player);
  auto swapped = Materials(wall);
  // Fatal, because the next checks index slots 0 to 2. The count must survive the swap, null slot
  // included, or the materials would shift to other slots.
  ASSERT_EQ(swapped.size(), 3u);
  EXPECT_EQ(swapped[0]->Shader(), CEnvTransparentEffectMan::kCamtransOpaqueShader);
  EXPECT_EQ(swapped[1], nullptr);
  EXPECT_EQ(swapped[2]->Shader(), "Odd/Shader");
  // The unsupported shader is a warning of the log facade, which drops it.
  EXPECT_EQ(Warnings("CRenderInfo.InitFromRenderer Unsupported Shader - Odd/Shader"), 0u);

  // Hit again: the same copies stay.
  man.AdjustBuildings(player, camera - player);
  // Pointer equality shows that the second hit made no new copy; a fresh one with the same shader
  // would fail here.
  EXPECT_EQ(Materials(wall)[0], swapped[0]);
  EXPECT_EQ(man.Entries().size(), 1u);
  EXPECT_EQ(Warnings("Unsupported Shader"), 0u);

  // A ray that hits nothing brings the object's own materials back and the copies to the pool.
  man.AdjustBuildings(player, glm::vec3(6, 0, 0));
  // The offset (6, 0, 0) sends the ray along x at z = 0, past the wall, whose box is just 0.2
  // thick around z = 3.
  EXPECT_EQ(Materials(wall), own);
  EXPECT_EQ(man.SeeThroughObjectCount(), 0u);
  // Three slots less the null one give two copies. The slot with the unsupported shader was copied
  // too, although its shader did not change.
  EXPECT_EQ(client::MaterialPool::Instance().WaitingCount(), 2);
}

// A ray that hits a wall and a wall inside it swaps the inner renderer's materials once: the
// inner wall's own turn finds them already see-through, and both walls get their own back.
TEST_F(WorldEffectsTest, AWallHitWithItsParentTurnsSeeThroughOnceAndBack) {
  auto& man = CEnvTransparentEffectMan::Instance();
  engine::SceneObject& outer = Wall("Outer", 3, {"ELUM/Environment/MobileDiffuse"});
  engine::SceneObject& inner = h.CreateObject("Inner", &outer.GetTransform());
  inner.GetTransform().SetPosition({0, 1, 4});
  inner.SetLayer(client::CEngineUtil::Layer_CameraTrans);
  inner.AddComponent<engine::BoxCollider>().SetSize({10, 10, 0.2f});
  // The two-sided shader maps to `kCamtransShader`, while the plain one of the outer wall maps to
  // `kCamtransOpaqueShader`, so the check on the inner wall also proves which mapping was taken.
  inner.AddComponent<engine::MeshRenderer>().SetSharedMaterials(
      {std::make_shared<engine::Material>("Inner", "ELUM/Environment/MobileDiffuseTwoSide")});
  engine::Physics::SyncTransforms();
  const auto ownOuter = Materials(outer);
  const auto ownInner = Materials(inner);
  const glm::vec3 player{0, 1, 0}, camera{0, 1, 6};
  man.AdjustBuildings(player, camera - player);
  // Two objects are counted because each wall has its own collider on the ray, even though the
  // outer wall's turn already reaches the inner renderer.
  ASSERT_EQ(man.SeeThroughObjectCount(), 2u);
  EXPECT_EQ(Materials(inner)[0]->Shader(), CEnvTransparentEffectMan::kCamtransShader);
  EXPECT_EQ(man.Entries().size(), 2u) << "one entry per renderer";
  man.AdjustBuildings(player, glm::vec3(6, 0, 0));
  EXPECT_EQ(Materials(outer), ownOuter);
  // Had the inner renderer been swapped twice, its see-through copies would have been saved as its
  // own materials and would come back here.
  EXPECT_EQ(Materials(inner), ownInner);
  // One material per wall gives two copies; a third would mean that the inner one was copied on
  // both turns.
  EXPECT_EQ(client::MaterialPool::Instance().WaitingCount(), 2);
}

// Covers cleanup while one of the swapped objects is already gone. Both walls lie on the ray from
// z = 0 to z = 6, at z = 2 and z = 4.
TEST_F(WorldEffectsTest, CleanupRestoresLiveObjectsAndReturnsEveryCopy) {
  auto& man = CEnvTransparentEffectMan::Instance();
  engine::SceneObject& near = Wall("Near", 2, {"ELUM/Environment/MobileDiffuseTwoSide"});
  engine::SceneObject& far = Wall("Far", 4, {"Mobile/Bumped Diffuse", "Mobile/Bumped Diffuse"});
  const auto ownNear = Materials(near);
  man.AdjustBuildings({0, 1, 0}, {0, 0, 6});
  EXPECT_EQ(Materials(near)[0]->Shader(), CEnvTransparentEffectMan::kCamtransShader);
  EXPECT_EQ(man.SeeThroughObjectCount(), 2u);
  // The far wall dies while see-through, so the manager still holds an entry for it and has no
  // renderer left to restore. Its copies must reach the pool all the same.
  engine::Object::DestroyImmediate(&far);
  man.CleanupAll();
  EXPECT_EQ(Materials(near), ownNear);
  // One copy from the near wall and two from the far one. Two slots with the same shader still get
  // a copy each.
  EXPECT_EQ(client::MaterialPool::Instance().WaitingCount(), 3);
  EXPECT_EQ(man.SeeThroughObjectCount(), 0u);
}

TEST_F(WorldEffectsTest, ClearingAFadeKillsItAndFadesOutInHalfASecond) {
  engine::SceneObject& canvas = h.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  engine::SceneObject& object = h.CreateObject("ScreenFade", &canvas.GetTransform());
  engine::ui::EnsureRectTransform(object);
  auto& image = object.AddComponent<engine::ui::Image>();
  auto& fader = object.AddComponent<client::ScreenFadeEffectManager>();
  // The image starts disabled, so the later checks of Enabled() show what the fader did and not a
  // default.
  image.SetEnabled(false);

  // Nothing to clear at alpha 0.
  image.SetColor({0, 0, 0, 0});
  fader.ClearFadeEffect();
  EXPECT_FALSE(fader.CurTweener().IsActive());
  EXPECT_FALSE(image.Enabled());

  // The arguments are start alpha, end alpha and seconds: from opaque to clear in two seconds.
  fader.StartFade(1.0f, 0.0f, 2.0f);
  EXPECT_TRUE(image.Enabled());
  EXPECT_TRUE(image.RaycastTarget());
  h.StepSeconds(1.0f);
  const float halfway = image.Color().a;
  // The bounds are wide since the test fixes no easing curve; they just prove that the fade is
  // under way, neither at its start nor at its end.
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, 0.9f);
  // A copy of the handle is kept because the fader replaces its current tween on clearing; through
  // the copy the test can still ask whether the first one was killed.
  const engine::tween::Tween first = fader.CurTweener();
  fader.ClearFadeEffect();
  EXPECT_FALSE(first.IsActive());
  h.StepSeconds(0.25f);
  // Halfway through the half-second fade: well below where the killed two-second fade would be.
  EXPECT_GT(image.Color().a, 0.0f);
  // A straight-line fade from `halfway` would stand at half of it after 0.25 of 0.5 seconds, so
  // the bound of 0.4 also asks for an ease that drops faster at the start.
  EXPECT_LT(image.Color().a, halfway * 0.4f);
  EXPECT_TRUE(image.RaycastTarget());
  // The steps add up to 0.6 seconds, past the half-second end, so the completion has run before
  // the image is checked.
  h.StepSeconds(0.35f);
  EXPECT_FLOAT_EQ(image.Color().a, 0.0f);
  EXPECT_FALSE(image.Enabled());
  EXPECT_FALSE(image.RaycastTarget());

  // A fade to an opaque screen ends with the image shown and touches let through.
  fader.StartFade(0.0f, 1.0f, 0.2f);
  h.StepSeconds(0.3f);
  EXPECT_TRUE(image.Enabled());
  EXPECT_FALSE(image.RaycastTarget());
}

TEST_F(WorldEffectsTest, RainAndSnowSwitchTheirKeywordsAndFeedTheShaders) {
  const auto root = h.RunDir() / "app";
  std::filesystem::create_directories(root / "SceneEffect");
  for (const char* name : {"RaindropRippleTex", "SnowTexUpperFace"}) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the resources read it. The single pixel takes one byte, "7f", as Alpha8 at 1 by 1 needs. No
    // file is written for the snow's side texture, on which the snow part below relies.
    std::ofstream(root / "SceneEffect" / (std::string(name) + ".json"))
        << R"({"format": "Alpha8", "width": 1, "height": 1, "pixels": "7f"})";
  }
  h.Engine().GetResources().SetRoot(root);

  auto& manager = h.CreateObject("ScenesManager").AddComponent<client::ScenesManager>();
  std::vector<int> told;
  // `told` records the weather numbers in call order. It is captured by reference, so the hook is
  // valid just for this test body.
  client::WorldServices::Current().enterWeatherDynamicEffect = [&told](int w) { told.push_back(w); };
  manager.ChangeWeather(client::WeatherType::Rain);
  auto* rain = manager.GetSceneObject().GetComponent<client::Rain>();
  ASSERT_NE(rain, nullptr);
  rain->Wetness = 1.3f;
  rain->Porosity = 1.0f;
  // The rain component hands its values to the shaders during a frame, so they are set before the
  // step and read after it.
  h.Step();
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("RAIN_SURFACE_ON"));
  // Fatal, because the value is dereferenced on the next line.
  ASSERT_TRUE(ShaderGlobals::GetVector("_RainParamters"));
  EXPECT_EQ(*ShaderGlobals::GetVector("_RainParamters"), glm::vec4(0, 100, 0, 0));
  EXPECT_NE(ShaderGlobals::GetTexture("_RaindropRipple"), nullptr);

  // Snow without its side texture: keyword on, no values, the missing file logged.
  manager.ChangeWeather(client::WeatherType::Snow);
  h.Step();
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("RAIN_SURFACE_ON"));
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SNOW_SURFACE_ON"));
  EXPECT_FALSE(ShaderGlobals::GetFloat("_SnowDensity"));
  EXPECT_TRUE(h.LogContains("SceneEffect/SnowTexSideFace"));
  // The rain component stays on the object and is switched off, so the pointer taken earlier can
  // still be used.
  EXPECT_FALSE(rain->Enabled());

  manager.ChangeWeather(client::WeatherType::None);
  // No step comes between the change and this check: leaving a weather switches its keyword off at
  // once.
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SNOW_SURFACE_ON"));
  // Rain reports 4, snow 5 and none 0, one call per change.
  EXPECT_EQ(told, (std::vector<int>{4, 5, 0}));

  manager.IsUseWeatherEffect = false;
  manager.ChangeWeather(client::WeatherType::Rain);
  EXPECT_FALSE(rain->Enabled());
  // With weather effects switched off, the change neither enables the component nor calls the
  // hook, so the count stays at 3.
  EXPECT_EQ(told.size(), 3u);
}

TEST_F(WorldEffectsTest, ALightingOverrideSavesTheSceneOnceAndHandsTheSkyItsMaps) {
  engine::RenderSettings::Reset();
  std::vector<std::pair<std::string, std::function<void(engine::Object*)>>> loads;
  client::WorldServices::Current().loadAsset = [&loads](std::string_view path, std::function<void(engine::Object*)> done,
                                                        bool, std::string_view) {
    // The completion is stored rather than run, so the test decides when the load finishes and can
    // count the requests.
    loads.emplace_back(std::string(path), std::move(done));
  };
  engine::SceneObject& object = h.CreateObject("Cave");
  auto& setting = object.AddComponent<client::LightingSetting>();
  setting._AmbientIntensity = 0.2f;
  setting._IsFogOn = true;
  setting._FogEndDis = 40.0f;
  setting.HeadlightIntesity = 0.7f;

  // Off before on: nothing saved, so nothing restored; the globals are set all the same.
  setting.Enable(false);
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 1.0f);
  EXPECT_EQ(ShaderGlobals::GetFloat("_Addon"), 0.7f);

  setting.Enable(true);
  // The first Enable(true) saved 1.0. If the second one saved again it would store this 0.5, and
  // the restore below would bring back 0.5 instead of 1.0.
  engine::RenderSettings::ambientIntensity = 0.5f;  // changed while the override is on
  setting.Enable(true);
  EXPECT_TRUE(engine::RenderSettings::fog);
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.2f);
  setting.Enable(false);
  EXPECT_FALSE(engine::RenderSettings::fog);
  EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 300.0f);
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 1.0f) << "the first save is kept";

  // The sky map has neither a map nor a name: the environment maps are still handled.
  auto& sky = object.AddComponent<client::Sky>();
  setting._Sky = &sky;
  setting._EnvCubeMapNameEnd = "Cave_End";
  setting.Enable(true);
  // Just one load is asked for, since the end map is the one with a name; the empty names request
  // nothing.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].first, "Assets/Outputs/Scenes/SkySphere/Cubemaps/Cave_End.cubemap");
  engine::Cubemap::Faces faces;
  // One byte per face is what a 1 by 1 Alpha8 map needs.
  for (auto& face : faces) face = {9};
  auto map = std::make_shared<engine::Cubemap>("Cave_End", engine::TextureFormat::Alpha8, 1, std::move(faces));
  // The completion takes a raw pointer; `map` owns the cubemap meanwhile, and the setting must end
  // up with the same object.
  loads[0].second(map.get());
  EXPECT_EQ(setting._EnvCubeMapEnd, map);
  EXPECT_EQ(ShaderGlobals::GetTexture("_EnvMap2"), map);
  // Emptied so that the last check sees new requests alone.
  loads.clear();
  setting.Enable(true);
  EXPECT_TRUE(loads.empty()) << "a loaded map is used again";
}

TEST_F(WorldEffectsTest, WaterReflectionFollowsTheSwitchAndTheWatersVisibility) {
  engine::SceneObject& water = h.CreateObject("Water");
  auto& reflection = water.AddComponent<client::NEREA_Reflection>();
  reflection.SetFullReflection(false);  // no renderer yet: nothing changes
  EXPECT_TRUE(reflection.Enabled());
  auto material = std::make_shared<engine::Material>("Water", "ELUM/Water");
  auto& renderer = water.AddComponent<engine::MeshRenderer>();
  // The null slot checks that the switch skips gaps in the material list.
  renderer.SetSharedMaterials({material, nullptr});
  reflection.SetFullReflection(false);
  // The value is read from the material given to the renderer, so the switch must write to that
  // shared material and not to a copy.
  EXPECT_EQ(material->GetFloat("_UseReflections"), 0.0f);
  EXPECT_FALSE(reflection.Enabled());
  reflection.SetFullReflection(true);
  EXPECT_EQ(material->GetFloat("_UseReflections"), 1.0f);

  auto& visible = water.AddComponent<client::NEREA_Visible>();
  visible.refelection = &reflection;
  // A change of the renderer's visibility reaches NEREA_Visible on the same object, which notes it
  // in `Visible` and switches the linked reflection with it.
  renderer.SetVisible(false);
  EXPECT_FALSE(reflection.Enabled());
  EXPECT_FALSE(visible.Visible);
  renderer.SetVisible(true);
  EXPECT_TRUE(reflection.Enabled());
  EXPECT_TRUE(visible.Visible);
}

}  // namespace
