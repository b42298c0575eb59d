// The weather and time-of-day blender: decides which look a scene shows (day phase and light
// region, rain or snow, a look forced by the scripts, a memory look, the hawk-eye vision, a
// cut-scene look, a UI screen's look, in rising priority) and blends from the shown look to the
// new one over seconds. Changes arrive as triggers, queued in arrival order and resolved one per
// frame; the blend writes into one of two records made once, so a blending frame allocates nothing.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "core/scene/PostProcessChainBase.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Asset.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "world/DynEffectCalculator.h"
#include "world/PostProcessLook.h"
#include "world/WeatherData.h"
#include "world/WeatherSystemConfig.h"

namespace client {

class SceneConfig;
class Sky;
class Sun;
enum class WeatherType : int32_t;

class DynamicEffectManager : public Singleton<DynamicEffectManager> {
 public:
  enum class EffectTriggerType : int32_t {
    EnterUIEffect = 0,
    LeaveUIEffect = 1,
    EnterHawkEffect = 2,
    LeaveHawkEffect = 3,
    EnterCGEffect = 4,
    LeaveCGEffect = 5,
    EnterWeatherEffect = 6,
    LeaveWeatherEffect = 7,
    RegionChanged = 8,
    TimeChanged = 9,
    ForceChanged = 10,
    EnterMemoryEffect = 11,
    LeaveMemoryEffect = 12,
    Debug = 100,
    None = -1,
  };

  static constexpr float ADDTION_LERP_TIME = 10.0f;
  static constexpr int32_t HAWKEYE_EFFECT_ID = 180;
  static constexpr float HAWKEYE_LERP_TIME = 1.0f;
  static constexpr float CG_LERP_TIME = 1.0f;
  static constexpr const char* DEFAULT_ENV_CUBEMAP_PATH = "Assets/Outputs/Scenes/SkySphere/Cubemaps/defaultCube.cubemap";
  static constexpr const char* SKY_SPHERE_PATH = "Assets/Outputs/Scenes/SkySphere/Circulationsphere";
  // Triggers beyond this many unresolved ones are refused with a warning; duplicates merge.
  static constexpr std::size_t kMaxPendingTriggers = 16;

  DynamicEffectManager();

  // ---- Scene life-cycle and frame ----
  void Init(SceneConfig& cfg);
  void Tick(float dt);
  void Cleanup();
  void Release();

  // ---- Sources of a look ----
  void EnterUIDynamicEffect(int effectID);
  void EnableSpecialVisionEffect(bool isOn);
  void EnterWeatherDynamicEffect(WeatherType type);
  // `chains` are the cut-scene's own post values (copied straight from the look); -1 and none leaves.
  void EnterCGEffect(int effectID, const std::vector<PostProcessLook*>& chains);
  void ChangeWeatherByEffectID(int effectID);
  void ChangeWeatherByMemory(int effectID);
  void OnDebugCmd(DynamicEffectType phase);
  void EnablePlayerDeathEffect(bool isDead);
  void EnableDepthOfField(bool enable, float distance, float range, float bokeh);
  // A post-process quality switch changed: the shown look goes on the chain again.
  void OnGfxConfigPostProcessChanged();
  // "yyyy-MM-dd HH:mm:ss" or "yyyy/MM/dd HH:mm:ss" on the server clock; false keeps the old time.
  bool SetServerStartTime(const std::string& timeString, double currentServerTime);

  DynamicEffectType GetDynamicEffectType() const { return _CurrentEffectType; }
  DynamicEffectType CurrentEffectType() const { return _CurrentEffectType; }
  const WeatherData* CurrentWeatherData() const { return _CurrentData; }
  const WeatherData* LerpToData() const { return _LerpToData; }

  // ---- Looks ----
  WeatherData* GetConfigDataByID(int effectID);
  void DoEffectDataLerp(const WeatherData& startData, const WeatherData& endData, float currentLerpValue);
  // Room in the reused records for the longest paths of the looks read.
  void ReservePathRoom();
  void SetFinallyWeatherData(const WeatherData* calcData);
  // The steps of applying a look, in the order SetFinallyWeatherData runs them; each skips quietly
  // when its light, component or chain is absent.
  void SetFogInfo(const FogConfig& fog);
  void SetEnvInfo(const EnvironmentConfig& env);
  void SetGlobalLightInfo(const LightConfig& config);
  void SetPlayerLightInfo(const LightConfig& config);
  void SetSunInfo(const SunConfig& config);
  void SetGammaInfo(const BrightnessContrastGammaConfig& gamma);
  void SetHightLightInfo(const ShadowsMidtonesHighlightsConfig& smh);
  void SetPostEffectInfo_Fog(const PostEffectConfig::Fog& fog);
  void SetPostEffectInfo_HSV(const PostEffectConfig::HSV& hsv);
  void SetPostEffectInfo_DOF(const PostEffectConfig::DOF& dof);
  void SetPostEffectInfo_Brightness(const PostEffectConfig::BrightnessAndContrast& bc);
  void SetPostEffectInfo_SpecialVision(const PostEffectConfig::SpecialVision& vision);
  void SetPostEffectInfo_BloomHD(const PostEffectConfig& post);
  void SetShaderGlobalProperty(const SkyConfig& sky);

  // ---- Sky, cube maps and the scene effect object ----
  void InitSkyBoxSphere();
  void LoadSkyboxMaterial(const std::string& startSkyPath, const std::string& endSkyPath);
  void LoadSkyCubemap(const std::string& cubeMapPath);
  void LoadStartEnvCubeMap(const std::string& startCubeMapPath, const std::string& endCubeMapPath, bool isDefault);
  void LoadEnvCubeMapEnd(std::shared_ptr<engine::Asset> startCubeMap, const std::string& endCubeMapPath, bool isDefault);
  void LoadSceneSfx(const std::string& sfxPath);

  // An asynchronous asset load through the world's loader (the bundle manager unless set); the
  // completion runs on the main thread in a later frame with the asset or null.
  static void RequestAsset(std::string_view path, std::function<void(engine::Object*)> done, std::string_view bundle);
  // The cube map the asset is; null, with a logged error, for any other asset.
  static std::shared_ptr<engine::Asset> AsCubeMap(engine::Object* asset);

  // Where the host's light region comes from; the region files unless a test replaces it.
  void SetRegionQuery(std::function<int32_t()> query) { _RegionQuery = std::move(query); }

  // ---- State, for the sound manager, debug views and tests ----
  DynEffectCalculator& Calculator() { return _DynEffectCalculator; }
  int32_t CurrentRegionId() const { return _CurrentRegionId; }
  bool IsInLerping() const { return _IsInLerping; }
  float CurLerpValue() const { return _CurLerpValue; }
  float LerpTime() const { return _LerpTime; }
  std::size_t PendingTriggerCount() const { return _PendingCount; }
  EffectTriggerType CurTriggerType() const { return _PendingCount == 0 ? EffectTriggerType::None : _Pending[_PendingHead]; }
  int32_t ShownEffectId() const { return _ShownEffectId; }
  WeatherType CurrentWeatherType() const { return _CurrentWeatherType; }
  engine::Light* GlobalLight() const { return _GlobalLight.Get(); }
  engine::Light* PlayerLight() const { return _PlayerLight.Get(); }
  Sky* SkyComponent() const;
  engine::SceneObject* SkySphereObject() const { return _CirculationsphereObj.Get(); }
  engine::SceneObject* CurrentSfxObject() const { return _CurrentSfxObj.Get(); }

 private:
  void PushTrigger(EffectTriggerType trigger);
  void ResolveTrigger();
  void AdvanceBlend(float dt);
  void StartBlend();
  int32_t GetCurrentEffectID(DynamicEffectType phase) const;
  int32_t GetCurrentWeatherID(WeatherType type) const;
  bool IsRegionIdValid(int32_t regionId) const;
  void CallChangeCurrentWeather(DynamicEffectType phase) const;
  int32_t HostLightRegion() const;
  void InitGlobalLightObjAndComps();
  void InitPlayerLightObjAndComps();
  void InitPostEffectChainComp();
  PostProcessLook* PostChain() const;
  void PostChainWritten() const;
  // The chain one step writes into: while a look is applied, the one taken at its start; a step
  // called alone takes the chain itself and hands it back when done.
  struct ChainStep {
    explicit ChainStep(const DynamicEffectManager& self);
    ~ChainStep();
    ChainStep(const ChainStep&) = delete;
    ChainStep& operator=(const ChainStep&) = delete;
    const DynamicEffectManager& self;
    const bool own;
    PostProcessLook* const chain;
  };
  bool _Applying = false;
  PostProcessLook* _ApplyingChain = nullptr;
  void OnSkySphereLoaded(engine::Object* asset);
  void RunSkyRequest(int slot);

  glm::vec3 _HSVOnDeath{0.0f, 0.0f, 0.7f};
  DynEffectCalculator _DynEffectCalculator;
  std::unique_ptr<WeatherSystemConfig> _WeatherConfigData;
  SceneConfig* _Config = nullptr;
  engine::Handle<engine::SceneObject> _GlobalLightObj;
  engine::Handle<engine::Light> _GlobalLight;
  engine::Handle<engine::Light> _PlayerLight;
  // The angles a light was last turned to and the rotation that gave, so a light still standing
  // there is not turned again each frame.
  struct LightTurn {
    bool valid = false;
    glm::vec3 euler{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  LightTurn _GlobalLightTurn, _PlayerLightTurn;
  static void TurnLight(engine::Light& light, const LightConfig& config, LightTurn& turn);
  engine::Handle<Sun> _SunComponent;
  engine::Handle<Sky> _SkyComponent;
  engine::Handle<engine::MeshRenderer> _SkyBoxSphere;
  engine::Handle<engine::SceneObject> _CirculationsphereObj;
  bool _SkySphereRequested = false;
  // The deferred sky requests: 0 the material pair, 1 the sky cube map.
  std::array<std::function<void()>, 2> _SkyboxLoadedCallbacks;
  // The main camera's post-process chain, found or added at scene entry.
  engine::Handle<PostProcessChainBase> _PostProcessChainComponent;
  engine::Handle<engine::SceneObject> _CurrentSfxObj;
  std::string _CurrentSfxObjPath;
  int32_t _CurrentSfxGuid = 0;
  // Counters of the sky material, sky cube map and environment map requests: an arrival from an
  // older blend is dropped.
  int32_t _SkyMaterialGuid = 0, _SkyCubemapGuid = 0, _EnvCubemapGuid = 0;
  std::shared_ptr<engine::Asset> _DefaultCubeMap;

  std::array<EffectTriggerType, kMaxPendingTriggers> _Pending{};
  std::size_t _PendingHead = 0, _PendingCount = 0;
  int32_t _CurrentRegionId = -1;
  DynamicEffectType _CurrentEffectType = DynamicEffectType::None;
  WeatherType _CurrentWeatherType{};
  int32_t _CurrentWeatherId = 0;
  int32_t _CurrentEffectId = 0;
  // Id of the look last taken (entry look or blend target), 0 for none.
  int32_t _ShownEffectId = 0;
  const WeatherData* _LerpFromData = nullptr;
  const WeatherData* _LerpToData = nullptr;
  WeatherData* _CurrentData = nullptr;
  std::unique_ptr<WeatherData> _ReusedData1, _ReusedData2;
  // The strings of the reused records' paths while a path is absent, kept for its return.
  struct PathRoom {
    std::string sky, sfx, cube, env;
  };
  std::array<PathRoom, 2> _PathRoom;
  float _LerpTime = 0.0f;
  bool _IsInLerping = false;
  float _CurLerpValue = 0.0f;
  int32_t _CurHawkEffectId = 0, _CurUIEffectId = 0, _CurCGEffectId = 0;
  bool _IsPlayerDead = false;
  bool _IsChangeDOF = false;
  glm::vec3 _ChangedDOFParam{0.0f};
  DynamicEffectType _DebugWeatherType = DynamicEffectType::None;
  int32_t _ForceChangedEffectID = 0;
  int32_t _MomoryChangedEffectID = 0;
  float _LastTime = 0.0f;
  std::function<int32_t()> _RegionQuery;
};

}  // namespace client
