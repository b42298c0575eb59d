/*
 * Drives the weather blender by hand: a test sets the wall clock, the host's region and the moment
 * an asset arrives, ticks, and then reads the shown look, the lights, the render settings and the
 * camera's values. Triggers wait in a queue that Tick resolves; a resolved one starts a blend
 * towards its look, or is dropped while a stronger source is active. Region and day phase are
 * polled at a check about every two seconds. The light and camera have to be placed before Init,
 * which applies the entry look at once.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "core/ClientClock.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/bundles/Cubemap.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Texture2D.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "support/FrameHarness.h"
#include "world/DynamicEffectManager.h"
#include "world/SceneConfig.h"
#include "world/ScenesAnimationManager.h"
#include "world/ScenesManager.h"
#include "world/Sky.h"
#include "world/WorldServices.h"

namespace {

using client::DynamicEffectManager;
using client::DynamicEffectType;
using client::WeatherType;
using Trigger = DynamicEffectManager::EffectTriggerType;

// Looks 1-4 are region 0's phases, 11-14 region 1's, 40 its rain, 50 a UI look, 60 a cut-scene
// look, 70 a forced look, 80 a memory look, 180 the hawk-eye look.
constexpr const char* kLooks = R"(<Root>
  <WeatherData GUID="1"><FogConfig IsFogOn="False" FogBeginDis="10" FogEndDis="100" FogMode="1"/>
    <SkyBoxPath SkyBoxPath="Sky/Morning"/><SkyConfig CubeMapPath="Cube/M" EnvCubeMapPath="Env/M" CubeMapBias="3"/>
    <PlayerLightConfig Bias="0" NormalBias="-1" ShadowNearPlane="0" Strength="0.5" Intensity="1"/></WeatherData>
  <WeatherData GUID="2"><FogConfig IsFogOn="True" FogBeginDis="30" FogEndDis="300" FogMode="3" FogColor="#FFFFFF"/>
    <SkyBoxPath SkyBoxPath="Sky/Day"/><SkyConfig CubeMapPath="Cube/D" EnvCubeMapPath="Env/D" CubeMapBias="5"/>
    <PlayerLightConfig Bias="-1" Intensity="3"/><SfxPath SfxPath="Fx/Day"/>
    <PostEffectConfig><HSV HSVEnabled="True" HSVParamterX="0.2"/><DOF DOFEnabled="True" DOFParamterX="4"/>
      <Bloom Threshold="3" Iteration="5"/></PostEffectConfig></WeatherData>
  <WeatherData GUID="3"/><WeatherData GUID="4"/>
  <WeatherData GUID="11"/><WeatherData GUID="12"/><WeatherData GUID="13"/><WeatherData GUID="14"/>
  <WeatherData GUID="40"/><WeatherData GUID="50"/><WeatherData GUID="60"/><WeatherData GUID="70"/>
  <WeatherData GUID="80"/><WeatherData GUID="180"/>
</Root>)";

// The main camera's chain as the world sees it; the graphics layer's own chain stands above it.
class CameraChain final : public client::PostProcessChainBase {
 public:
  // The chain has no work to do here; its presence on a camera is what the services and tests look
  // for.
  void Tick(float) override {}
};

// A one-pixel cube map whose faces all hold `value`.
std::shared_ptr<engine::Cubemap> CubeOf(const char* name, uint8_t value) {
  engine::Cubemap::Faces faces;
  // One Alpha8 pixel is a single byte, so a one-element list is a complete face.
  for (auto& face : faces) face = {value};
  return std::make_shared<engine::Cubemap>(name, engine::TextureFormat::Alpha8, 1, std::move(faces));
}

// Replaces the services around the blender with hooks that read or write the fixture's members. A
// test changes a member, such as region or weatherLerp, and the next query sees it without a new
// hook.
class WeatherBlenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::WorldServices::Current() = {};
    client::Main::Reset();
    engine::RenderSettings::Reset();
    engine::ShaderGlobals::Reset();
    // Both managers are process-wide singletons. Clearing them here keeps an earlier test's look,
    // queue or night state out of this one.
    DynamicEffectManager::ClearInstance();
    client::ScenesAnimationManager::ClearInstance();
    engine::MeshRenderer::RegisterType();
    auto& world = client::WorldServices::Current();
    // Serves the looks from a member. Other config names get no content, so the blender must cope
    // without those files.
    world.readConfigFile = [this](std::string_view name) -> std::optional<std::string> {
      if (name == "WeatherConfigXml.xml") return looks;
      return std::nullopt;
    };
    // Records each phase number the blender announces, so repeated announcements show up as
    // repeated entries.
    world.callLuaOnWeatherEvent = [this](int phase) { phases.push_back(phase); };
    world.isUseWeatherLerp = [this] { return weatherLerp; };
    world.isEnableHSV = [this] { return hsvAllowed; };
    world.isEnableDOF = [] { return true; };
    // As the client does: a camera without its chain has no look to write.
    world.postProcessLook = [this](engine::SceneObject& camera) -> client::PostProcessLook* {
      // All cameras share the one `chain`; the component decides just whether a camera has a look
      // to write.
      return camera.GetComponent<client::PostProcessChainBase>() != nullptr ? &chain : nullptr;
    };
    world.addPostProcessChain = [](engine::SceneObject& camera) -> engine::Component* {
      return &camera.AddComponent<CameraChain>();
    };
    world.loadAsset = [this](std::string_view path, std::function<void(engine::Object*)> done, bool, std::string_view) {
      // Requests are queued and not answered. Nothing arrives until a test calls done, which lets
      // it choose the order of arrival or leave a request open.
      requests.push_back({std::string(path), std::move(done)});
    };
    // The day phase follows this clock and not the frame time, so moving `wall` changes the phase
    // at once, while blends advance by the time given to Tick.
    client::ClientClock::SetWallClock([this] { return wall; });
    blender().SetRegionQuery([this] { return region; });
    blender().Calculator().SetServerStartTime("2026-01-01 00:00:00", 0);
    SetPhaseSeconds(0);
    // The row is the region id. The first four entries are the looks of the day phases, and the
    // last two are for weather, which is why rain and snow in region 1 both lead to look 40.
    // Region 0 has no weather looks, and region 2 has no looks at all.
    cfg._RegionIdGroup = {{1, 2, 3, 4, 0, 0}, {11, 12, 13, 14, 40, 40}, {0, 0, 0, 0, 0, 0}};
  }
  void TearDown() override {
    // The blender goes first because its region query reads a member of this fixture; the clock
    // hook reads `wall` and has to be removed for the same reason.
    DynamicEffectManager::ClearInstance();
    client::ClientClock::SetWallClock(nullptr);
    client::Main::Reset();
  }
  DynamicEffectManager& blender() { return DynamicEffectManager::Instance(); }
  void SetPhaseSeconds(double seconds) {
    // The base is the server start time set in SetUp, so `seconds` is the time since the day cycle
    // began. In these tests 0 falls in the morning, 310 in the day and 1300 in the night.
    wall = std::chrono::system_clock::time_point(std::chrono::milliseconds(1767225600000LL)) +
           std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  }
  // Has to run before Init. Without a player light the blender gets neither a light to write nor a
  // sky.
  void PlaceLightAndCamera() {
    client::Main::SetPlayerLight(&h.CreateObject("PlayerLight"));
    client::Main::Main3DCamera = &h.CreateObject("Camera").AddComponent<engine::Camera>();
  }
  // Past the two-second check, then one blender frame.
  void Check() {
    h.StepSeconds(2.1f);
    // A zero step runs the check and resolves triggers without moving the blend forward.
    blender().Tick(0.0f);
  }
  // Goes to the singleton itself because blender() is not const.
  int Shown() const { return DynamicEffectManager::Instance().ShownEffectId(); }
  void Serve(std::map<std::string, engine::Object*> assets) {
    std::deque<Request> now;
    // The queue is taken over before the callbacks run, since an arrival can ask for more assets.
    // Those land in the emptied `requests` and wait for the next Serve, so the loop works on a
    // fixed list.
    now.swap(requests);
    for (auto& r : now) {
      const auto it = assets.find(r.path);
      // A path that the test does not list arrives as null, as a failed load would.
      r.done(it == assets.end() ? nullptr : it->second);
    }
  }

  struct Request {
    std::string path;
    std::function<void(engine::Object*)> done;
  };
  support::FrameHarness h;
  client::SceneConfig cfg;
  std::string looks = kLooks;
  std::vector<int> phases;
  std::deque<Request> requests;
  // The camera values that the blender writes; the tests read their results from here.
  client::PostProcessLook chain;
  bool weatherLerp = true, hsvAllowed = true;
  int region = 0;
  std::chrono::system_clock::time_point wall;
};

TEST_F(WeatherBlenderTest, EntryAppliesThePhaseLookOfTheHostRegion) {
  region = 7;  // not in the list: warned, region 0
  PlaceLightAndCamera();
  // At 1300 seconds the phase is night, so region 0 gives look 4, the fourth entry of its row.
  SetPhaseSeconds(1300);
  blender().Init(cfg);
  EXPECT_FALSE(h.LogContains("RegionIdGroup config has no cfg data with id = 7"));
  EXPECT_EQ(blender().CurrentEffectType(), DynamicEffectType::Night);
  EXPECT_EQ(phases, std::vector<int>{3});
  EXPECT_TRUE(client::ScenesAnimationManager::Instance().IsNight());
  EXPECT_EQ(Shown(), 4);
  ASSERT_NE(blender().GlobalLight(), nullptr);
  // Bit 0 of the mask must be set, so the global light reaches the lowest layer.
  EXPECT_EQ(blender().GlobalLight()->CullingMask() & 1, 1);
  ASSERT_NE(blender().PlayerLight(), nullptr);
  EXPECT_NE(blender().SkyComponent(), nullptr);
  // The sky sphere and the look's effect object are asked for.
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(requests.front().path, DynamicEffectManager::SKY_SPHERE_PATH);
}

TEST_F(WeatherBlenderTest, RegionAndPhaseChangesBlendInTurnTwoSecondsApart) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  ASSERT_EQ(Shown(), 1);
  // The row for region 2 is all zeros, so moving there queues no trigger and the shown look stays.
  region = 2;  // DayID 0: never taken
  Check();
  EXPECT_EQ(blender().PendingTriggerCount(), 0u);
  EXPECT_FALSE(blender().IsInLerping());

  // Region and phase change before the same check. The first check blends 1 -> 11, the new
  // region's look for the old phase; the second blends 11 -> 12 for the day.
  region = 1;
  SetPhaseSeconds(310);
  Check();
  // Region first; the phase change is announced but taken over at the next check.
  EXPECT_EQ(Shown(), 11);
  EXPECT_FLOAT_EQ(blender().LerpTime(), 10.0f);
  EXPECT_EQ(blender().CurrentEffectType(), DynamicEffectType::Morning);
  // Phase 1 is already announced here although the morning look is still the current one.
  EXPECT_EQ(phases, (std::vector<int>{0, 1}));
  EXPECT_TRUE(h.LogContains("weather blend 1 -> 11 over 10 s"));
  Check();
  EXPECT_EQ(Shown(), 12);
  EXPECT_EQ(blender().CurrentEffectType(), DynamicEffectType::Day);
  EXPECT_FLOAT_EQ(blender().LerpTime(), 60.0f);
  // The day is announced again when it is taken over, hence the second 1.
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 1}));
}

TEST_F(WeatherBlenderTest, TriggersAgainstEachActiveSource) {
  // Each case first makes one source active, then fires a trigger against it. `seconds` is the
  // expected blend time, which also tells two ways to the same look apart: leaving the UI look
  // returns to look 60 in 0 seconds, while entering the cut-scene takes 1.
  struct Case {
    const char* name;
    std::function<void(DynamicEffectManager&)> active;
    std::function<void(DynamicEffectManager&)> trigger;
    int shown;  // 0: dropped, the shown look stays
    float seconds;
  };
  const auto ui = [](DynamicEffectManager& b) { b.EnterUIDynamicEffect(50); };
  const auto cg = [](DynamicEffectManager& b) { b.EnterCGEffect(60, {}); };
  const auto hawk = [](DynamicEffectManager& b) { b.EnableSpecialVisionEffect(true); };
  const auto forced = [](DynamicEffectManager& b) { b.ChangeWeatherByEffectID(70); };
  const auto none = [](DynamicEffectManager&) {};
  // Read together, the rows give the ranking. A UI look holds off hawk-eye, cut-scene and memory
  // looks, a cut-scene holds off a forced look, and hawk-eye holds off weather. Leaving a source
  // falls back to the strongest one still active, or to the phase look 11 when there is none.
  const Case cases[] = {
      {"ui", none, ui, 50, 0.0f},
      {"leave ui to cut-scene", cg, [](auto& b) { b.EnterUIDynamicEffect(50); b.EnterUIDynamicEffect(0); }, 60, 0.0f},
      {"hawk under ui", ui, hawk, 0, 0.0f},
      {"hawk", none, hawk, 180, 1.0f},
      {"hawk off under cut-scene", cg, [](auto& b) { b.EnableSpecialVisionEffect(false); }, 0, 0.0f},
      {"hawk off to forced", forced, [](auto& b) { b.EnableSpecialVisionEffect(true); b.EnableSpecialVisionEffect(false); }, 70, 1.0f},
      {"cut-scene under ui", ui, cg, 0, 0.0f},
      {"cut-scene", none, cg, 60, 1.0f},
      {"leave cut-scene to hawk", hawk, [](auto& b) { b.EnterCGEffect(60, {}); b.EnterCGEffect(-1, {}); }, 180, 1.0f},
      {"weather under hawk", hawk, [](auto& b) { b.EnterWeatherDynamicEffect(WeatherType::Rain); }, 0, 0.0f},
      {"forced under cut-scene", cg, forced, 0, 0.0f},
      {"forced", none, forced, 70, 10.0f},
      {"memory under ui", ui, [](auto& b) { b.ChangeWeatherByMemory(80); }, 0, 0.0f},
      {"memory", none, [](auto& b) { b.ChangeWeatherByMemory(80); }, 80, 1.0f},
      {"leave memory to phase", none, [](auto& b) { b.ChangeWeatherByMemory(80); b.ChangeWeatherByMemory(0); }, 11, 1.0f},
      {"debug dusk", forced, [](auto& b) { b.OnDebugCmd(DynamicEffectType::Dusk); }, 13, 5.0f},
  };
  PlaceLightAndCamera();
  for (const Case& c : cases) {
    // A fresh blender for each case, because a source left active would block the triggers of the
    // next one. The new instance needs its own region query.
    DynamicEffectManager::ClearInstance();
    blender().SetRegionQuery([] { return 1; });
    blender().Init(cfg);
    ASSERT_EQ(Shown(), 11) << c.name;
    c.active(blender());
    while (blender().PendingTriggerCount() > 0) blender().Tick(0.0f);
    // Taken after the active source has settled, so a dropped trigger is measured against that
    // source and not against the entry look.
    const int before = Shown();
    const float beforeSeconds = blender().LerpTime();
    c.trigger(blender());
    while (blender().PendingTriggerCount() > 0) blender().Tick(0.0f);
    if (c.shown == 0) {
      EXPECT_EQ(Shown(), before) << c.name;
      // An unchanged blend time shows that the dropped trigger did not even restart the blend to
      // the same look.
      EXPECT_FLOAT_EQ(blender().LerpTime(), beforeSeconds) << c.name;
    } else {
      EXPECT_EQ(Shown(), c.shown) << c.name;
      EXPECT_FLOAT_EQ(blender().LerpTime(), c.seconds) << c.name;
    }
  }
}

TEST_F(WeatherBlenderTest, QueuedTriggersResolveInOrderAndRegionChecksWait) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  // Opening a UI look and leaving a cut-scene in one frame: both are resolved, the UI look stays.
  blender().EnterCGEffect(60, {});
  // Makes the cut-scene look current, so that there is something to leave below.
  blender().Tick(0.0f);
  blender().EnterUIDynamicEffect(50);
  blender().EnterCGEffect(-1, {});
  blender().EnterUIDynamicEffect(50);  // merged with the queued one
  // Three calls leave two entries: the second request for look 50 joins the first one.
  EXPECT_EQ(blender().PendingTriggerCount(), 2u);
  region = 1;
  // Time enough for a region check, and the host is now in region 1. The check must not add a
  // region trigger behind those still waiting.
  h.StepSeconds(2.1f);
  blender().Tick(0.0f);
  EXPECT_EQ(Shown(), 50);
  EXPECT_EQ(blender().CurrentRegionId(), 0);  // the queue was not empty at the check
  blender().Tick(0.0f);
  // Leaving the cut-scene is resolved now, but the UI look ranks above it, so look 50 stays.
  EXPECT_EQ(Shown(), 50);
  EXPECT_EQ(blender().PendingTriggerCount(), 0u);
}

TEST_F(WeatherBlenderTest, RainBlendsToTheRegionsRainLookAndBackOnce) {
  PlaceLightAndCamera();
  // Region 1 is the one whose row has weather looks.
  blender().SetRegionQuery([] { return 1; });
  blender().Init(cfg);
  blender().EnterWeatherDynamicEffect(WeatherType::Rain);
  blender().EnterWeatherDynamicEffect(WeatherType::Rain);  // the same weather again: nothing
  EXPECT_EQ(blender().PendingTriggerCount(), 1u);
  blender().Tick(0.0f);
  EXPECT_EQ(Shown(), 40);
  EXPECT_FLOAT_EQ(blender().LerpTime(), 10.0f);
  blender().EnterWeatherDynamicEffect(WeatherType::None);
  EXPECT_EQ(phases.back(), 0);
  blender().Tick(0.0f);
  EXPECT_EQ(Shown(), 11);
  blender().Tick(1.0f);
  // Entering during rain takes the rain look at once; snow whose look is the shown one starts no blend.
  blender().Cleanup();
  // The weather is set before Init here, so the entry look is the rain look itself and there is
  // nothing to blend from.
  blender().EnterWeatherDynamicEffect(WeatherType::Rain);
  blender().Init(cfg);
  EXPECT_EQ(Shown(), 40);
  EXPECT_FALSE(blender().IsInLerping());
  // Snow also leads to look 40 in this region. A trigger whose target is already shown must be
  // used up without starting a blend.
  blender().EnterWeatherDynamicEffect(WeatherType::Snow);
  blender().Tick(0.0f);
  EXPECT_EQ(Shown(), 40);
  EXPECT_FALSE(blender().IsInLerping());
}

TEST_F(WeatherBlenderTest, ShadowsOffEndBlendsInTheirFirstFrameAndForcedLooksEndWithTheVisit) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  blender().ChangeWeatherByEffectID(2);
  blender().Tick(0.1f);
  EXPECT_TRUE(blender().IsInLerping());
  // A forced look blends over 10 seconds, so 0.1 seconds give 0.1 / 10 = 0.01.
  EXPECT_NEAR(blender().CurLerpValue(), 0.01f, 1e-5f);
  // Turned off in mid-blend: the next Tick must jump to the end instead of freezing the look at
  // 0.01.
  weatherLerp = false;
  blender().Tick(0.1f);
  EXPECT_FALSE(blender().IsInLerping());
  EXPECT_EQ(blender().CurLerpValue(), 1.0f);
  // Look 1 has fog off and look 2 has it on, so fog being on shows that the target was written.
  EXPECT_TRUE(engine::RenderSettings::fog);  // the target look is applied whole

  // While forced, the day cycle starts nothing; a new visit follows it again.
  weatherLerp = true;
  SetPhaseSeconds(310);
  Check();
  // Look 2 is both the forced look and region 0's day look, so the id alone cannot tell them
  // apart. The blend time at the end of the test does: 60 seconds for the day cycle, 10 for a
  // forced look.
  EXPECT_EQ(Shown(), 2);
  blender().Cleanup();
  // Back to the morning before the new visit, so that it starts with look 1 and the day brings a
  // real change.
  SetPhaseSeconds(0);
  blender().Init(cfg);
  SetPhaseSeconds(310);
  Check();
  EXPECT_EQ(blender().CurrentEffectType(), DynamicEffectType::Day);
  EXPECT_EQ(Shown(), 2);
  EXPECT_TRUE(blender().IsInLerping()) << "the day cycle blends again in the new visit";
  EXPECT_FLOAT_EQ(blender().LerpTime(), 60.0f);
}

TEST_F(WeatherBlenderTest, BlendAtHalfIsTheMeanAndTakesTheTargetsSwitches) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  const client::WeatherData* a = blender().GetConfigDataByID(1);
  const client::WeatherData* b = blender().GetConfigDataByID(2);
  ASSERT_TRUE(a && b);
  blender().ChangeWeatherByEffectID(2);
  // Resolves the trigger first, so that the blender holds a blend towards look 2 when the step is
  // called by hand.
  blender().Tick(0.0f);
  blender().DoEffectDataLerp(*a, *b, 0.5f);
  // A reference to the blender's working look, so each later DoEffectDataLerp shows up in `out`
  // without fetching it again.
  const client::WeatherData& out = *blender().CurrentWeatherData();
  EXPECT_FLOAT_EQ(out._FogConfig._FogBeginDis, 20.0f);
  EXPECT_FLOAT_EQ(out._FogConfig._FogEndDis, 200.0f);
  EXPECT_TRUE(out._FogConfig._IsFogOn);
  EXPECT_EQ(out._FogConfig._FogMode, 3);
  EXPECT_FLOAT_EQ(out._PlayerLightConfig._Intensity, 2.0f);
  // Look 1 sets no bloom values, so its defaults take part: (1.2 + 3) / 2 = 2.1.
  EXPECT_FLOAT_EQ(out._PostEffectConfig.Threshold, 2.1f);
  EXPECT_EQ(out._PostEffectConfig.Iteration, 7);  // (10 + 5) / 2 truncated
  EXPECT_TRUE(out._PostEffectConfig._HSV._HSVEnabled);
  EXPECT_FLOAT_EQ(out._PostEffectConfig._HSV.HsvParamter0, 0.1f);
  // Not blended: the target's own values.
  EXPECT_EQ(out._SkyConifg._CubeMapBias, 5);
  EXPECT_EQ(out._SfxPath, std::string("Fx/Day"));
  EXPECT_EQ(out._SkyBoxMatPath, std::string("Sky/Morning"));  // from the start look at v = 0

  // The numbers are clamped to the range 0 to 1, so 1.5 gives the target's 30. The sky path is
  // chosen by the value as passed, which is why it does not follow.
  blender().DoEffectDataLerp(*a, *b, 1.5f);
  EXPECT_FLOAT_EQ(out._FogConfig._FogBeginDis, 30.0f);
  EXPECT_EQ(out._SkyBoxMatPath, std::string("Sky/Morning"));  // 1.5 is not within 0.001 of 1
  blender().DoEffectDataLerp(*a, *b, 0.9995f);
  EXPECT_EQ(out._SkyBoxMatPath, std::string("Sky/Day"));
  // Clamped to 0, which gives the start look's 10 and not a value extrapolated below it.
  blender().DoEffectDataLerp(*a, *b, -2.0f);
  EXPECT_FLOAT_EQ(out._FogConfig._FogBeginDis, 10.0f);

  blender().EnterCGEffect(60, {});
  blender().DoEffectDataLerp(*b, *a, 1.0f);
  EXPECT_FLOAT_EQ(out._PostEffectConfig.Threshold, 1.2f) << "the post rows stay under a cut-scene";
  EXPECT_FLOAT_EQ(out._FogConfig._FogBeginDis, 10.0f);
}

TEST_F(WeatherBlenderTest, ApplyingALookSetsLightsChainAndShaderValues) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  engine::Light* light = blender().PlayerLight();
  ASSERT_NE(light, nullptr);
  // Look 1: bias 0, normal bias -1, near plane 0.
  EXPECT_FLOAT_EQ(light->ShadowBias(), 0.05f);
  EXPECT_FLOAT_EQ(light->ShadowNormalBias(), 0.4f);
  EXPECT_FLOAT_EQ(light->ShadowNearPlane(), 0.1f);
  EXPECT_FLOAT_EQ(light->ShadowStrength(), 0.5f);
  EXPECT_EQ(engine::ShaderGlobals::GetInt("_EnvLodBias"), 3);
  EXPECT_FALSE(chain.EnableFog);  // post fog not allowed by default

  const client::WeatherData* day = blender().GetConfigDataByID(2);
  // Applies a complete look straight away, with no blend and no trigger.
  blender().SetFinallyWeatherData(day);
  EXPECT_FLOAT_EQ(light->ShadowBias(), 0.05f);  // -1
  EXPECT_TRUE(chain.EnableHsvAdjust);
  EXPECT_FLOAT_EQ(chain.hsv_adjust_paramters.x, 0.2f);
  EXPECT_TRUE(chain.EnableDepthOfField);
  EXPECT_FLOAT_EQ(chain.depthoffield_paramter.x, 4.0f);
  EXPECT_EQ(chain.BloomHDComp.Iteration, 5);

  // The death effect must work even when the player's settings forbid colour adjustment, so it
  // goes past isEnableHSV. Switching it off brings that setting back into force, and the
  // adjustment ends up off although look 2 asks for it.
  hsvAllowed = false;
  blender().EnablePlayerDeathEffect(true);
  EXPECT_TRUE(chain.EnableHsvAdjust);
  EXPECT_EQ(chain.hsv_adjust_paramters, glm::vec3(0.0f, 0.0f, 0.7f));
  blender().EnablePlayerDeathEffect(false);
  EXPECT_FALSE(chain.EnableHsvAdjust);
  blender().EnableDepthOfField(true, 1, 2, 3);
  EXPECT_EQ(chain.depthoffield_paramter, glm::vec3(1, 2, 3));

  client::BrightnessContrastGammaValues bcg;
  EXPECT_TRUE(bcg.CanTurnOff());
  // A difference of 0.0001 already counts as a change, so the neutral test must not use a coarser
  // tolerance.
  bcg.Gamma = 1.0001f;
  EXPECT_FALSE(bcg.CanTurnOff());
  client::ShadowsMidtonesHighlightsValues smh;
  // With an amount of 0 the effect can be turned off, whatever the other values are left at.
  smh.Amount = 0.0f;
  EXPECT_TRUE(smh.CanTurnOff());
}

// The client hands the blender a copy of the camera's chain and takes the copy back when told: every
// step of a look must land in that one copy, and a step run alone hands its copy back itself.
TEST_F(WeatherBlenderTest, AllStepsReachAChainHandedOutAsACopy) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  client::PostProcessLook copy;
  auto& world = client::WorldServices::Current();
  // Each query overwrites the copy with the current chain. If a step asked again before the copy
  // was handed back, the writes of the steps before it would be lost.
  world.postProcessLook = [&](engine::SceneObject&) {
    copy = chain;
    return &copy;
  };
  world.postProcessLookWritten = [&](engine::SceneObject&) { chain = copy; };
  client::WeatherData look = *blender().GetConfigDataByID(2);
  // Look 2 sets no gamma values. This adds one, so that an early step is checked along with the
  // later post effects.
  look._GammaConfig.Brightness = 0.3f;
  blender().SetFinallyWeatherData(&look);
  EXPECT_FLOAT_EQ(chain.BCGammaComp.Brightness, 0.3f);
  EXPECT_TRUE(chain.EnableHsvAdjust);
  EXPECT_FLOAT_EQ(chain.hsv_adjust_paramters.x, 0.2f);
  EXPECT_TRUE(chain.EnableDepthOfField);
  EXPECT_FLOAT_EQ(chain.depthoffield_paramter.x, 4.0f);
  EXPECT_EQ(chain.BloomHDComp.Iteration, 5);

  look._PostEffectConfig._DOF.DOFParamter0 = 9.0f;
  // Run alone, the step has to fetch the copy and hand it back itself; the bloom count of 5 shows
  // that the other sections survive the round trip.
  blender().SetPostEffectInfo_DOF(look._PostEffectConfig._DOF);
  EXPECT_FLOAT_EQ(chain.depthoffield_paramter.x, 9.0f);
  EXPECT_EQ(chain.BloomHDComp.Iteration, 5);
}

// Each named step of applying a look writes its own section and leaves the others as they were.
TEST_F(WeatherBlenderTest, EachStepOfALookWritesItsOwnSection) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  // The values below differ from those the entry look leaves behind, so finding one in the output
  // proves that its step has run.
  client::WeatherData look;
  look._FogConfig._FogEndDis = 777.0f;
  look._EnvironmentConfig._AmbientIntensity = 0.25f;
  look._GlobalLightConfig._Intensity = 2.5f;
  look._PlayerLightConfig._Intensity = 3.5f;
  // A positive bias is used as given, unlike the 0 of look 1.
  look._PlayerLightConfig._Bias = 0.2f;
  look._SunConfig._Intensity = 0.75f;
  look._GammaConfig.Brightness = 0.3f;
  look._HightLightConfig.Amount = 0.6f;
  look._PostEffectConfig._HSV = {true, 0.1f, 0.2f, 0.3f};
  look._PostEffectConfig._DOF = {true, 7.0f, 8.0f, 9.0f};
  look._PostEffectConfig._BrightnessAndContrast.BrightnessAndConstrastParamter1 = 0.45f;
  look._PostEffectConfig._SpecialVision.SpecialVisionEnabled = true;
  look._PostEffectConfig._SpecialVision.SpecialVisionParamter0 = 0.55f;
  look._PostEffectConfig.Iteration = 3;
  look._SkyConifg._CubeMapBias = 9;

  // `run` calls one setter and `written` looks for that setter's value in the place it should
  // reach: a light, the render settings, a shader value or the camera's chain.
  struct Step {
    const char* name;
    std::function<void(DynamicEffectManager&)> run;
    std::function<bool()> written;
  };
  engine::Light* player = blender().PlayerLight();
  engine::Light* global = blender().GlobalLight();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(global, nullptr);
  const std::vector<Step> steps = {
      {"SetFogInfo", [&](auto& b) { b.SetFogInfo(look._FogConfig); },
       [] { return engine::RenderSettings::fogEndDistance == 777.0f; }},
      {"SetEnvInfo", [&](auto& b) { b.SetEnvInfo(look._EnvironmentConfig); },
       [] { return engine::RenderSettings::ambientIntensity == 0.25f; }},
      {"SetGlobalLightInfo", [&](auto& b) { b.SetGlobalLightInfo(look._GlobalLightConfig); },
       [&] { return global->Intensity() == 2.5f; }},
      {"SetPlayerLightInfo", [&](auto& b) { b.SetPlayerLightInfo(look._PlayerLightConfig); },
       [&] { return player->Intensity() == 3.5f && player->ShadowBias() == 0.2f; }},
      {"SetSunInfo", [&](auto& b) { b.SetSunInfo(look._SunConfig); },
       [] {
         const auto sun = engine::ShaderGlobals::GetVector("_SunColor");
         // The sun's intensity travels in the fourth component of its colour.
         return sun.has_value() && sun->w == 0.75f;
       }},
      {"SetGammaInfo", [&](auto& b) { b.SetGammaInfo(look._GammaConfig); },
       [&] { return chain.BCGammaComp.Brightness == 0.3f; }},
      {"SetHightLightInfo", [&](auto& b) { b.SetHightLightInfo(look._HightLightConfig); },
       [&] { return chain.SMHComp.Amount == 0.6f; }},
      {"SetPostEffectInfo_HSV", [&](auto& b) { b.SetPostEffectInfo_HSV(look._PostEffectConfig._HSV); },
       [&] { return chain.hsv_adjust_paramters == glm::vec3(0.1f, 0.2f, 0.3f); }},
      {"SetPostEffectInfo_DOF", [&](auto& b) { b.SetPostEffectInfo_DOF(look._PostEffectConfig._DOF); },
       [&] { return chain.depthoffield_paramter == glm::vec3(7.0f, 8.0f, 9.0f); }},
      {"SetPostEffectInfo_Brightness",
       [&](auto& b) { b.SetPostEffectInfo_Brightness(look._PostEffectConfig._BrightnessAndContrast); },
       [&] { return chain.brightness_contrast_paramters.y == 0.45f; }},
      {"SetPostEffectInfo_SpecialVision",
       [&](auto& b) { b.SetPostEffectInfo_SpecialVision(look._PostEffectConfig._SpecialVision); },
       [&] { return chain.EnableSpecialVision && chain.special_vision_paramters.x == 0.55f; }},
      {"SetPostEffectInfo_BloomHD", [&](auto& b) { b.SetPostEffectInfo_BloomHD(look._PostEffectConfig); },
       [&] { return chain.EnableBloomHD && chain.BloomHDComp.Iteration == 3; }},
      {"SetShaderGlobalProperty", [&](auto& b) { b.SetShaderGlobalProperty(look._SkyConifg); },
       [] { return engine::ShaderGlobals::GetInt("_EnvLodBias") == 9; }},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Before step i runs, neither its own value nor that of a later step may be there. A setter
    // that also wrote a later section would be caught at the next round.
    for (std::size_t j = i; j < steps.size(); ++j) EXPECT_FALSE(steps[j].written()) << steps[j].name << " before " << steps[i].name;
    steps[i].run(blender());
    EXPECT_TRUE(steps[i].written()) << steps[i].name;
  }
}

TEST_F(WeatherBlenderTest, TheLightsFollowTheLooksAnglesEvenWhenTurnedByOthers) {
  PlaceLightAndCamera();
  blender().Init(cfg);
  engine::Light* light = blender().PlayerLight();
  ASSERT_NE(light, nullptr);
  engine::Transform& transform = light->GetSceneObject().GetTransform();
  client::WeatherData look = *blender().GetConfigDataByID(1);
  look._PlayerLightConfig._RotationX = 40.0f;
  blender().SetFinallyWeatherData(&look);
  // The rotation the look produced, kept for an exact comparison after the light has been turned
  // away.
  const glm::quat turned = transform.Rotation();
  EXPECT_NEAR(transform.EulerAngles().x, 40.0f, 1e-3f);
  // Someone else turns the light between two frames of the same look: the look turns it back.
  transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
  // The same look with the same values must still write the rotation. Skipping the write because
  // nothing in the look has changed would leave the light at 90 degrees.
  blender().SetFinallyWeatherData(&look);
  EXPECT_EQ(transform.Rotation(), turned);
  // Changed in place, so the address is the same as before. The blender must go by the values and
  // not by the pointer.
  look._PlayerLightConfig._RotationX = 60.0f;
  blender().SetFinallyWeatherData(&look);
  EXPECT_NEAR(transform.EulerAngles().x, 60.0f, 1e-3f);
}

TEST_F(WeatherBlenderTest, WithoutAPlayerLightTheRestIsStillSet) {
  client::Main::Main3DCamera = &h.CreateObject("Camera").AddComponent<engine::Camera>();
  // The day look 2 has fog, a fog end of 300 and colour adjustment, so each part that does not
  // need the light leaves a visible mark.
  SetPhaseSeconds(310);
  blender().Init(cfg);
  EXPECT_EQ(blender().PlayerLight(), nullptr);
  EXPECT_EQ(blender().SkyComponent(), nullptr);
  EXPECT_TRUE(engine::RenderSettings::fog);
  EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 300.0f);
  EXPECT_TRUE(chain.EnableHsvAdjust);
  // The sun colour is left unset without a player light, while the steps around it still run.
  EXPECT_FALSE(engine::ShaderGlobals::GetVector("_SunColor").has_value());
}

TEST_F(WeatherBlenderTest, ACameraWithoutAChainGetsOneAndOneWithAChainKeepsIt) {
  PlaceLightAndCamera();
  engine::SceneObject& camera = client::Main::Main3DCamera.Get()->GetSceneObject();
  ASSERT_EQ(camera.GetComponent<client::PostProcessChainBase>(), nullptr);
  // The camera has no chain yet, so Init has to add one through the service before the entry look
  // is written.
  blender().Init(cfg);
  const auto chains = camera.GetComponents<client::PostProcessChainBase>();
  ASSERT_EQ(chains.size(), 1u) << "the entry adds the camera's chain";
  EXPECT_EQ(client::Main::MainPostProcessChain.Get(), chains[0]) << "the one the frame loop ticks";
  blender().SetFinallyWeatherData(blender().GetConfigDataByID(2));
  EXPECT_TRUE(chain.EnableHsvAdjust) << "and the look reaches it";
  EXPECT_EQ(chain.BloomHDComp.Iteration, 5);
  blender().Cleanup();
  // The camera is the same after a Cleanup, so the chain from the first entry must be found again
  // and not added twice.
  blender().Init(cfg);
  EXPECT_EQ(camera.GetComponents<client::PostProcessChainBase>().size(), 1u) << "a later entry adds none";

  // After a release the next camera's own chain is the one written.
  blender().Release();
  engine::SceneObject& next = h.CreateObject("NextCamera");
  // This camera brings its own chain, so the count of 1 below means that none was added.
  next.AddComponent<CameraChain>();
  client::Main::Main3DCamera = &next.AddComponent<engine::Camera>();
  std::vector<std::string> written;
  // Records which camera each finished write belongs to; a blender still holding the old one would
  // report Camera.
  client::WorldServices::Current().postProcessLookWritten = [&](engine::SceneObject& object) {
    written.push_back(object.Name());
  };
  blender().Init(cfg);
  EXPECT_EQ(next.GetComponents<client::PostProcessChainBase>().size(), 1u);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), "NextCamera");
}

TEST_F(WeatherBlenderTest, SkyRequestsWaitForTheSphereAndOldArrivalsAreDropped) {
  PlaceLightAndCamera();
  std::string error;
  auto sphereTemplate = engine::ObjectTemplate::Parse(
      R"({"name": "Circulationsphere", "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer"}]}]})", error);
  ASSERT_TRUE(sphereTemplate) << error;
  engine::TemplateAsset sphere(DynamicEffectManager::SKY_SPHERE_PATH, std::move(*sphereTemplate));
  blender().Init(cfg);
  // Requests made before the sphere exists wait in their slots.
  blender().LoadSkyboxMaterial("Sky/A", "Sky/A");
  blender().LoadSkyCubemap("Cube/A");
  std::vector<std::string> asked;
  for (const auto& r : requests) asked.push_back(r.path);
  // Init and both calls have run, yet just the sphere has been asked for: without it there is no
  // sky component to give the materials and maps to.
  EXPECT_EQ(asked, std::vector<std::string>{DynamicEffectManager::SKY_SPHERE_PATH});
  auto skyA = std::make_shared<engine::Material>("A", "Sky/Blend");
  auto skyMorning = std::make_shared<engine::Material>("Morning", "Sky/Blend");
  auto cubeA = CubeOf("A", 1);
  auto cubeM = CubeOf("M", 4);
  // The sphere's arrival sends the waiting requests, which go into the new queue and are answered
  // separately below.
  Serve({{DynamicEffectManager::SKY_SPHERE_PATH, &sphere}});
  asked.clear();
  for (const auto& r : requests) asked.push_back(r.path);
  // Slot order (material, then cube map), then the entry look's own three requests.
  EXPECT_EQ(asked, (std::vector<std::string>{"Sky/A", "Cube/A", "Sky/Morning", "Cube/M", "Env/M"}));
  // Env/M is not listed and so arrives as null, which must not disturb the sky material or the
  // cube map.
  Serve({{"Sky/A", skyA.get()}, {"Cube/A", cubeA.get()}, {"Sky/Morning", skyMorning.get()}, {"Cube/M", cubeM.get()}});
  client::Sky* sky = blender().SkyComponent();
  ASSERT_NE(sky, nullptr);
  ASSERT_TRUE(sky->SrcMaterial() && sky->DestMaterial());
  // The target material sits one queue place after the source and starts with _Alpha 0, so it adds
  // nothing to the sky until a blend begins.
  EXPECT_EQ(sky->SrcMaterial()->RenderQueue(), 2300);
  EXPECT_EQ(sky->DestMaterial()->RenderQueue(), 2301);
  EXPECT_EQ(sky->DestMaterial()->GetFloat("_Alpha"), 0.0f);
  // The slot requests were overtaken by the entry look's: their arrivals are dropped.
  EXPECT_EQ(sky->SrcMaterial()->Name(), "Morning");
  EXPECT_EQ(sky->SkyCubeMap(), cubeM);
  EXPECT_EQ(sky->SrcMaterial()->GetFloat("_BlendFactorDest"), 10.0f);

  // Of two cube-map requests only the later arrival counts.
  blender().LoadSkyCubemap("Cube/Old");
  blender().LoadSkyCubemap("Cube/New");
  auto oldCube = CubeOf("Old", 2);
  auto newCube = CubeOf("New", 3);
  std::deque<Request> pending;
  pending.swap(requests);
  // The newer request is answered first and the older one after it. An arrival has to be matched
  // with the latest request; taking whatever comes last would leave the old cube map in place.
  pending[1].done(newCube.get());
  pending[0].done(oldCube.get());
  EXPECT_EQ(sky->SkyCubeMap(), newCube);
  EXPECT_EQ(engine::ShaderGlobals::GetTexture("_EnvMap"), newCube);
  // A flat texture packed under a cube map's path is no cube map: the sky keeps none, and says why.
  blender().LoadSkyCubemap("Cube/Flat");
  auto flat = std::make_shared<engine::Texture2D>("Cube/Flat", engine::TextureFormat::Alpha8, 1, 1, std::vector<uint8_t>{5});
  Serve({{"Cube/Flat", flat.get()}});
  // The map set before is cleared as well, so a wrong asset does not leave an outdated cube map on
  // the sky.
  EXPECT_EQ(sky->SkyCubeMap(), nullptr);
  EXPECT_TRUE(h.LogContains("Cube/Flat is not a cube map"));

  // Of two environment-map requests only the later pair counts, whatever order they arrive in.
  blender().LoadStartEnvCubeMap("Env/Old", "Env/OldEnd", false);
  blender().LoadStartEnvCubeMap("Env/New", "Env/NewEnd", false);
  auto envOld = CubeOf("EnvOld", 5), envOldEnd = CubeOf("EnvOldEnd", 6);
  auto envNew = CubeOf("EnvNew", 7), envNewEnd = CubeOf("EnvNewEnd", 8);
  pending.clear();
  pending.swap(requests);
  // Two requests for two pairs: the end map of a pair is asked for only after its start map has
  // arrived.
  ASSERT_EQ(pending.size(), 2u);
  pending[1].done(envNew.get());
  pending[0].done(envOld.get());
  // The end maps are served together. An end map from the old pair must not end up beside the
  // start map of the new one.
  Serve({{"Env/NewEnd", envNewEnd.get()}, {"Env/OldEnd", envOldEnd.get()}});
  EXPECT_EQ(engine::ShaderGlobals::GetTexture("_EnvMap1"), envNew);
  EXPECT_EQ(engine::ShaderGlobals::GetTexture("_EnvMap2"), envNewEnd);

  // Past 0.9999 the target environment map stands alone.
  sky->SetEnvCubeMap(oldCube, newCube, 0.0f);
  EXPECT_EQ(engine::ShaderGlobals::GetTexture("_EnvMap2"), newCube);
  // 0.99995 lies past the limit, so the target moves into the first slot, the second is emptied
  // and the merge factor returns to 0.
  sky->Blend(0.99995f);
  EXPECT_EQ(engine::ShaderGlobals::GetTexture("_EnvMap1"), newCube);
  EXPECT_EQ(engine::ShaderGlobals::GetTexture("_EnvMap2"), nullptr);
  EXPECT_EQ(engine::ShaderGlobals::GetFloat("_EnvMapMerge"), 0.0f);
}

TEST_F(WeatherBlenderTest, OnlyTheLastEffectObjectIsMadeAndItFollowsTheHost) {
  PlaceLightAndCamera();
  client::Main::HostPalyer = &h.CreateObject("Host").GetTransform();
  blender().Init(cfg);
  // Drops what Init asked for, so that the count below covers the effect requests alone.
  requests.clear();
  std::string error;
  auto fx = engine::ObjectTemplate::Parse(R"({"name": "Rainfall"})", error);
  engine::TemplateAsset rainfall("Fx/Rain", std::move(*fx));
  blender().LoadSceneSfx("Fx/Rain");
  blender().LoadSceneSfx("Fx/Rain");
  ASSERT_EQ(requests.size(), 2u);
  // Both requests get the template, but the first was overtaken by the second even though the path
  // is the same, so one object is made.
  Serve({{"Fx/Rain", &rainfall}});
  h.Step();
  int made = 0;
  for (engine::SceneObject* object : h.Engine().GetSceneManager().AllObjects(false)) made += object->Name() == "Rainfall";
  EXPECT_EQ(made, 1);
  engine::SceneObject* sfx = blender().CurrentSfxObject();
  ASSERT_NE(sfx, nullptr);
  // The effect takes over the host's position in the following step, not at the moment the host is
  // moved.
  client::Main::HostPalyer.Get()->SetLocalPosition({5, 0, 7});
  h.Step();
  EXPECT_EQ(sfx->GetTransform().LocalPosition(), glm::vec3(5, 0, 7));
  // This call just takes the effect away: nothing is requested, and after the next step no effect
  // object is left.
  blender().LoadSceneSfx("");
  EXPECT_TRUE(requests.empty());
  h.Step();
  EXPECT_EQ(blender().CurrentSfxObject(), nullptr);
}

}  // namespace
