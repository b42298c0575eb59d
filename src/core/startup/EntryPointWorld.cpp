// EntryPoint: what the world asks of the start-up component and of the services that land later.
#include "core/startup/EntryPoint.h"

#include <utility>

#include "camera/CCamCtrlMan.h"
#include "core/startup/StartupTrace.h"
#include "placeholders/ServicePlaceholders.h"
#include "world/NavMeshManager.h"
#include "world/PathFindingManager.h"
#include "world/SceneConfig.h"
#include "world/WorldServices.h"

namespace client {

// Fills the world's service table in place. Callbacks that capture `this` keep a bare pointer, so
// they must not be called once this entry point is gone.
void EntryPoint::ConnectWorld() {
  // Scene templates name the world's component types before any scene manager exists.
  RegisterSceneConfigTypes();
  WorldServices& world = WorldServices::Current();
  world.resPath = [this] { return ResPath; };
  world.terrainBasemapDistance = [this] { return GameCustomConfigParams.TerrainBasemapDistance; };
  world.dynamicEffectInit = [](SceneConfig&) { DynamicEffectManager::Init(); };
  world.dynamicEffectCleanup = [] { DynamicEffectManager::Cleanup(); };
  world.enterWeatherDynamicEffect = [](int weatherType) { DynamicEffectManager::EnterWeatherDynamicEffect(weatherType); };
  world.dynamicEffectDebugCmd = [](int dayPhase) { DynamicEffectManager::OnDebugCmd(dayPhase); };
  world.changeWeatherByEffectID = [](int effectID) { DynamicEffectManager::ChangeWeatherByEffectID(effectID); };
  world.changeWeatherByMemory = [](int effectID) { DynamicEffectManager::ChangeWeatherByMemory(effectID); };
  world.navMeshInit = [](const std::string& name) { return NavMeshManager::Instance().Init(name); };
  world.pathFindingInit = [](const std::string& name) { return PathFindingManager::Instance().Init(name); };
  PathFindingManager::InstallMovementQueries();
  // The map is looked up at each call; a name with no entry gives null and falls back to
  // DefaultAreaCost, so the caller gets a cost either way.
  world.areaCost = [this](std::string_view mapName) {
    const CAreaCost* cost = GameCustomConfigParams.GetAreaCost(mapName);
    return cost != nullptr ? *cost : GameCustomConfigParams.DefaultAreaCost;
  };
  world.camCtrlReset = [] { CCamCtrlMan::Instance().Reset(); };
  world.envTransparentCleanup = [] {
    // Traced before the clean-up runs, so the record is there even if the clean-up throws.
    StartupTrace::Call("CEnvTransparentEffectMan.Cleanup");
    CEnvTransparentEffectMan::Cleanup();
  };
  world.dynamicEffectRelease = [] { DynamicEffectManager::Release(); };
  // Read at each call, so a changed setting shows on the next query.
  world.shadowLevel = [] { return GFXConfig::ShadowLevel; };
  world.isEnableRealTimeShadow = [] { return GFXConfig::IsEnableRealTimeShadow; };
  world.userLanguageCode = [this] { return GetUserLanguageCode(); };
  world.addPostProcessChain = [](engine::SceneObject& camera) { return PostProcessChain::AddTo(camera); };
  // The sound manager's hooks are skipped while there is none.
  const auto sound = [this](auto call) {
    // `call` is captured by copy because the returned lambda outlives this function, where `sound`
    // and its parameter are gone. SoundMan is tested at each call rather than here, so a manager
    // set after this connection still receives the hooks.
    return [this, call](auto&&... args) {
      // Arguments pass on in their own value category: onLoadingShow(true) ends as
      // OnLoadingShow(true) on the current manager. The wrapper returns nothing, so it suits only
      // hooks without a result.
      if (SoundMan != nullptr) (SoundMan->*call)(std::forward<decltype(args)>(args)...);
    };
  };
  world.sound.reset = sound(&ISoundMan::Reset);
  world.sound.onEnterGameWorld = sound(&ISoundMan::OnEnterGameWorld);
  world.sound.onLeaveGameWorld = sound(&ISoundMan::OnLeaveGameWorld);
  world.sound.onWorldRelease = sound(&ISoundMan::OnWorldRelease);
  world.sound.onFinishEnterWorld = sound(&ISoundMan::OnFinishEnterWorld);
  world.sound.onLoadingShow = sound(&ISoundMan::OnLoadingShow);
}

}  // namespace client
