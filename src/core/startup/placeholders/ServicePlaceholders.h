// Placeholders of the world, entity, camera and input, UI, effect, sound and diagnostics services
// that the start-up chain and the frame loop call, until each subsystem lands: every call is
// recorded in the start-up trace under its name (which is also where a test makes one fail) and
// otherwise does nothing, or answers what the subsystem answers with nothing loaded. The ticks and
// clean-ups are recorded by the frame loop and quit that call them.
#pragma once

#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/startup/StartupTrace.h"
#include "engine/Routine.h"

namespace engine {
class Component;
class SceneObject;
}

namespace client {

// ---- World (weather, screen fader) ----
class ScreenFadeEffectManager {
 public:
  static void StartFade(float fromAlpha, float toAlpha, float seconds);
  static void ClearFadeEffect();
};
// The weather blender; the scene manager reaches it through the world's services.
class DynamicEffectManager {
 public:
  static void Tick(float dt);
  static void Init();
  static void Cleanup();
  static void Release();
  static void EnterWeatherDynamicEffect(int weatherType);
  static void OnDebugCmd(int dayPhase);
  static void ChangeWeatherByEffectID(int effectID);
  static void ChangeWeatherByMemory(int effectID);
};

// ---- Entities ----
class ObjectBehaviour {
 public:
  static constexpr std::string_view kRegistryName = "CLogicObjectMan<ObjectBehaviour>";
};
class EntityEffectComponent {
 public:
  static constexpr std::string_view kRegistryName = "CLogicObjectMan<EntityEffectComponent>";
};
template <class T>
class CLogicObjectMan {
 public:
  static void Tick(float /*dt*/) {}
  static void Cleanup() {}
  // The components' recycle hook becomes the removal from this registry.
  static void ConnectRecycleCallback() { StartupTrace::Call(std::string(T::kRegistryName) + ".ConnectRecycleCallback"); }
};

// ---- Cameras and input ----
class InputManager {
 public:
  static bool Init();
  static void Tick(float dt);
  static void LateTick(float dt);
};

// ---- UI ----
class HUDTextMan {
 public:
  static void Init();
};
class GUISound {
 public:
  static void ReadSoundResPath();
};

// ---- Effects and graphics ----
class CFxCacheMan {
 public:
  static inline bool LoadAssetButNotPlay = false;
  static void Init();
  static void Tick(float dt);
  static void LateTick(float dt);
  static void Cleanup();
};
class GFXConfig {
 public:
  static void CreateGFXConfig();
  static void Init();
  static inline int ShadowLevel = 0;
  static inline bool IsEnableRealTimeShadow = false;
};
// The camera's post-process chain; none is made until the effects land.
class PostProcessChain {
 public:
  static engine::Component* AddTo(engine::SceneObject& camera);
};
class ShaderManager {
 public:
  static engine::Routine Init();
};
class UISfxBehaviour {
 public:
  static void Tick(float dt);
};

// ---- Sound ----
class ISoundMan {
 public:
  virtual ~ISoundMan() = default;
  virtual void Tick(float dt) = 0;
  // The world hooks, recorded until the sound manager lands.
  void Reset();
  void OnEnterGameWorld();
  void OnLeaveGameWorld();
  void OnFinishEnterWorld(const std::string& navmeshBaseName);
  void OnLoadingShow(bool show);
  void OnWorldRelease();
};
class WwiseSoundMan : public ISoundMan, public Singleton<WwiseSoundMan> {
 public:
  engine::Routine Init();
  void Tick(float dt) override;
};
class VoiceManager {
 public:
  static void Init();
  static void Tick(float dt);
};

// ---- Diagnostics ----
class CDebugUIMan {
 public:
  static void Tick(float dt);
};

}  // namespace client
