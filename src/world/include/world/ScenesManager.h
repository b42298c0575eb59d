// The facade through which the scripts and the start-up component drive the world of the current
// scene: it takes the scene root the scripts hand over, reads its SceneConfig, starts the region
// files, the weather blender, terrain, blocks and colliders in that order, records the current map
// and its navigation mesh, forwards host moves to the streaming, runs the two world steps of the
// background loop, switches the weather, and releases the scene when the scripts leave it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "world/ScenesBlocksManager.h"
#include "world/ScenesColliderManager.h"
#include "world/SceneConfig.h"
#include "world/TerrainsManager.h"

namespace client {

enum class WeatherType : int32_t { None = 0, Rain = 4, Snow = 5 };

class ScenesManager final : public engine::Component, public ComponentSingleton<ScenesManager> {
 public:
  static constexpr int32_t MAX_TICK_FRAME_GAP = 60;

  ScenesManager();
  bool TicksEachFrame() const override { return false; }

  void OnEnterScene(engine::SceneObject* sceneRoot);
  void UpdataSceneInfo(int32_t sceneTid, int32_t mapID, const std::string& navmeshName);
  void LoadObjectsAtPos(float posx, float posz, std::function<void()> callback);
  void UpdateObjects(const glm::vec3& position);
  bool TickStep1();
  bool TickStep2();
  void Cleanup();
  void Release() { Cleanup(); }
  void ChangeDetailLevel(int sceneQuality);
  void UpdateWaterReflection() { _BlocksManager->UpdateWaterReflection(); }
  void ChangeWeather(WeatherType weatherType);
  void ChangeWeatherByEffectID(int effectID);
  void ChangeWeatherByMemory(int effectID);
  void OpenAnimaion();
  void CloseAnimaion();
  void OnDebugCmd(std::string_view cmd);
  void Tick(float /*dt*/) {}

  int32_t GetCurrentMapID() const { return _CurrentMapID; }
  int32_t GetCurrentSceneTid() const { return _CurrentSceneTid; }
  const std::string& GetCurrentNavmeshName() const { return _CurNavmeshName; }
  SceneConfig* GetSceneConfig() const { return _ConfigData.Get(); }
  int GetSceneQuality() const { return _BlocksManager->SceneQuality(); }
  const ScenesBlocksManager::AudioObjectDic& GetStaticObjectAudioList() const {
    return _BlocksManager->GetAudioObjectDic();
  }

  bool IsUseWeatherEffect = true;

  ScenesBlocksManager& Blocks() { return *_BlocksManager; }
  ScenesColliderManager& Colliders() { return *_ColliderManager; }
  TerrainsManager& Terrains() { return *_TerrainsManager; }
  int32_t LastTickFrameCount() const { return _LastTickFrameCount; }

 protected:
  // The manager lives for the process: on a root object it is kept across scene loads.
  void Awake() override;

 private:
  std::unique_ptr<TerrainsManager> _TerrainsManager;
  std::unique_ptr<ScenesBlocksManager> _BlocksManager;
  std::unique_ptr<ScenesColliderManager> _ColliderManager;
  int32_t _CurrentMapID = 0;
  int32_t _CurrentSceneTid = 0;
  std::string _CurNavmeshName;
  engine::Handle<engine::SceneObject> _SceneRoot;
  engine::Handle<SceneConfig> _ConfigData;
  int32_t _LastTickFrameCount = 0;
};

}  // namespace client
