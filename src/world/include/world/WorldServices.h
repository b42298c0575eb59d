// What the world needs of the subsystems that stand above it or come later (the weather blender,
// navigation, path finding, the graphics settings, water reflections) and of the start-up
// configuration. The start-up component fills these in; an empty hook is skipped, so a test sets
// only what it watches.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/CAreaCost.h"

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace engine {
class Camera;
}

namespace client {

class SceneConfig;
struct PostProcessLook;

struct WorldServices {
  // EntryPoint.ResPath (region files live under <ResPath>/Maps/) and the tuning's
  // GameCustomConfigParams.TerrainBasemapDistance, read when needed.
  std::function<std::string()> resPath;
  std::function<float()> terrainBasemapDistance;

  // The weather and time-of-day blender.
  std::function<void(SceneConfig&)> dynamicEffectInit;
  std::function<void()> dynamicEffectCleanup;
  std::function<void(int weatherType)> enterWeatherDynamicEffect;
  std::function<void(int dayPhase)> dynamicEffectDebugCmd;
  std::function<void(int effectID)> changeWeatherByEffectID;
  std::function<void(int effectID)> changeWeatherByMemory;

  // What the blender reads: the configuration folder's files ("Configs" under the resource
  // folder, packed or not), the Lua global "ChangeCurrentWeather", the graphics settings'
  // permissions (defaults: the settings' start-up values) and the main camera's post values.
  std::function<std::string()> configPath;
  std::function<std::optional<std::string>(std::string_view fileName)> readConfigFile;
  std::function<void(int dayPhase)> callLuaOnWeatherEvent;
  std::function<bool()> isUseWeatherLerp, isUsePostProcessFog, isEnableHSV, isEnableDOF, isEnableBloomHD;
  std::function<PostProcessLook*(engine::SceneObject& camera)> postProcessLook;
  // Called once the blender has written the look it was handed, so the chain takes it up.
  std::function<void(engine::SceneObject& camera)> postProcessLookWritten;
  // Asynchronous asset loads (path, completion, instantiate, bundle); the bundle manager unless set.
  std::function<void(std::string_view, std::function<void(engine::Object*)>, bool, std::string_view)> loadAsset;

  // Navigation data of a map; false when it could not be read.
  std::function<bool(const std::string& navmeshName)> navMeshInit;
  std::function<bool(const std::string& footstepName)> pathFindingInit;
  // The tuning's walking costs of a map (by its mesh name without extension), else its defaults.
  std::function<CAreaCost(std::string_view mapName)> areaCost;

  // The graphics settings' water-reflection switch and a reflection component's full-reflection switch.
  std::function<bool()> isEnableWaterReflection;
  std::function<void(engine::Component& reflection, bool on)> setFullReflection;

  // ---- The world life-cycle hooks of the scripts (camera, sound, looks) ----
  std::function<void()> camCtrlReset;  // CCamCtrlMan.Reset: new controllers, none current
  std::function<void()> envTransparentCleanup;
  std::function<void()> dynamicEffectRelease;
  std::function<int()> shadowLevel;               // GFXConfig.ShadowLevel
  std::function<bool()> isEnableRealTimeShadow;   // GFXConfig.IsEnableRealTimeShadow
  std::function<std::string()> userLanguageCode;  // EntryPoint.GetUserLanguageCode
  // Adds the camera's post-process chain with its brightness-contrast set; null while none exists.
  std::function<engine::Component*(engine::SceneObject& camera)> addPostProcessChain;
  // Gives the name-plate camera below the main camera the companion that copies the main camera's
  // clip planes and field of view before it renders; each call adds one more, as each creation does.
  std::function<void(engine::SceneObject& topPateCamera, engine::Camera& mainCamera)> addTopPateCam;
  // The sound manager's world hooks; all empty while there is no sound manager.
  struct Sound {
    std::function<void()> reset, onLeaveGameWorld, onEnterGameWorld, onWorldRelease;
    std::function<void(const std::string& navmeshBaseName)> onFinishEnterWorld;
    std::function<void(bool show)> onLoadingShow;
  } sound;

  std::string ResPath() const { return resPath ? resPath() : std::string("."); }
  std::string ConfigPath() const { return configPath ? configPath() : ResPath() + "/Configs"; }
  static bool Ask(const std::function<bool()>& query, bool fallback) { return query ? query() : fallback; }
  float TerrainBasemapDistance() const { return terrainBasemapDistance ? terrainBasemapDistance() : 100.0f; }

  static WorldServices& Current();
};

}  // namespace client
