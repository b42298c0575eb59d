// EntryPoint: what the world asks of the start-up component and of the services that land later.
#include "core/startup/EntryPoint.h"
#include "placeholders/ServicePlaceholders.h"
#include "world/SceneConfig.h"
#include "world/WorldServices.h"

namespace client {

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
  world.navMeshInit = [](const std::string& name) { return NavMeshManager::Init(name); };
  world.pathFindingInit = [](const std::string& name) { return PathFindingManager::Init(name); };
}

}  // namespace client
