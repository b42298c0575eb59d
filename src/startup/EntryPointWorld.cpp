// EntryPoint: what the world asks of the start-up component and of the services that land later.
#include "startup/EntryPoint.h"

#include <utility>

#include "camera/CCamCtrlMan.h"
#include "companions/GTopPateCam.h"
#include "engine/Engine.h"
#include "engine/render/CameraRenderPass.h"
#include "fx/FxServices.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/PostProcessLookBridge.h"
#include "fx/qelvo/QelvoComponent.h"
#include "session/sdk/CScreenShotMan.h"
#include "startup/StartupTrace.h"
#include "platform/SoundEngine.h"
#include "sound/ISoundMan.h"
#include "sound/WwiseSoundMan.h"
#include "core/Util.h"
#include "scripting/LuaScriptMgr.h"
#include "world/CEnvTransparentEffectMan.h"
#include "world/DynamicEffectManager.h"
#include "world/NEREA_Reflection.h"
#include "world/NavMeshManager.h"
#include "world/PathFindingManager.h"
#include "world/SceneConfig.h"
#include "world/ScenesManager.h"
#include "world/WorldServices.h"

namespace client {
namespace {

// What the blender last wrote for the main camera's chain.
PostProcessLook& BlenderLook() {
  static PostProcessLook look;
  return look;
}

}  // namespace

void EntryPoint::ConnectWorld() {
  // Scene templates name the world's component types before any scene manager exists.
  RegisterSceneConfigTypes();
  WorldServices& world = WorldServices::Current();
  world.resPath = [this] { return ResPath; };
  world.terrainBasemapDistance = [this] { return GameCustomConfigParams.TerrainBasemapDistance; };
  // The blender's entries stay in the start-up trace, where the world's call order is checked.
  const auto blender = [](const std::string& call) -> DynamicEffectManager& {
    StartupTrace::Call("DynamicEffectManager." + call);
    return DynamicEffectManager::Instance();
  };
  world.dynamicEffectInit = [blender](SceneConfig& cfg) { blender("Init").Init(cfg); };
  world.dynamicEffectCleanup = [blender] { blender("Cleanup").Cleanup(); };
  world.enterWeatherDynamicEffect = [blender](int weatherType) {
    blender("EnterWeatherDynamicEffect " + std::to_string(weatherType))
        .EnterWeatherDynamicEffect(static_cast<WeatherType>(weatherType));
  };
  world.dynamicEffectDebugCmd = [blender](int dayPhase) {
    blender("OnDebugCmd " + std::to_string(dayPhase)).OnDebugCmd(static_cast<DynamicEffectType>(dayPhase));
  };
  world.changeWeatherByEffectID = [blender](int effectID) {
    blender("ChangeWeatherByEffectID " + std::to_string(effectID)).ChangeWeatherByEffectID(effectID);
  };
  world.changeWeatherByMemory = [blender](int effectID) {
    blender("ChangeWeatherByMemory " + std::to_string(effectID)).ChangeWeatherByMemory(effectID);
  };
  world.configPath = [this] { return ConfigPath; };
  world.readConfigFile = [this](std::string_view fileName) { return ReadConfigFile(fileName); };
  world.callLuaOnWeatherEvent = [](int phase) {
    if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().CallLuaOnWeatherEventFunc(phase);
  };
  // Blending over time needs shadows on, as the graphics settings' weather switch reads them.
  world.isUseWeatherLerp = [] { return GFXConfig::Instance().ShadowLevel() > 0; };
  world.setFullReflection = [](engine::Component& component, bool on) {
    if (auto* reflection = dynamic_cast<NEREA_Reflection*>(&component)) reflection->SetFullReflection(on);
  };
  world.navMeshInit = [](const std::string& name) { return NavMeshManager::Instance().Init(name); };
  world.pathFindingInit = [](const std::string& name) { return PathFindingManager::Instance().Init(name); };
  PathFindingManager::InstallMovementQueries();
  world.areaCost = [this](std::string_view mapName) {
    const CAreaCost* cost = GameCustomConfigParams.GetAreaCost(mapName);
    return cost != nullptr ? *cost : GameCustomConfigParams.DefaultAreaCost;
  };
  world.camCtrlReset = [] { CCamCtrlMan::Instance().Reset(); };
  world.envTransparentCleanup = [] {
    StartupTrace::Call("CEnvTransparentEffectMan.Cleanup");
    CEnvTransparentEffectMan::Cleanup();
  };
  world.dynamicEffectRelease = [blender] { blender("Release").Release(); };
  world.shadowLevel = [] { return GFXConfig::Instance().ShadowLevel(); };
  world.isEnableRealTimeShadow = [] { return GFXConfig::Instance().IsEnableRealTimeShadow(); };
  world.userLanguageCode = [this] { return GetUserLanguageCode(); };
  // The blender writes its post values into a copy of the main camera's chain, which then takes
  // them; the permissions are the graphics settings'.
  world.postProcessLook = [](engine::SceneObject& camera) -> PostProcessLook* {
    const PostProcessChain* chain = camera.GetComponent<PostProcessChain>();
    if (chain == nullptr) return nullptr;
    BlenderLook() = LookOf(*chain);
    return &BlenderLook();
  };
  world.postProcessLookWritten = [](engine::SceneObject& camera) {
    if (auto* chain = camera.GetComponent<PostProcessChain>()) ApplyLook(BlenderLook(), *chain);
  };
  world.isUsePostProcessFog = [] { return GFXConfig::Instance().IsUsePostProcessFog(); };
  world.isEnableHSV = [] { return GFXConfig::Instance().IsEnableHSV; };
  world.isEnableDOF = [] { return GFXConfig::Instance().IsEnableDOF(); };
  world.isEnableBloomHD = [] { return GFXConfig::Instance().IsEnableBloomHD; };
  world.addPostProcessChain = [](engine::SceneObject& camera) -> engine::Component* {
    auto& chain = camera.AddComponent<PostProcessChain>();
    chain.brightness_contrast_paramters = glm::vec3(1.1f, 1.1f, 0.3f);
    return &chain;
  };
  world.addTopPateCam = [](engine::SceneObject& plates, engine::Camera& main) {
    plates.AddComponent<GTopPateCam>().SetTarget(&main);
  };
  // The sound manager's hooks are skipped while there is none.
  const auto sound = [this](auto call) {
    return [this, call](auto&&... args) {
      if (SoundMan != nullptr) (SoundMan->*call)(std::forward<decltype(args)>(args)...);
    };
  };
  world.sound.reset = sound(&ISoundMan::Reset);
  world.sound.onEnterGameWorld = sound(&ISoundMan::OnEnterGameWorld);
  world.sound.onLeaveGameWorld = sound(&ISoundMan::OnLeaveGameWorld);
  world.sound.onWorldRelease = sound(&ISoundMan::OnWorldRelease);
  world.sound.onFinishEnterWorld = sound(&ISoundMan::OnFinishEnterWorld);
  world.sound.onLoadingShow = sound(&ISoundMan::OnLoadingShow);
  ConnectSound();
}

void EntryPoint::ConnectSound() {
  // Block templates may carry static sounds, whether or not sound is on.
  RegisterSoundTypes();
  SoundServices& services = SoundServices::Current();
  services.soundMan = [this] { return SoundMan; };
  services.bankConfig = [this] { return &WwiseBankConfigParams; };
  services.soundConfig = [this] { return &WwiseSoundConfigParams; };
  services.isUseDetailFootStepSound = [] { return GFXConfig::Instance().IsUseDetailFootStepSound; };
  services.voiceDir = [this] { return VoiceDir; };
  // The engine's banks are packed files below the resources.
  platform::SoundEngineStandIn().SetFileReader([this](const std::string& path) -> std::optional<std::string> {
    const auto bytes = Util::ReadFile(ResPath + "/" + path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  });
}

void EntryPoint::ConnectFx() {
  // The particle package's components must be known before the first effect template is read.
  Qelvo::RegisterQelvoTypes();
  FxServices& fx = FxHooks();
  fx.onGfxConfigPostProcessChanged = [] { DynamicEffectManager::Instance().OnGfxConfigPostProcessChanged(); };
  fx.screenShot = [](std::shared_ptr<engine::Texture2D> image) { CScreenShotMan::Instance().SetScreenShot(std::move(image)); };
  cameraRenderToken_ = engine::CameraRenderPass::Install(GetEngine());
}

void EntryPoint::DisconnectFx() {
  FxHooks() = {};
  engine::CameraRenderPass::Uninstall(GetEngine(), cameraRenderToken_);
  cameraRenderToken_ = 0;
}

}  // namespace client
