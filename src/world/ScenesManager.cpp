/*
 * Ties the terrain, block and collider managers to the life of a scene. OnEnterScene hands the
 * scene's config data to them, LoadObjectsAtPos prepares the surroundings of a start point, the
 * two tick steps follow the camera and the host, and Cleanup empties the managers again.
 * Navigation, weather and effect hooks are optional callbacks in WorldServices, and one that is
 * not set is skipped.
 */
#include "world/ScenesManager.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

#include "DebugWords.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "world/Rain.h"
#include "world/Snow.h"
#include "world/ScenesAnimationManager.h"
#include "world/ScenesRegionManager.h"
#include "world/WorldServices.h"

namespace client {
namespace {

// Accepts the text only if the whole of it is a number: "12" gives 12, while "12a", "+12", an
// empty text and values beyond 32 bits give nothing. The end pointer catches trailing characters,
// and from_chars reports the other cases as errors.
std::optional<int32_t> DecimalInt32(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ScenesManager::ScenesManager()
    : _TerrainsManager(std::make_unique<TerrainsManager>()),
      _BlocksManager(std::make_unique<ScenesBlocksManager>()),
      _ColliderManager(std::make_unique<ScenesColliderManager>()) {
  RegisterSceneConfigTypes();
}

void ScenesManager::Awake() {
  // The object is marked to survive scene loads only when it has no parent.
  if (GetSceneObject().ParentObject() == nullptr) GetEngine().GetSceneManager().DontDestroyOnLoad(GetSceneObject());
}

// A root without a SceneConfig leaves _ConfigData null, which keeps both tick steps idle, and none
// of the managers is initialised.
void ScenesManager::OnEnterScene(engine::SceneObject* sceneRoot) {
  _SceneRoot = sceneRoot;
  if (sceneRoot == nullptr) return;
  SceneConfig* config = sceneRoot->GetComponent<SceneConfig>();
  _ConfigData = config;
  if (config == nullptr) return;
  const WorldServices& services = WorldServices::Current();
  // The blender reads the host's light region while it starts, so the region files come first.
  ScenesRegionManager::Instance().Init(config->_LightRegionName);
  if (services.dynamicEffectInit) services.dynamicEffectInit(*config);
  _TerrainsManager->Init(config->_LightmapConfig._TerrainLightmapInfos, services.TerrainBasemapDistance());
  _BlocksManager->Init(config);
  _ColliderManager->Init(config);
}

// The ids and the name are stored even when the name is empty; navigation is then left alone. A
// failure in the first service is logged and does not keep the second from starting.
void ScenesManager::UpdataSceneInfo(int32_t sceneTid, int32_t mapID, const std::string& navmeshName) {
  _CurrentSceneTid = sceneTid;
  _CurrentMapID = mapID;
  _CurNavmeshName = navmeshName;
  if (navmeshName.empty()) return;
  const WorldServices& services = WorldServices::Current();
  if (services.navMeshInit && !services.navMeshInit(navmeshName)) {
    NiloDebuger::LogErrorFormat("NavMeshMan failed to init: {0}", navmeshName);
  }
  // Only the extension changes: "town.nav" becomes "town.footstepregion", and a name without an
  // extension gets this one appended.
  const std::string footstep = std::filesystem::path(navmeshName).replace_extension("footstepregion").string();
  if (services.pathFindingInit && !services.pathFindingInit(footstep)) {
    NiloDebuger::LogErrorFormat("PathFindingManager failed to init: {0}", footstep);
  }
}

// Colliders are placed within this call, whereas the callback depends on the block preload and may
// come later.
void ScenesManager::LoadObjectsAtPos(float posx, float posz, std::function<void()> callback) {
  if (_ColliderManager->IsValid()) _ColliderManager->ProcessColliderInfo(posx, posz);
  _BlocksManager->Preload(posx, posz, std::move(callback));
}

// Has no frame gap, unlike TickStep1, so colliders and blocks are reconsidered on each call.
void ScenesManager::UpdateObjects(const glm::vec3& position) {
  if (_ColliderManager->IsValid()) _ColliderManager->ProcessColliderInfo(position.x, position.z);
  _BlocksManager->UpdateBlocks(position);
}

// Returns true only for a call that did the work. If MAX_TICK_FRAME_GAP were 5 and the last tick
// ran at frame 100, frame 105 would be refused and frame 106 would run. A stored frame of 0 means
// no tick has run yet, so the first one is not delayed.
bool ScenesManager::TickStep1() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return false;
  const int32_t frame = engine->GetTime().FrameCount();
  if (_LastTickFrameCount != 0 && frame - _LastTickFrameCount <= MAX_TICK_FRAME_GAP) return false;
  const engine::Camera* camera = Main::Main3DCamera.Get();
  const engine::Transform* host = Main::HostPalyer.Get();
  if (camera == nullptr || host == nullptr || _ConfigData.Get() == nullptr) return false;
  // Stamped after the checks, so a missing camera, host or config does not use up the interval and
  // the next call tries again.
  _LastTickFrameCount = frame;
  _TerrainsManager->Update(camera->GetTransform().Position());
  // Colliders follow the host, while the terrain above follows the camera.
  const glm::vec3 at = host->Position();
  if (_ColliderManager->IsValid()) _ColliderManager->ProcessColliderInfo(at.x, at.z);
  return true;
}

// Has no frame gap of its own. True means that at least one block was requested or destroyed.
bool ScenesManager::TickStep2() {
  const engine::Transform* host = Main::HostPalyer.Get();
  if (host == nullptr || _ConfigData.Get() == nullptr) return false;
  return _BlocksManager->Tick(host->Position());
}

void ScenesManager::Cleanup() {
  _TerrainsManager->Clear();
  _BlocksManager->Clear();
  _ColliderManager->Clear();
  if (const auto& cleanup = WorldServices::Current().dynamicEffectCleanup) cleanup();
  ScenesAnimationManager::Instance().Clear();
  ScenesRegionManager::Instance().Clear();
  // Weather components are disabled rather than removed, so ChangeWeather can switch the same ones
  // on again.
  if (auto* rain = GetSceneObject().GetComponent<Rain>()) rain->SetEnabled(false);
  if (auto* snow = GetSceneObject().GetComponent<Snow>()) snow->SetEnabled(false);
}

void ScenesManager::ChangeDetailLevel(int sceneQuality) { _BlocksManager->SetSceneQuality(sceneQuality); }

// Rain and snow exclude each other, so the other one is switched off first. A component is added
// on first use and kept from then on.
void ScenesManager::ChangeWeather(WeatherType weatherType) {
  if (!IsUseWeatherEffect) return;
  engine::SceneObject& self = GetSceneObject();
  const auto enable = [](auto* component, bool on) {
    if (component != nullptr) component->SetEnabled(on);
  };
  switch (weatherType) {
    case WeatherType::Snow:
      enable(self.GetComponent<Rain>(), false);
      (self.GetComponent<Snow>() != nullptr ? *self.GetComponent<Snow>() : self.AddComponent<Snow>()).SetEnabled(true);
      break;
    case WeatherType::Rain:
      enable(self.GetComponent<Snow>(), false);
      (self.GetComponent<Rain>() != nullptr ? *self.GetComponent<Rain>() : self.AddComponent<Rain>()).SetEnabled(true);
      break;
    case WeatherType::None:
      enable(self.GetComponent<Rain>(), false);
      enable(self.GetComponent<Snow>(), false);
      break;
  }
  // Placed after the switch so that the effect service also hears of None.
  if (const auto& enter = WorldServices::Current().enterWeatherDynamicEffect) enter(static_cast<int>(weatherType));
}

void ScenesManager::ChangeWeatherByEffectID(int effectID) {
  if (const auto& change = WorldServices::Current().changeWeatherByEffectID) change(effectID);
}

void ScenesManager::ChangeWeatherByMemory(int effectID) {
  if (const auto& change = WorldServices::Current().changeWeatherByMemory) change(effectID);
}

void ScenesManager::OpenAnimaion() { ScenesAnimationManager::Instance().OpenLightAnimaiotn(); }

void ScenesManager::CloseAnimaion() { ScenesAnimationManager::Instance().CloseAnimaiontion(); }

// Expects "dn" followed by a number; further words are ignored.
void ScenesManager::OnDebugCmd(std::string_view cmd) {
  const auto parts = DebugWords(cmd);
  if (parts.size() < 2 || parts[0] != "dn") return;
  // A second word that is no decimal number is ignored like an unknown one.
  const std::optional<int32_t> number = DecimalInt32(parts[1]);
  if (!number) return;
  switch (*number) {
    case 1:
    case 2:
    case 3:
    case 4:
      // The service counts from 0, so "dn 1" to "dn 4" pass 0 to 3.
      if (const auto& debug = WorldServices::Current().dynamicEffectDebugCmd) debug(*number - 1);
      break;
    case 9:
      ChangeWeather(WeatherType::Rain);
      break;
    case 10:
      ChangeWeather(WeatherType::Snow);
      break;
    case 11:
      ChangeWeather(WeatherType::None);
      break;
    case 12:
      // Changes no state and only writes a line to the error log.
      NiloDebuger::LogError("发现一个大宝藏，客户端更新成功");
      break;
    case 808:
      // Placement is skipped while IsValid is false; colliders already placed stay where they are.
      _ColliderManager->SetIsValid(false);
      break;
    case 809:
      _ColliderManager->SetIsValid(true);
      break;
    default:
      break;
  }
}

}  // namespace client
