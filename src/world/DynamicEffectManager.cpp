/*
 * Decides which weather look a scene shows and blends lights, sky, fog, ambient light and
 * post-processing towards it. Callers record a state and queue a trigger, and Tick adds triggers
 * for region and time of day. ResolveTrigger takes at most one a frame and picks the target,
 * AdvanceBlend mixes two looks into a reusable record, and SetFinallyWeatherData writes that
 * record to the engine. Tick does nothing until Init has run; Cleanup ends a scene, and Release
 * also drops what outlives one. Asset callbacks compare counters, so a superseded load is not
 * shown.
 */
#include "world/DynamicEffectManager.h"

#include <algorithm>
#include <cmath>

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/Cubemap.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "world/FollowHostPlayer.h"
#include "world/SceneConfig.h"
#include "world/ScenesAnimationManager.h"
#include "world/ScenesManager.h"
#include "world/ScenesRegionManager.h"
#include "world/Sky.h"
#include "world/Sun.h"
#include "world/WorldServices.h"

namespace client {

namespace {

using Trigger = DynamicEffectManager::EffectTriggerType;

// About a hundred of these run every blending frame; they must not be calls.
[[gnu::always_inline]] inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Neither overload limits t; DoEffectDataLerp clamps it before mixing.
[[gnu::always_inline]] inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

bool Positive(int32_t id) { return id > 0; }

// Copies a look's path into a blended record, keeping the record's string: a path that goes away
// leaves it in `spare` and one that comes back takes it again, so the record's paths grow to the
// longest once and a blend in any later frame copies them in place.
void CopyPath(const std::optional<std::string>& from, std::optional<std::string>& to, std::string& spare) {
  if (!from) {
    if (to) {
      spare = std::move(*to);
      to.reset();
    }
    return;
  }
  if (!to) to.emplace(std::move(spare));
  to->assign(*from);
}

}  // namespace

void DynamicEffectManager::RequestAsset(std::string_view path, std::function<void(engine::Object*)> done,
                                        std::string_view bundle) {
  // A loader supplied by the world services takes the place of the bundle manager. The callbacks
  // handed in here check the asset's type before using it, so a null or unexpected asset ends the
  // request quietly or with a log line.
  const auto& load = WorldServices::Current().loadAsset;
  if (load) {
    load(path, std::move(done), false, bundle);
  } else {
    CAssetBundleManager::AsyncLoadResource(path, std::move(done), false, bundle);
  }
}

std::shared_ptr<engine::Asset> DynamicEffectManager::AsCubeMap(engine::Object* asset) {
  auto* map = dynamic_cast<engine::Cubemap*>(asset);
  if (map == nullptr) {
    // A flat texture under a cube map's path is a packaging fault: the sky is left without it.
    if (asset != nullptr) NiloDebuger::LogErrorFormat("{0} is not a cube map", asset->Name());
    return nullptr;
  }
  // Turns the raw pointer into a shared one, so whoever keeps the result keeps the map alive. It
  // is null if no shared pointer owns the asset.
  return map->weak_from_this().lock();
}

DynamicEffectManager::DynamicEffectManager()
    : _CurrentWeatherType(WeatherType::None),
      _ReusedData1(std::make_unique<WeatherData>()),
      _ReusedData2(std::make_unique<WeatherData>()) {}

Sky* DynamicEffectManager::SkyComponent() const { return _SkyComponent.Get(); }

// ---- looks ----

WeatherData* DynamicEffectManager::GetConfigDataByID(int effectID) {
  if (effectID <= 0) return nullptr;
  // Loaded on the first request with a positive id. The config object stays even if reading fails,
  // so the file is not read again until Release resets it.
  if (!_WeatherConfigData) {
    _WeatherConfigData = std::make_unique<WeatherSystemConfig>();
    const WorldServices& world = WorldServices::Current();
    const std::optional<std::string> text = world.readConfigFile
                                                ? world.readConfigFile("WeatherConfigXml.xml")
                                                : Util::ReadFileText(world.ConfigPath() + "/WeatherConfigXml.xml");
    const bool read = text && _WeatherConfigData->ParseFromXmlString(*text);
    ReservePathRoom();
    if (!read) return nullptr;
  }
  // The const is cast away because _CurrentData is a writable pointer. The config's own look is
  // still not written by a blend: StartBlend moves _CurrentData to a reusable record before
  // DoEffectDataLerp fills it.
  return const_cast<WeatherData*>(_WeatherConfigData->Find(effectID));
}

void DynamicEffectManager::ReservePathRoom() {
  struct Longest {
    std::size_t sky = 0, sfx = 0, cube = 0, env = 0;
  } longest;
  const auto note = [](std::size_t& most, const std::optional<std::string>& path) {
    if (path) most = std::max(most, path->size());
  };
  // Finds the longest text for each of the four paths separately, since each has its own string
  // and spare in the blend records.
  for (const WeatherData& look : _WeatherConfigData->WeatherDataList) {
    note(longest.sky, look._SkyBoxMatPath);
    note(longest.sfx, look._SfxPath);
    note(longest.cube, look._SkyConifg._CubeMapPath);
    note(longest.env, look._SkyConifg._EnvCubeMapPath);
  }
  // Each path's string is either in the record or, while the path is absent, in its spare.
  const auto reserve = [](std::optional<std::string>& path, std::string& spare, std::size_t length) {
    (path ? *path : spare).reserve(length);
  };
  for (std::size_t i = 0; i < _PathRoom.size(); ++i) {
    // Room 0 belongs to _ReusedData1 and room 1 to _ReusedData2. DoEffectDataLerp uses the same
    // pairing, and the two must agree or a path would be swapped with the other record's spare.
    WeatherData& record = i == 0 ? *_ReusedData1 : *_ReusedData2;
    PathRoom& room = _PathRoom[i];
    reserve(record._SkyBoxMatPath, room.sky, longest.sky);
    reserve(record._SfxPath, room.sfx, longest.sfx);
    reserve(record._SkyConifg._CubeMapPath, room.cube, longest.cube);
    reserve(record._SkyConifg._EnvCubeMapPath, room.env, longest.env);
  }
}

// ---- region and phase looks ----

int32_t DynamicEffectManager::GetCurrentEffectID(DynamicEffectType phase) const {
  // A region id is an index into _RegionIdGroup. Outside that range, or with no scene config, the
  // answer is 0, which GetConfigDataByID takes as no look.
  if (_Config == nullptr || _CurrentRegionId < 0 ||
      static_cast<size_t>(_CurrentRegionId) >= _Config->_RegionIdGroup.size()) {
    return 0;
  }
  const RegionWeatherConfig& region = _Config->_RegionIdGroup[static_cast<size_t>(_CurrentRegionId)];
  switch (phase) {
    case DynamicEffectType::Morning:
      return region.MorningID;
    case DynamicEffectType::Day:
      return region.DayID;
    case DynamicEffectType::Dusk:
      return region.DuskID;
    case DynamicEffectType::Night:
      return region.NightID;
    default:
      return 0;
  }
}

int32_t DynamicEffectManager::GetCurrentWeatherID(WeatherType type) const {
  if (_Config == nullptr || _CurrentRegionId < 0 ||
      static_cast<size_t>(_CurrentRegionId) >= _Config->_RegionIdGroup.size()) {
    return 0;
  }
  const RegionWeatherConfig& region = _Config->_RegionIdGroup[static_cast<size_t>(_CurrentRegionId)];
  if (type == WeatherType::Snow) return region.SnowID;
  if (type == WeatherType::Rain) return region.RainID;
  return 0;
}

bool DynamicEffectManager::IsRegionIdValid(int32_t regionId) const {
  if (_Config == nullptr || regionId < 0 || static_cast<size_t>(regionId) >= _Config->_RegionIdGroup.size()) {
    return false;
  }
  // A region without a day look does not count as valid, so Tick keeps the present region when the
  // host walks into one.
  return _Config->_RegionIdGroup[static_cast<size_t>(regionId)].DayID > 0;
}

int32_t DynamicEffectManager::HostLightRegion() const {
  // A query hook, when set, replaces the lightmap region lookup. Tick treats -1 as standing in no
  // region.
  return _RegionQuery ? _RegionQuery() : ScenesRegionManager::Instance().CurLightmapRegionID();
}

void DynamicEffectManager::CallChangeCurrentWeather(DynamicEffectType phase) const {
  if (const auto& call = WorldServices::Current().callLuaOnWeatherEvent) call(static_cast<int>(phase));
}

// ---- scene life-cycle ----

void DynamicEffectManager::Init(SceneConfig& cfg) {
  _CurrentRegionId = HostLightRegion();
  // A host outside the configured regions starts in region 0, so the lookups below still have an
  // entry to read if the group is not empty.
  if (_CurrentRegionId < 0 || static_cast<size_t>(_CurrentRegionId) >= cfg._RegionIdGroup.size()) {
    NiloDebuger::LogWarningFormat("RegionIdGroup config has no cfg data with id = {0}", _CurrentRegionId);
    _CurrentRegionId = 0;
  }
  _PendingHead = _PendingCount = 0;
  // Kept as a pointer, not a copy, so the config must stay alive until Cleanup clears it. It also
  // switches Tick on, and GetCurrentEffectID needs it for the entry look.
  _Config = &cfg;
  _DynEffectCalculator.Init();
  _CurrentEffectType = _DynEffectCalculator.GetDynamicEffectType();
  CallChangeCurrentWeather(_CurrentEffectType);
  ScenesAnimationManager::Instance().Init(_CurrentEffectType == DynamicEffectType::Night);

  // These come before any look is applied: the player light step also attaches the Sun and Sky
  // components, and the chain step finds where post values go. SetFinallyWeatherData skips
  // whatever part has no target.
  InitGlobalLightObjAndComps();
  InitPlayerLightObjAndComps();
  InitPostEffectChainComp();

  // The entry look is shown directly, without a blend. Special vision comes first, then weather,
  // then the time of day; the first two can already be set here because Cleanup leaves them alone
  // between scenes.
  int32_t entryId = 0;
  if (_CurHawkEffectId > 0) {
    entryId = _CurHawkEffectId;
  } else if (_CurrentWeatherType != WeatherType::None) {
    entryId = _CurrentWeatherId = GetCurrentWeatherID(_CurrentWeatherType);
  } else {
    entryId = GetCurrentEffectID(_CurrentEffectType);
  }
  _CurrentData = GetConfigDataByID(entryId);
  _ShownEffectId = _CurrentData != nullptr ? entryId : 0;
  // Starts the interval after which Tick first samples region and phase again.
  if (engine::Engine* engine = engine::Engine::Current()) _LastTime = engine->GetTime().TimeSinceStart();
  // Without a look there is nothing to apply. ResolveTrigger takes no trigger in that state
  // either, because a blend needs a look to start from.
  if (_CurrentData == nullptr) return;
  InitSkyBoxSphere();
  LoadSceneSfx(PathText(_CurrentData->_SfxPath));
  SetFinallyWeatherData(_CurrentData);
}

void DynamicEffectManager::Cleanup() {
  _SkyboxLoadedCallbacks = {};
  engine::Object::Destroy(_CurrentSfxObj.Get());
  _Config = nullptr;
  _CurrentSfxObj = {};
  // The emptied path is what stops a scene effect still loading: its callback compares paths
  // before it creates anything, and Cleanup does not raise the counter.
  _CurrentSfxObjPath.clear();
  _LerpFromData = _LerpToData = nullptr;
  _CurrentData = nullptr;
  _LerpTime = 0.0f;
  _IsInLerping = false;
  _PendingHead = _PendingCount = 0;
  _CurrentRegionId = -1;
  _CurrentEffectType = DynamicEffectType::None;
  // 1 means no blend is in progress, and the sky is handed this value whenever a look is applied.
  _CurLerpValue = 1.0f;
  _ShownEffectId = 0;
  // A forced look belongs to the world visit that asked for it.
  _ForceChangedEffectID = 0;
}

void DynamicEffectManager::Release() {
  Cleanup();
  engine::Object::Destroy(_GlobalLightObj.Get());
  _GlobalLightObj = {};
  _GlobalLight = {};
  // Only the handle is dropped. The light sits on an object obtained from Main, whereas the global
  // light's object was created here and is destroyed above.
  _PlayerLight = {};
  // The sky has to let go of its own resources while the handle still reaches it.
  if (Sky* sky = _SkyComponent.Get()) sky->Release();
  _SkyComponent = {};
  _SunComponent = {};
  engine::Object::Destroy(_CirculationsphereObj.Get());
  _CirculationsphereObj = {};
  _SkyBoxSphere = {};
  // Allows the sphere to be requested again after its object has been destroyed.
  _SkySphereRequested = false;
  _PostProcessChainComponent = {};
  _CurrentWeatherType = WeatherType::None;
  _CurHawkEffectId = _CurUIEffectId = _CurCGEffectId = 0;
  _IsPlayerDead = false;
  _IsChangeDOF = false;
  _ChangedDOFParam = glm::vec3(0.0f);
  _WeatherConfigData.reset();
  _DynEffectCalculator.Release();
}

// ---- sources ----

void DynamicEffectManager::PushTrigger(EffectTriggerType trigger) {
  // A trigger carries no id; ResolveTrigger reads the matching member when its turn comes. A
  // second copy would therefore add nothing: entering UI looks 5 and then 7 before the next Tick
  // leaves one trigger, which blends to 7.
  for (size_t i = 0; i < _PendingCount; ++i) {
    if (_Pending[(_PendingHead + i) % _Pending.size()] == trigger) return;
  }
  if (_PendingCount == _Pending.size()) {
    // The log facade drops warnings; lost or refused input still leaves a trace here.
    engine::Log::Warning(NiloText::FormatLocal("DynamicEffectManager: too many look changes at once, {0} dropped",
                                                static_cast<int>(trigger)));
    return;
  }
  // The queue is a ring. With 4 slots, a head of 3 and 2 waiting, slots 3 and 0 are taken and the
  // new trigger goes to (3 + 2) % 4 = 1.
  _Pending[(_PendingHead + _PendingCount) % _Pending.size()] = trigger;
  ++_PendingCount;
}

void DynamicEffectManager::EnterUIDynamicEffect(int effectID) {
  // The id is stored before the trigger is queued and stays set while the UI is open, since other
  // triggers look at it to decide whether they may take effect.
  _CurUIEffectId = effectID;
  PushTrigger(effectID > 0 ? Trigger::EnterUIEffect : Trigger::LeaveUIEffect);
}

void DynamicEffectManager::EnableSpecialVisionEffect(bool isOn) {
  _CurHawkEffectId = isOn ? HAWKEYE_EFFECT_ID : 0;
  PushTrigger(isOn ? Trigger::EnterHawkEffect : Trigger::LeaveHawkEffect);
}

void DynamicEffectManager::EnterWeatherDynamicEffect(WeatherType type) {
  // Repeating the present weather queues nothing, so callers may report it as often as they like.
  if (type == _CurrentWeatherType) return;
  _CurrentWeatherType = type;
  PushTrigger(type != WeatherType::None ? Trigger::EnterWeatherEffect : Trigger::LeaveWeatherEffect);
  // When weather ends, the script side is told the time-of-day phase again.
  if (type == WeatherType::None) CallChangeCurrentWeather(_CurrentEffectType);
}

void DynamicEffectManager::EnterCGEffect(int effectID, const std::vector<PostProcessLook*>& chains) {
  // Ending a cut-scene takes both an id of -1 and no chains. Any other call counts as entering
  // one, and its id is kept until the end.
  if (effectID == -1 && chains.empty()) {
    PushTrigger(Trigger::LeaveCGEffect);
    _CurCGEffectId = 0;
    return;
  }
  _CurCGEffectId = effectID;
  PushTrigger(Trigger::EnterCGEffect);
  // The post values go straight into the given chains, ahead of the queued blend. That blend in
  // turn leaves post values alone for as long as the cut-scene id is non-zero.
  const WeatherData* look = GetConfigDataByID(effectID);
  if (look == nullptr) return;
  const PostEffectConfig& post = look->_PostEffectConfig;
  // Bloom follows the player's setting, while fog, colour adjustment and depth of field follow the
  // look here without asking their settings.
  const bool bloom = WorldServices::Ask(WorldServices::Current().isEnableBloomHD, true);
  for (PostProcessLook* chain : chains) {
    if (chain == nullptr) continue;
    chain->EnableFog = post._Fog._FogEnabled;
    chain->EnableHsvAdjust = post._HSV._HSVEnabled;
    chain->EnableDepthOfField = post._DOF._DOFEnabled;
    chain->EnableBloomHD = bloom;
    chain->EnableSpecialVision = post._SpecialVision.SpecialVisionEnabled;
    chain->fog_color = post._Fog._FogColor;
    chain->fog_paramter = {post._Fog._FogParamter0, post._Fog._FogParamter1, post._Fog._FogParamter2,
                           post._Fog._FogParamter3};
    chain->hsv_adjust_paramters = {post._HSV.HsvParamter0, post._HSV.HsvParamter1, post._HSV.HsvParamter2};
    chain->depthoffield_paramter = {post._DOF.DOFParamter0, post._DOF.DOFParamter1, post._DOF.DOFParamter2};
    const auto& bc = post._BrightnessAndContrast;
    chain->brightness_contrast_paramters = {bc.BrightnessAndConstrastParamter0, bc.BrightnessAndConstrastParamter1,
                                            bc.BrightnessAndConstrastParamter2};
  }
}

void DynamicEffectManager::ChangeWeatherByEffectID(int effectID) {
  // An id of 0 or below is ignored, so this call cannot lift a forced look. Once set, it holds
  // back region, time-of-day and end-of-weather triggers until Cleanup clears it.
  if (effectID <= 0) return;
  _ForceChangedEffectID = effectID;
  PushTrigger(Trigger::ForceChanged);
}

void DynamicEffectManager::ChangeWeatherByMemory(int effectID) {
  // Unlike the UI, cut-scene and special vision ids, this one is not consulted when other triggers
  // are resolved, so a later trigger may replace the memory look.
  _MomoryChangedEffectID = effectID;
  PushTrigger(effectID > 0 ? Trigger::EnterMemoryEffect : Trigger::LeaveMemoryEffect);
}

void DynamicEffectManager::OnDebugCmd(DynamicEffectType phase) {
  _DebugWeatherType = phase;
  PushTrigger(Trigger::Debug);
}

void DynamicEffectManager::EnablePlayerDeathEffect(bool isDead) {
  _IsPlayerDead = isDead;
  // Applies the present look again at once, so the colour step sees the changed flag without
  // waiting for a blend. With no look yet this does nothing, and the flag takes effect when one is
  // applied.
  SetFinallyWeatherData(_CurrentData);
}

void DynamicEffectManager::EnableDepthOfField(bool enable, float distance, float range, float bokeh) {
  // The override lasts until this is called with enable false. Since it is read on every
  // application of a look, a running blend does not wash it out.
  _IsChangeDOF = enable;
  _ChangedDOFParam = {distance, range, bokeh};
  SetFinallyWeatherData(_CurrentData);
}

void DynamicEffectManager::OnGfxConfigPostProcessChanged() { SetFinallyWeatherData(_CurrentData); }

bool DynamicEffectManager::SetServerStartTime(const std::string& timeString, double currentServerTime) {
  return _DynEffectCalculator.SetServerStartTime(timeString, currentServerTime);
}

// ---- frame ----

void DynamicEffectManager::Tick(float dt) {
  if (_Config == nullptr) return;
  engine::Engine* engine = engine::Engine::Current();
  // Without an engine the elapsed time is zero, so sampling is skipped while triggers and a
  // running blend still advance.
  const float now = engine != nullptr ? engine->GetTime().TimeSinceStart() : _LastTime;
  if (now - _LastTime > 2.0f) {
    _LastTime = now;
    // The region is taken over only while the queue is empty. _CurrentRegionId and its trigger
    // then change together, and a change passed over now is noticed at a later sample.
    if (_PendingCount == 0) {
      const int32_t region = HostLightRegion();
      if (region != -1 && region != _CurrentRegionId && IsRegionIdValid(region)) {
        PushTrigger(Trigger::RegionChanged);
        _CurrentRegionId = region;
      }
    }
    const DynamicEffectType phase = _DynEffectCalculator.GetDynamicEffectType();
    // Scripts hear of the new phase even if the queue delays the blend towards it.
    if (phase != _CurrentEffectType) CallChangeCurrentWeather(phase);
    // A region change queued just above makes the count non-zero, so the phase waits for a later
    // sample. _CurrentEffectType keeps the old value until then, which is what lets the difference
    // be found again.
    if (_PendingCount == 0 && phase != _CurrentEffectType) {
      ScenesAnimationManager& lights = ScenesAnimationManager::Instance();
      // Night lights are animated on only for Dusk to Night, and off on reaching Morning. A jump
      // such as Day to Night leaves them as they are.
      if (_CurrentEffectType == DynamicEffectType::Dusk && phase == DynamicEffectType::Night) {
        lights.Init(true);
        lights.OpenLightAnimaiotn();
      } else if (phase == DynamicEffectType::Morning) {
        lights.Init(false);
        lights.CloseAnimaiontion();
      }
      // Must change before the trigger is resolved, because both the target look and the blend
      // time are read from the new phase.
      _CurrentEffectType = phase;
      PushTrigger(Trigger::TimeChanged);
    }
  }
  // Resolving comes before advancing, so a blend takes its first step in the frame that starts it,
  // and one of zero length is finished within that same Tick.
  ResolveTrigger();
  if (_IsInLerping) AdvanceBlend(dt);
}

void DynamicEffectManager::ResolveTrigger() {
  // With no look to start from, triggers stay in the queue rather than being used up.
  if (_PendingCount == 0 || _CurrentData == nullptr) return;
  const Trigger trigger = _Pending[_PendingHead];
  _PendingHead = (_PendingHead + 1) % _Pending.size();
  --_PendingCount;
  _LerpFromData = _CurrentData;

  const bool ui = _CurUIEffectId != 0, cg = _CurCGEffectId != 0, hawk = _CurHawkEffectId != 0;
  const auto phaseLook = [this] { return GetCurrentEffectID(_CurrentEffectType); };
  // Finds the look to return to when a higher one ends: cut-scene, then special vision, then the
  // forced look, then the phase. The flags leave out the first two where the caller has already
  // dealt with them or is ending them.
  const auto fallBack = [&](bool cgFirst, bool hawkNext) {
    if (cgFirst && Positive(_CurCGEffectId)) return _CurCGEffectId;
    if (hawkNext && Positive(_CurHawkEffectId)) return _CurHawkEffectId;
    if (Positive(_ForceChangedEffectID)) return _ForceChangedEffectID;
    return phaseLook();
  };
  // The target id (0 for no target) and the blend seconds; dropped triggers return early.
  int32_t id = 0;
  switch (trigger) {
    case Trigger::EnterUIEffect:
      id = _CurUIEffectId;
      // UI looks switch at once in both directions, since AdvanceBlend treats a time this short as
      // complete.
      _LerpTime = 0.0f;
      break;
    case Trigger::LeaveUIEffect:
      id = fallBack(true, true);
      _LerpTime = 0.0f;
      break;
    case Trigger::EnterHawkEffect:
      // Turned away while a UI or cut-scene look is up, but _CurHawkEffectId stays set, so the
      // fallback when that look ends still finds it.
      if (ui || cg) return;
      id = HAWKEYE_EFFECT_ID;
      _LerpTime = HAWKEYE_LERP_TIME;
      break;
    case Trigger::LeaveHawkEffect:
    case Trigger::LeaveMemoryEffect:
      // A UI or cut-scene look outranks what would be restored here. The id of 0 then leads to no
      // target and no new blend.
      id = Positive(_CurUIEffectId) || Positive(_CurCGEffectId) ? 0 : fallBack(false, false);
      _LerpTime = CG_LERP_TIME;
      break;
    case Trigger::EnterCGEffect:
      if (ui) return;
      id = _CurCGEffectId;
      _LerpTime = CG_LERP_TIME;
      break;
    case Trigger::LeaveCGEffect:
      id = Positive(_CurUIEffectId) ? 0 : fallBack(false, true);
      _LerpTime = CG_LERP_TIME;
      break;
    case Trigger::EnterWeatherEffect:
      if (ui || cg || hawk) return;
      id = GetCurrentWeatherID(_CurrentWeatherType);
      // Rain over a look that is already the rain look (or no look at all) changes nothing.
      if (id == 0 || id == _ShownEffectId || GetConfigDataByID(id) == nullptr) return;
      _LerpTime = ADDTION_LERP_TIME;
      break;
    case Trigger::ForceChanged:
      if (ui || cg || hawk) return;
      id = _ForceChangedEffectID;
      _LerpTime = ADDTION_LERP_TIME;
      break;
    case Trigger::EnterMemoryEffect:
      if (ui || cg) return;
      id = _MomoryChangedEffectID;
      _LerpTime = CG_LERP_TIME;
      break;
    // Goes to the chosen phase's look without checking for UI, cut-scene or special vision looks.
    case Trigger::Debug:
      id = GetCurrentEffectID(_DebugWeatherType);
      _LerpTime = 5.0f;
      break;
    // Shared by the end of weather and by region and time changes, which move to the phase look.
    // The states tested first outrank that look.
    default: {
      if (Positive(_CurUIEffectId) || Positive(_CurCGEffectId) || Positive(_CurHawkEffectId) ||
          Positive(_ForceChangedEffectID)) {
        return;
      }
      id = phaseLook();
      if (id == 0 || id == _CurrentEffectId) return;
      _CurrentEffectId = id;
      if (trigger == Trigger::LeaveWeatherEffect) {
        _LerpTime = ADDTION_LERP_TIME;
      } else if (trigger == Trigger::RegionChanged) {
        // A region change has its own configured time, while a phase change uses the time of the
        // phase being entered, as Tick has already updated _CurrentEffectType.
        _LerpTime = static_cast<float>(_DynEffectCalculator.RegionLerpTime());
      } else if (trigger == Trigger::TimeChanged) {
        _LerpTime = static_cast<float>(_DynEffectCalculator.GetDynamicEffectLerpTime(_CurrentEffectType));
      }
      break;
    }
  }
  // An id of 0 gives null here, and the next line then returns without starting a blend.
  _LerpToData = GetConfigDataByID(id);
  if (_LerpFromData == nullptr || _LerpToData == nullptr) return;
  NiloDebuger::LogFormat("weather blend {0} -> {1} over {2} s", _ShownEffectId, id, _LerpTime);
  _ShownEffectId = id;
  StartBlend();
}

void DynamicEffectManager::StartBlend() {
  const WeatherData& from = *_LerpFromData;
  const WeatherData& to = *_LerpToData;
  // The record being shown may be the start of this blend, so the result has to go into the other
  // one. Successive blends from a config look write to _ReusedData1, then _ReusedData2, then
  // _ReusedData1 again; writing over the start would change the mix at each step.
  _CurrentData = _CurrentData == _ReusedData1.get() ? _ReusedData2.get() : _ReusedData1.get();
  // The sky material needs both ends of the blend, whereas the sky cube map and scene effect below
  // switch straight to the target's.
  LoadSkyboxMaterial(PathText(from._SkyBoxMatPath), PathText(to._SkyBoxMatPath));
  LoadSkyCubemap(PathText(to._SkyConifg._CubeMapPath));
  LoadSceneSfx(PathText(to._SfxPath));
  // The reflections follow the look: the start look's map blends into the target's.
  LoadStartEnvCubeMap(PathText(from._SkyConifg._EnvCubeMapPath), PathText(to._SkyConifg._EnvCubeMapPath), false);
  _CurLerpValue = 0.0f;
  _IsInLerping = true;
}

void DynamicEffectManager::AdvanceBlend(float dt) {
  // Times under a millisecond go straight to the end and avoid dividing by zero. With a time of 2
  // and frames of 0.5, the value runs 0.25, 0.5, 0.75 and 1.
  float v = _LerpTime < 0.001f ? 1.0f : _CurLerpValue + dt / _LerpTime;
  _CurLerpValue = v;
  // Players with blending switched off jump to the target. Past 0.99 the value is set to exactly
  // 1, so the last step applies the target's numbers, and the stored copy is set too because the
  // sky reads it.
  if (!WorldServices::Ask(WorldServices::Current().isUseWeatherLerp, true) || v > 0.99f) {
    _IsInLerping = false;
    _CurLerpValue = 1.0f;
    v = 1.0f;
  }
  if (_LerpFromData == nullptr || _LerpToData == nullptr) return;
  DoEffectDataLerp(*_LerpFromData, *_LerpToData, v);
  SetFinallyWeatherData(_CurrentData);
}

void DynamicEffectManager::DoEffectDataLerp(const WeatherData& a, const WeatherData& b, float currentLerpValue) {
  WeatherData* out = _CurrentData;
  if (out == nullptr) return;
  const float t = std::clamp(currentLerpValue, 0.0f, 1.0f);
  // Must match the record being written, as paths leave their strings in its room and take them
  // back from there.
  PathRoom& room = _PathRoom[out == _ReusedData1.get() ? 0 : 1];
  // The sky material path changes only at the two ends of a blend; in between the record keeps the
  // path it already held, while Sky shows the mix.
  if (std::abs(currentLerpValue) < 0.001f) {
    CopyPath(a._SkyBoxMatPath, out->_SkyBoxMatPath, room.sky);
  } else if (std::abs(currentLerpValue - 1.0f) < 0.001f) {
    CopyPath(b._SkyBoxMatPath, out->_SkyBoxMatPath, room.sky);
  }
  // Not blended, taken from the target so the shown record keeps the look's own values.
  out->_SkyConifg._CubeMapBias = b._SkyConifg._CubeMapBias;
  CopyPath(b._SfxPath, out->_SfxPath, room.sfx);
  CopyPath(b._SkyConifg._CubeMapPath, out->_SkyConifg._CubeMapPath, room.cube);
  CopyPath(b._SkyConifg._EnvCubeMapPath, out->_SkyConifg._EnvCubeMapPath, room.env);

  // Mixes one light. The shadow part is left out for the global light, whose setter does not read
  // those fields. Angles are mixed as plain numbers, so going from 350 to 10 turns through 180.
  const auto light = [t](const LightConfig& x, const LightConfig& y, LightConfig& o, bool shadow) {
    o._LightColor = Lerp(x._LightColor, y._LightColor, t);
    o._RotationX = Lerp(x._RotationX, y._RotationX, t);
    o._RotationY = Lerp(x._RotationY, y._RotationY, t);
    o._RotationZ = Lerp(x._RotationZ, y._RotationZ, t);
    o._Intensity = Lerp(x._Intensity, y._Intensity, t);
    o._BounceIntensity = Lerp(x._BounceIntensity, y._BounceIntensity, t);
    if (!shadow) return;
    o._Strength = Lerp(x._Strength, y._Strength, t);
    o._Bias = Lerp(x._Bias, y._Bias, t);
    o._NormalBias = Lerp(x._NormalBias, y._NormalBias, t);
    o._ShadowNearPlane = Lerp(x._ShadowNearPlane, y._ShadowNearPlane, t);
  };
  light(a._GlobalLightConfig, b._GlobalLightConfig, out->_GlobalLightConfig, false);
  light(a._PlayerLightConfig, b._PlayerLightConfig, out->_PlayerLightConfig, true);

  const SkyConfig& sa = a._SkyConifg;
  const SkyConfig& sb = b._SkyConifg;
  SkyConfig& so = out->_SkyConifg;
  so._ReflectionIntensity = Lerp(sa._ReflectionIntensity, sb._ReflectionIntensity, t);
  so._HeadlightIntesity = Lerp(sa._HeadlightIntesity, sb._HeadlightIntesity, t);
  so._RefColor = Lerp(sa._RefColor, sb._RefColor, t);
  so._WindDirection = Lerp(sa._WindDirection, sb._WindDirection, t);
  so._WindFrequency = Lerp(sa._WindFrequency, sb._WindFrequency, t);
  so._WindNoise = Lerp(sa._WindNoise, sb._WindNoise, t);
  so._LightmapFeedback = Lerp(sa._LightmapFeedback, sb._LightmapFeedback, t);
  so._AddonDirection = Lerp(sa._AddonDirection, sb._AddonDirection, t);

  SunConfig& sun = out->_SunConfig;
  sun._SunColor = Lerp(a._SunConfig._SunColor, b._SunConfig._SunColor, t);
  sun._Intensity = Lerp(a._SunConfig._Intensity, b._SunConfig._Intensity, t);
  sun._AmbientColor = Lerp(a._SunConfig._AmbientColor, b._SunConfig._AmbientColor, t);
  sun._AmbientColorIntensity = Lerp(a._SunConfig._AmbientColorIntensity, b._SunConfig._AmbientColorIntensity, t);

  EnvironmentConfig& env = out->_EnvironmentConfig;
  env._SkyColor = Lerp(a._EnvironmentConfig._SkyColor, b._EnvironmentConfig._SkyColor, t);
  env._GroundColor = Lerp(a._EnvironmentConfig._GroundColor, b._EnvironmentConfig._GroundColor, t);
  env._EquatorColor = Lerp(a._EnvironmentConfig._EquatorColor, b._EnvironmentConfig._EquatorColor, t);
  env._AmbientIntensity = Lerp(a._EnvironmentConfig._AmbientIntensity, b._EnvironmentConfig._AmbientIntensity, t);

  FogConfig& fog = out->_FogConfig;
  // A switch or a mode has no halfway value, so it is the target's from the first step. The
  // numbers beside it still move gradually.
  fog._IsFogOn = b._FogConfig._IsFogOn;
  fog._FogMode = b._FogConfig._FogMode;
  fog._FogColor = Lerp(a._FogConfig._FogColor, b._FogConfig._FogColor, t);
  fog._FogBeginDis = Lerp(a._FogConfig._FogBeginDis, b._FogConfig._FogBeginDis, t);
  fog._FogEndDis = Lerp(a._FogConfig._FogEndDis, b._FogConfig._FogEndDis, t);

  // A cut-scene sets its own post values; the blend leaves them alone.
  if (_CurCGEffectId != 0) return;
  // The rest of this function runs only outside a cut-scene, and the record's values below stay
  // untouched during one.
  const PostEffectConfig& pa = a._PostEffectConfig;
  const PostEffectConfig& pb = b._PostEffectConfig;
  PostEffectConfig& po = out->_PostEffectConfig;
  po._Fog._FogEnabled = pb._Fog._FogEnabled;
  po._Fog._FogColor = Lerp(pa._Fog._FogColor, pb._Fog._FogColor, t);
  po._Fog._FogParamter0 = Lerp(pa._Fog._FogParamter0, pb._Fog._FogParamter0, t);
  po._Fog._FogParamter1 = Lerp(pa._Fog._FogParamter1, pb._Fog._FogParamter1, t);
  po._Fog._FogParamter2 = Lerp(pa._Fog._FogParamter2, pb._Fog._FogParamter2, t);
  po._Fog._FogParamter3 = Lerp(pa._Fog._FogParamter3, pb._Fog._FogParamter3, t);
  po._Bloom.BloomEnabled = pb._Bloom.BloomEnabled;
  po._Bloom.BloomParamter0 = Lerp(pa._Bloom.BloomParamter0, pb._Bloom.BloomParamter0, t);
  po._Bloom.BloomParamter1 = Lerp(pa._Bloom.BloomParamter1, pb._Bloom.BloomParamter1, t);
  const auto& ba = pa._BrightnessAndContrast;
  const auto& bb = pb._BrightnessAndContrast;
  auto& bo = po._BrightnessAndContrast;
  bo.BrightnessAndConstrastEnabled = bb.BrightnessAndConstrastEnabled;
  bo.BrightnessAndConstrastParamter0 = Lerp(ba.BrightnessAndConstrastParamter0, bb.BrightnessAndConstrastParamter0, t);
  bo.BrightnessAndConstrastParamter1 = Lerp(ba.BrightnessAndConstrastParamter1, bb.BrightnessAndConstrastParamter1, t);
  bo.BrightnessAndConstrastParamter2 = Lerp(ba.BrightnessAndConstrastParamter2, bb.BrightnessAndConstrastParamter2, t);
  po._HSV._HSVEnabled = pb._HSV._HSVEnabled;
  po._HSV.HsvParamter0 = Lerp(pa._HSV.HsvParamter0, pb._HSV.HsvParamter0, t);
  po._HSV.HsvParamter1 = Lerp(pa._HSV.HsvParamter1, pb._HSV.HsvParamter1, t);
  po._HSV.HsvParamter2 = Lerp(pa._HSV.HsvParamter2, pb._HSV.HsvParamter2, t);
  po._DOF._DOFEnabled = pb._DOF._DOFEnabled;
  po._DOF.DOFParamter0 = Lerp(pa._DOF.DOFParamter0, pb._DOF.DOFParamter0, t);
  po._DOF.DOFParamter1 = Lerp(pa._DOF.DOFParamter1, pb._DOF.DOFParamter1, t);
  po._DOF.DOFParamter2 = Lerp(pa._DOF.DOFParamter2, pb._DOF.DOFParamter2, t);
  auto& vo = po._SpecialVision;
  vo.SpecialVisionEnabled = pb._SpecialVision.SpecialVisionEnabled;
  vo.SpecialVisionColor = Lerp(pa._SpecialVision.SpecialVisionColor, pb._SpecialVision.SpecialVisionColor, t);
  vo.SpecialVisionParamter0 = Lerp(pa._SpecialVision.SpecialVisionParamter0, pb._SpecialVision.SpecialVisionParamter0, t);
  vo.SpecialVisionParamter1 = Lerp(pa._SpecialVision.SpecialVisionParamter1, pb._SpecialVision.SpecialVisionParamter1, t);
  po.Threshold = Lerp(pa.Threshold, pb.Threshold, t);
  po.Intensity = Lerp(pa.Intensity, pb.Intensity, t);
  po.Radius = Lerp(pa.Radius, pb.Radius, t);
  po.SoftKneeA = Lerp(pa.SoftKneeA, pb.SoftKneeA, t);
  // Mixed as a float and then cut to a whole number: from 4 to 7 at halfway, 5.5 becomes 5. The
  // target count is reached at the end of the blend.
  po.Iteration = static_cast<int32_t>(Lerp(static_cast<float>(pa.Iteration), static_cast<float>(pb.Iteration), t));
  po.WithFlicker = pb.WithFlicker;

  // Gamma and the shadow, midtone and highlight values also sit below the cut-scene return, so
  // they are held back together with the post values.
  out->_GammaConfig.Brightness = Lerp(a._GammaConfig.Brightness, b._GammaConfig.Brightness, t);
  out->_GammaConfig.Contrast = Lerp(a._GammaConfig.Contrast, b._GammaConfig.Contrast, t);
  ShadowsMidtonesHighlightsConfig& h = out->_HightLightConfig;
  h.Amount = Lerp(a._HightLightConfig.Amount, b._HightLightConfig.Amount, t);
  h.Highlights = Lerp(a._HightLightConfig.Highlights, b._HightLightConfig.Highlights, t);
  h.Midtones = Lerp(a._HightLightConfig.Midtones, b._HightLightConfig.Midtones, t);
  h.Shadows = Lerp(a._HightLightConfig.Shadows, b._HightLightConfig.Shadows, t);
}

// ---- applying a look ----

PostProcessLook* DynamicEffectManager::PostChain() const {
  const auto& find = WorldServices::Current().postProcessLook;
  PostProcessChainBase* chain = _PostProcessChainComponent.Get();
  // Needs both the lookup hook and a chain. Null is an ordinary answer that the steps check for.
  if (!find || chain == nullptr) return nullptr;
  return find(chain->GetSceneObject());
}

void DynamicEffectManager::SetFinallyWeatherData(const WeatherData* calcData) {
  if (calcData == nullptr) return;
  const WeatherData& look = *calcData;
  SetFogInfo(look._FogConfig);
  SetEnvInfo(look._EnvironmentConfig);
  SetGlobalLightInfo(look._GlobalLightConfig);
  SetPlayerLightInfo(look._PlayerLightConfig);
  SetSunInfo(look._SunConfig);
  // The chain may be a copy the world hands out: it is taken once, every step writes into it, and
  // it is handed back once at the end.
  _ApplyingChain = PostChain();
  _Applying = true;
  // Clears the shared chain on each way out, including the early returns below. Left set, it would
  // make a step called later on its own write to a stale pointer and not hand it back.
  struct EndApplying {
    DynamicEffectManager& self;
    ~EndApplying() {
      self._Applying = false;
      self._ApplyingChain = nullptr;
    }
  } endApplying{*this};
  // These two steps check for a null chain themselves, so they can run ahead of the test below.
  SetGammaInfo(look._GammaConfig);
  SetHightLightInfo(look._HightLightConfig);
  // This return also passes over the shader globals and the sky at the end, so those are updated
  // only when there is a chain.
  if (_ApplyingChain == nullptr) return;

  const PostEffectConfig& post = look._PostEffectConfig;
  SetPostEffectInfo_Fog(post._Fog);
  SetPostEffectInfo_HSV(post._HSV);
  SetPostEffectInfo_DOF(post._DOF);
  SetPostEffectInfo_Brightness(post._BrightnessAndContrast);
  SetPostEffectInfo_SpecialVision(post._SpecialVision);
  SetPostEffectInfo_BloomHD(post);
  // The last chain step is done, so the values are handed back once here. What follows writes to
  // shaders and the sky, not to the chain.
  PostChainWritten();

  const SkyConfig& sky = look._SkyConifg;
  SetShaderGlobalProperty(sky);
  Sky* skyComponent = _SkyComponent.Get();
  if (skyComponent == nullptr) return;
  // Passes on the progress kept by AdvanceBlend, so the two sky materials move in step with the
  // numbers mixed into the record.
  skyComponent->Blend(_CurLerpValue);
  Sky::SetGolbalPara(sky._LightmapFeedback, sky._AddonDirection, sky._HeadlightIntesity, sky._ReflectionIntensity,
                     sky._RefColor, sky._WindDirection, sky._WindNoise, sky._WindFrequency);
}

// ---- the steps of applying a look, one section each ----

void DynamicEffectManager::PostChainWritten() const {
  const WorldServices& world = WorldServices::Current();
  if (!world.postProcessLookWritten) return;
  PostProcessChainBase* chain = _PostProcessChainComponent.Get();
  if (chain != nullptr) world.postProcessLookWritten(chain->GetSceneObject());
}

// Lets a setter work alone or as part of applying a whole look. Alone it fetches the chain and its
// destructor hands it back; inside SetFinallyWeatherData it borrows the chain already fetched. As
// chain is worked out from own, own must be declared first in the class.
DynamicEffectManager::ChainStep::ChainStep(const DynamicEffectManager& self)
    : self(self), own(!self._Applying), chain(own ? self.PostChain() : self._ApplyingChain) {}

DynamicEffectManager::ChainStep::~ChainStep() {
  // Runs on a setter's early returns too, so a pass that was merely switched off is also handed
  // back.
  if (own && chain != nullptr) self.PostChainWritten();
}

void DynamicEffectManager::SetFogInfo(const FogConfig& fog) {
  using engine::RenderSettings;
  RenderSettings::fog = fog._IsFogOn;
  RenderSettings::fogColor = fog._FogColor;
  // The config number is cast unchecked, so it has to match the values of engine::FogMode.
  RenderSettings::fogMode = static_cast<engine::FogMode>(fog._FogMode);
  RenderSettings::fogStartDistance = fog._FogBeginDis;
  RenderSettings::fogEndDistance = fog._FogEndDis;
}

void DynamicEffectManager::SetEnvInfo(const EnvironmentConfig& env) {
  using engine::RenderSettings;
  RenderSettings::ambientEquatorColor = env._EquatorColor;
  RenderSettings::ambientGroundColor = env._GroundColor;
  RenderSettings::ambientSkyColor = env._SkyColor;
  RenderSettings::ambientIntensity = env._AmbientIntensity;
}

void DynamicEffectManager::TurnLight(engine::Light& light, const LightConfig& config, LightTurn& turn) {
  light.SetColor(config._LightColor);
  const glm::vec3 euler{config._RotationX, config._RotationY, config._RotationZ};
  engine::Transform& transform = light.GetSceneObject().GetTransform();
  // Turns the light only on first use, when the look's angles change, or when something else has
  // turned the transform since. The rotation is read back after setting it, so the next comparison
  // is against the value the transform really holds.
  if (!turn.valid || turn.euler != euler || transform.Rotation() != turn.rotation) {
    transform.SetEulerAngles(euler);
    turn = {true, euler, transform.Rotation()};
  }
  light.SetIntensity(config._Intensity);
}

void DynamicEffectManager::SetGlobalLightInfo(const LightConfig& config) {
  if (engine::Light* light = _GlobalLight.Get()) TurnLight(*light, config, _GlobalLightTurn);
}

void DynamicEffectManager::SetPlayerLightInfo(const LightConfig& config) {
  engine::Light* light = _PlayerLight.Get();
  if (light == nullptr) return;
  TurnLight(*light, config, _PlayerLightTurn);
  // Bias, normal bias and near plane of 0 or less count as not configured and get a default.
  // Strength has no default, so a configured 0 is passed through.
  light->SetShadowBias(config._Bias > 0.0f ? config._Bias : 0.05f);
  light->SetShadowNormalBias(config._NormalBias > 0.0f ? config._NormalBias : 0.4f);
  light->SetShadowStrength(config._Strength);
  light->SetShadowNearPlane(config._ShadowNearPlane > 0.0f ? config._ShadowNearPlane : 0.1f);
}

void DynamicEffectManager::SetSunInfo(const SunConfig& config) {
  Sun* sun = _SunComponent.Get();
  if (sun == nullptr) return;
  sun->SunColor = config._SunColor;
  sun->SunColorIntensity = config._Intensity;
  sun->AmbientColor = config._AmbientColor;
  sun->AmbientColorIntensity = config._AmbientColorIntensity;
  // Comes last, once the four fields hold the new look's values.
  sun->Apply();
}

void DynamicEffectManager::SetGammaInfo(const BrightnessContrastGammaConfig& gamma) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  chain->BCGammaComp.Brightness = gamma.Brightness;
  chain->BCGammaComp.Contrast = gamma.Contrast;
}

void DynamicEffectManager::SetHightLightInfo(const ShadowsMidtonesHighlightsConfig& smh) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  chain->SMHComp.Amount = smh.Amount;
  chain->SMHComp.Shadows = smh.Shadows;
  chain->SMHComp.Midtones = smh.Midtones;
  chain->SMHComp.Highlights = smh.Highlights;
}

void DynamicEffectManager::SetPostEffectInfo_Fog(const PostEffectConfig::Fog& fog) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  // The setting outranks the look. When it is off only the switch is cleared, and the chain keeps
  // its earlier colour and parameters.
  if (!WorldServices::Ask(WorldServices::Current().isUsePostProcessFog, false)) {
    chain->EnableFog = false;
    return;
  }
  chain->EnableFog = fog._FogEnabled;
  chain->fog_color = fog._FogColor;
  chain->fog_paramter = {fog._FogParamter0, fog._FogParamter1, fog._FogParamter2, fog._FogParamter3};
}

void DynamicEffectManager::SetPostEffectInfo_HSV(const PostEffectConfig::HSV& hsv) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  // Death comes before the setting, so its colours show even for players who have colour
  // adjustment switched off.
  if (_IsPlayerDead) {
    chain->EnableHsvAdjust = true;
    chain->hsv_adjust_paramters = _HSVOnDeath;
  } else if (!WorldServices::Ask(WorldServices::Current().isEnableHSV, false)) {
    chain->EnableHsvAdjust = false;
  } else {
    chain->EnableHsvAdjust = hsv._HSVEnabled;
    chain->hsv_adjust_paramters = {hsv.HsvParamter0, hsv.HsvParamter1, hsv.HsvParamter2};
  }
}

void DynamicEffectManager::SetPostEffectInfo_DOF(const PostEffectConfig::DOF& dof) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  // Here the setting comes first: the values from EnableDepthOfField replace the look's only where
  // the effect is allowed at all.
  if (!WorldServices::Ask(WorldServices::Current().isEnableDOF, false)) {
    chain->EnableDepthOfField = false;
  } else if (_IsChangeDOF) {
    chain->EnableDepthOfField = true;
    chain->depthoffield_paramter = _ChangedDOFParam;
  } else {
    chain->EnableDepthOfField = dof._DOFEnabled;
    chain->depthoffield_paramter = {dof.DOFParamter0, dof.DOFParamter1, dof.DOFParamter2};
  }
}

void DynamicEffectManager::SetPostEffectInfo_Brightness(const PostEffectConfig::BrightnessAndContrast& bc) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  // The pass's switch belongs to the quality settings, not to the look.
  chain->brightness_contrast_paramters = {bc.BrightnessAndConstrastParamter0, bc.BrightnessAndConstrastParamter1,
                                          bc.BrightnessAndConstrastParamter2};
}

void DynamicEffectManager::SetPostEffectInfo_SpecialVision(const PostEffectConfig::SpecialVision& vision) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  chain->EnableSpecialVision = vision.SpecialVisionEnabled;
  chain->special_vision_paramters = {vision.SpecialVisionParamter0, vision.SpecialVisionParamter1};
}

void DynamicEffectManager::SetPostEffectInfo_BloomHD(const PostEffectConfig& post) {
  const ChainStep step(*this);
  PostProcessLook* chain = step.chain;
  if (chain == nullptr) return;
  // The setting alone switches this pass on or off; the look supplies just its numbers.
  if (!WorldServices::Ask(WorldServices::Current().isEnableBloomHD, true)) {
    chain->EnableBloomHD = false;
    return;
  }
  chain->EnableBloomHD = true;
  // Filled by position, so this order must follow the order of the fields in BloomHDComp.
  chain->BloomHDComp = {post.Threshold, post.Intensity, post.Radius, post.Iteration, post.SoftKneeA, post.WithFlicker};
}

void DynamicEffectManager::SetShaderGlobalProperty(const SkyConfig& sky) {
  using engine::ShaderGlobals;
  // The names are turned into ids once, on the first call, and the ids are reused in later frames.
  static const int envLodBias = ShaderGlobals::PropertyToID("_EnvLodBias"), night = ShaderGlobals::PropertyToID("_Night"),
                   refint = ShaderGlobals::PropertyToID("_Refint"),
                   refColor = ShaderGlobals::PropertyToID("_ReflectionColor"), wind = ShaderGlobals::PropertyToID("_Wind"),
                   windnoise = ShaderGlobals::PropertyToID("_Windnoise"),
                   windfreq = ShaderGlobals::PropertyToID("_Windfreq");
  ShaderGlobals::SetInt(envLodBias, sky._CubeMapBias);
  // A sky component sets these six again with its own call right after, so they are written once a frame.
  if (_SkyComponent.Get() != nullptr) return;
  ShaderGlobals::SetFloat(night, sky._LightmapFeedback);
  ShaderGlobals::SetFloat(refint, sky._ReflectionIntensity);
  ShaderGlobals::SetVector(refColor, sky._RefColor);
  ShaderGlobals::SetVector(wind, sky._WindDirection);
  ShaderGlobals::SetFloat(windnoise, sky._WindNoise);
  ShaderGlobals::SetFloat(windfreq, sky._WindFrequency);
}

// ---- set-up at scene entry ----

void DynamicEffectManager::InitGlobalLightObjAndComps() {
  // Made once and kept from scene to scene; Cleanup leaves it in place and Release destroys it.
  if (_GlobalLight.Get() != nullptr) return;
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return;
  engine::SceneObject& object = engine->CreateObject("GlobalLight");
  // The angles, colour and intensity are only starting values: TurnLight overwrites them when the
  // first look is applied.
  object.GetTransform().SetEulerAngles({56.67795f, 111.3001f, 310.5828f});
  auto& light = object.AddComponent<engine::Light>();
  light.SetType(engine::LightType::Directional);
  light.SetColor(glm::vec4(1.0f));
  light.SetIntensity(1.0f);
  light.SetBounceIntensity(0.0f);
  // Restricts this light to the default and water layers.
  light.SetCullingMask(CEngineUtil::LayerMaskDefault | CEngineUtil::LayerMaskWater);
  _GlobalLightObj = &object;
  _GlobalLight = &light;
}

void DynamicEffectManager::InitPlayerLightObjAndComps() {
  engine::SceneObject* object = Main::PlayerLight();
  // Without the player light object no Sun or Sky is attached here. The setters and sky loaders
  // check for that and skip their part.
  if (object == nullptr) return;
  if (_PlayerLight.Get() == nullptr) {
    engine::Light* light = object->GetComponent<engine::Light>();
    if (light == nullptr) light = &object->AddComponent<engine::Light>();
    _PlayerLight = light;
  }
  // Components already on the object are reused, so entering a further scene does not add second
  // copies.
  Sun* sun = object->GetComponent<Sun>();
  _SunComponent = sun != nullptr ? sun : &object->AddComponent<Sun>();
  Sky* sky = object->GetComponent<Sky>();
  _SkyComponent = sky != nullptr ? sky : &object->AddComponent<Sky>();
}

void DynamicEffectManager::InitPostEffectChainComp() {
  engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr || _PostProcessChainComponent.Get() != nullptr) return;
  engine::SceneObject& object = camera->GetSceneObject();
  PostProcessChainBase* chain = object.GetComponent<PostProcessChainBase>();
  // A camera registered without its chain would show no look at all: it gets one.
  if (chain == nullptr) {
    if (const auto& add = WorldServices::Current().addPostProcessChain) {
      // A component of another type becomes null here, and the look is then applied without post
      // values.
      chain = dynamic_cast<PostProcessChainBase*>(add(object));
    }
  }
  _PostProcessChainComponent = chain;
  // The frame loop ticks the main camera's chain through Main; one made here is that chain.
  if (chain != nullptr && Main::MainPostProcessChain.Get() == nullptr) Main::MainPostProcessChain = chain;
}

// ---- sky sphere, cube maps and the scene effect object ----

void DynamicEffectManager::InitSkyBoxSphere() {
  // Runs twice for a new sphere: the first call requests it and returns, and OnSkySphereLoaded
  // calls again once it exists. The flag keeps a second call from requesting it while the first
  // load is under way.
  if (_SkyBoxSphere.Get() == nullptr) {
    if (_SkySphereRequested) return;
    _SkySphereRequested = true;
    RequestAsset(SKY_SPHERE_PATH, [this](engine::Object* asset) { OnSkySphereLoaded(asset); }, "scenes");
    return;
  }
  if (_CurrentData == nullptr) return;
  const std::string& sky = PathText(_CurrentData->_SkyBoxMatPath);
  // The same path at both ends makes this a plain load of one material, with nothing to blend.
  LoadSkyboxMaterial(sky, sky);
  LoadSkyCubemap(PathText(_CurrentData->_SkyConifg._CubeMapPath));
  // With no blend running, the look's reflection map is paired with the default one, which is
  // cached after its first load.
  LoadStartEnvCubeMap(PathText(_CurrentData->_SkyConifg._EnvCubeMapPath), DEFAULT_ENV_CUBEMAP_PATH, true);
}

void DynamicEffectManager::OnSkySphereLoaded(engine::Object* asset) {
  // Cleared before the checks, so a failed load can be requested again by a later
  // InitSkyBoxSphere.
  _SkySphereRequested = false;
  const auto* sphereTemplate = dynamic_cast<const engine::TemplateAsset*>(asset);
  engine::Engine* engine = engine::Engine::Current();
  if (sphereTemplate == nullptr || engine == nullptr) return;
  engine::SceneObject& sphere = sphereTemplate->Template().Instantiate(*engine);
  _CirculationsphereObj = &sphere;
  sphere.SetLayer(CEngineUtil::Layer_Background);
  auto* renderer = sphere.GetComponentInChildren<engine::MeshRenderer>(true);
  if (renderer == nullptr) {
    NiloDebuger::LogError("cannot load asset Circulation sphere");
    return;
  }
  renderer->SetUseLightProbes(false);
  renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
  renderer->SetReceiveShadows(false);
  _SkyBoxSphere = renderer;
  if (Sky* sky = _SkyComponent.Get()) {
    // The sky must know its sphere before the waiting requests run, since their results are pushed
    // into the sky.
    sky->SkySphere = renderer;
    sky->Reset();
  }
  // Material and cube map requests made before the sphere existed were parked in these two slots,
  // and they run now.
  for (int slot = 0; slot < 2; ++slot) RunSkyRequest(slot);
  if (_CurrentData != nullptr) InitSkyBoxSphere();
}

void DynamicEffectManager::RunSkyRequest(int slot) {
  // The slot is emptied before the request runs, so anything parked there meanwhile is kept. It is
  // set to null explicitly because a moved-from function is left in an unspecified state.
  auto request = std::move(_SkyboxLoadedCallbacks[static_cast<size_t>(slot)]);
  _SkyboxLoadedCallbacks[static_cast<size_t>(slot)] = nullptr;
  if (request) request();
}

void DynamicEffectManager::LoadSkyboxMaterial(const std::string& startSkyPath, const std::string& endSkyPath) {
  engine::SceneObject* sphereObject = _CirculationsphereObj.Get();
  // A look with no sky material hides the sphere altogether; the next call with a path shows it
  // again.
  if (startSkyPath.empty() && endSkyPath.empty()) {
    if (sphereObject != nullptr) sphereObject->SetActive(false);
    return;
  }
  if (sphereObject != nullptr) sphereObject->SetActive(true);
  // Callbacks keep the number they were issued with, and a newer request raises the counter, so
  // materials arriving late for an older look are dropped.
  const int32_t guid = ++_SkyMaterialGuid;
  // The paths are captured as copies. The request may wait for the sphere, and the strings passed
  // in can belong to blend records that are rewritten meanwhile.
  auto request = [this, guid, startSkyPath, endSkyPath] {
    if (startSkyPath != endSkyPath && !startSkyPath.empty() && !endSkyPath.empty()) {
      struct Pair {
        std::shared_ptr<engine::Material> start, end;
      };
      // Shared by the two callbacks, so a material that arrives first is kept alive until the
      // other comes. They may arrive in either order.
      auto pair = std::make_shared<Pair>();
      const auto arrived = [this, guid, pair, startSkyPath, endSkyPath](engine::Object* asset) {
        auto* material = dynamic_cast<engine::Material*>(asset);
        Sky* sky = _SkyComponent.Get();
        if (guid != _SkyMaterialGuid || material == nullptr || sky == nullptr) return;
        auto shared = std::static_pointer_cast<engine::Material>(material->weak_from_this().lock());
        if (!shared) return;
        // One callback serves both loads and tells them apart by finding the material's name in a
        // path. A material's name must therefore occur in its own path, or the pair never
        // completes.
        if (startSkyPath.find(material->Name()) != std::string::npos) {
          pair->start = shared;
        } else if (endSkyPath.find(material->Name()) != std::string::npos) {
          pair->end = shared;
        }
        if (pair->start && pair->end) sky->PushSkyMaterial(pair->start.get(), pair->end.get());
      };
      RequestAsset(startSkyPath, arrived, "scenes");
      RequestAsset(endSkyPath, arrived, "scenes");
      return;
    }
    // Reached when one path is empty or both are equal. The single material is pushed as both
    // ends, so the blend value makes no difference to it.
    const std::string& path = startSkyPath.empty() ? endSkyPath : startSkyPath;
    RequestAsset(path, [this, guid](engine::Object* asset) {
      auto* material = dynamic_cast<engine::Material*>(asset);
      Sky* sky = _SkyComponent.Get();
      if (guid != _SkyMaterialGuid || material == nullptr || sky == nullptr) return;
      sky->PushSkyMaterial(material, material);
    }, "scenes");
  };
  if (_SkyBoxSphere.Get() != nullptr) {
    request();
  } else {
    // Only the newest waiting request is kept; it replaces one parked earlier.
    _SkyboxLoadedCallbacks[0] = std::move(request);
  }
}

void DynamicEffectManager::LoadSkyCubemap(const std::string& cubeMapPath) {
  // Raised even for an empty path, so a look without a cube map still calls off a load in
  // progress. The map already shown is not removed in that case.
  const int32_t guid = ++_SkyCubemapGuid;
  auto request = [this, guid, cubeMapPath] {
    // Tested when the request runs, not when it is made, since a parked request may run much
    // later.
    if (_SkyComponent.Get() == nullptr || cubeMapPath.empty()) return;
    RequestAsset(cubeMapPath, [this, guid](engine::Object* asset) {
      if (guid != _SkyCubemapGuid || asset == nullptr) return;
      Sky* sky = _SkyComponent.Get();
      if (sky == nullptr) {
        NiloDebuger::LogWarning("SkyComponent can not be null");
        return;
      }
      sky->SetSkyCubeMap(AsCubeMap(asset));
    }, "scenes");
  };
  if (_SkyBoxSphere.Get() != nullptr) {
    request();
  } else {
    _SkyboxLoadedCallbacks[1] = std::move(request);
  }
}

void DynamicEffectManager::LoadStartEnvCubeMap(const std::string& startCubeMapPath, const std::string& endCubeMapPath,
                                               bool isDefault) {
  // Both ends are needed. Otherwise the reflections stay as they are and the counter is not
  // raised, so an earlier load may still finish.
  if (startCubeMapPath.empty() || endCubeMapPath.empty()) return;
  const int32_t guid = ++_EnvCubemapGuid;
  RequestAsset(startCubeMapPath, [this, guid, endCubeMapPath, isDefault](engine::Object* asset) {
    auto start = AsCubeMap(asset);
    // The end map is requested only after the start map has arrived and is still wanted.
    if (guid != _EnvCubemapGuid || !start || _SkyComponent.Get() == nullptr) return;
    LoadEnvCubeMapEnd(std::move(start), endCubeMapPath, isDefault);
  }, "scenes");
}

void DynamicEffectManager::LoadEnvCubeMapEnd(std::shared_ptr<engine::Asset> startCubeMap,
                                             const std::string& endCubeMapPath, bool isDefault) {
  const std::string endPath = isDefault ? std::string(DEFAULT_ENV_CUBEMAP_PATH) : endCubeMapPath;
  // Once cached, the default map needs no second load and the pair can be set at once.
  if (isDefault && _DefaultCubeMap) {
    if (Sky* sky = _SkyComponent.Get()) sky->SetEnvCubeMap(std::move(startCubeMap), _DefaultCubeMap, 0.0f);
    return;
  }
  // Read without raising it, because this load is the second half of the request that
  // LoadStartEnvCubeMap numbered.
  const int32_t guid = _EnvCubemapGuid;
  // Moving the start map into the callback keeps it alive until the end map arrives.
  RequestAsset(endPath, [this, guid, start = std::move(startCubeMap), isDefault](engine::Object* asset) {
    auto end = AsCubeMap(asset);
    Sky* sky = _SkyComponent.Get();
    if (!end || sky == nullptr) return;
    // Cached before the counter is compared, so a superseded load still saves the next one its
    // work.
    if (isDefault) _DefaultCubeMap = end;
    if (guid != _EnvCubemapGuid) return;
    sky->SetEnvCubeMap(start, end, 0.0f);
  }, "scenes");
}

void DynamicEffectManager::LoadSceneSfx(const std::string& sfxPath) {
  // The old effect goes at once, not at the end of the blend, and even when the new path is the
  // same.
  engine::Object::Destroy(_CurrentSfxObj.Get());
  _CurrentSfxObj = {};
  const int32_t guid = ++_CurrentSfxGuid;
  _CurrentSfxObjPath = sfxPath;
  if (sfxPath.empty()) return;
  RequestAsset(sfxPath, [this, guid, sfxPath](engine::Object* asset) {
    // Both tests are needed: the counter tells apart two loads of the same path, and the path
    // catches Cleanup, which clears it without raising the counter.
    if (_CurrentSfxObjPath != sfxPath || _CurrentSfxGuid != guid) return;
    const auto* sfxTemplate = dynamic_cast<const engine::TemplateAsset*>(asset);
    engine::Engine* engine = engine::Engine::Current();
    if (sfxTemplate == nullptr || engine == nullptr) return;
    engine::SceneObject& instance = sfxTemplate->Template().Instantiate(*engine);
    _CurrentSfxObj = &instance;
    auto* follow = instance.GetComponent<FollowHostPlayer>();
    // Added when the template has none, so that the effect can be given the host player to follow.
    if (follow == nullptr) follow = &instance.AddComponent<FollowHostPlayer>();
    follow->HostPlayer = Main::HostPalyer;
  }, "sfx");
}

}  // namespace client
