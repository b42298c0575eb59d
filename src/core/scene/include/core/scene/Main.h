// The static registry of the scene objects the client looks up everywhere (cameras, canvases,
// the host player, the post-process chain, lights, the input-blocking canvas), the main camera's
// switch-off reasons, the UI camera's state under cut-scenes and power-saving sleep, the shared
// XML parser and the origin of the client clock. Main thread only. Every scene object is held by
// handle, so a destroyed camera or canvas reads as absent.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/scene/PostProcessChainBase.h"
#include "core/scene/XmlElementParser.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"

namespace client {

class Main {
 public:
  // The reasons for which the main camera is off; it is on only while none is set.
  enum CameraEnableMask : int32_t { FullScreenUI = 1, VideoPlaying = 2, UsingCGCamera = 4 };

  static constexpr int32_t UICameraDepthDef = 2;
  // The UI camera's depth while power-saving sleep draws over everything.
  static constexpr int32_t SleepingUICameraDepth = 99;
  // What a registry reference of Lua reads when it holds nothing.
  static constexpr int kNoLuaReference = -2;

  static inline engine::Handle<engine::Transform> HostPalyer;
  static inline engine::Handle<engine::Camera> Main3DCamera;
  static inline engine::Handle<engine::Camera> TopPateCamera;
  static inline engine::Handle<PostProcessChainBase> MainPostProcessChain;
  static inline engine::Handle<engine::Camera> UICamera;
  static inline engine::Handle<engine::Transform> UIRootCanvas;
  static inline engine::Handle<engine::Transform> TopPateCanvas;
  static inline engine::Handle<engine::Transform> PanelRoot;
  static inline engine::Handle<engine::Transform> PanelHUD;
  static inline float HostPlayerRadius = 0.1f;
  static inline const std::chrono::system_clock::time_point DateTimeBegin{};
  static inline XmlElementParser XMLParser;
  static inline int LuaGuideMan = kNoLuaReference;
  static inline bool IsSleeping = false;
  static inline bool IsHideTopPate = false;
  static inline bool IsCGUsingUICam = false;
  static inline bool IsCGGoing = false;
  static inline int32_t CGUICameraDepth = 2;
  static inline bool OpenUIBlock = false;
  static inline int32_t CurCameraEnableMask = 0;

  // The widget layer's visibility switch for canvases; until it is set, the canvas object is
  // activated or deactivated.
  static inline std::function<void(engine::Transform&, bool)> SetVisibleSwitch;

  static engine::SceneObject* PlayerLight() { return playerLight_.Get(); }
  static void SetPlayerLight(engine::SceneObject* light) { playerLight_ = light; }
  static engine::SceneObject* UILight() { return uiLight_.Get(); }
  static void SetUILight(engine::SceneObject* light) { uiLight_ = light; }
  static engine::Transform* BlockCanvas() { return blockCanvas_.Get(); }
  static void SetBlockCanvas(engine::Transform* canvas) { blockCanvas_ = canvas; }

  // Second in the per-frame tick: the main post-process chain, when there is one.
  static void Tick(float dt);
  static bool IsInGame() { return Main3DCamera.Get() != nullptr; }
  static void SetShowHeadInfo(bool show);
  static void SetTopPatesVisible(bool enabled);
  static void EnableBlockCanvas(bool enabled);
  // Clears (enabled) or sets (disabled) the reasons of `mask`; the main and name-plate cameras
  // are on exactly while no reason is left.
  static void EnableMainCamera(bool enabled, int32_t mask);
  // Called by the cut-scene manager when a cut-scene starts (beReset false) or ends (true).
  static void SetUIStateByCG(bool beReset, bool useUiCamera, int32_t uiCameraDepth);
  static void UpdateUICameraState();
  static void SetSleepingState(bool sleep);

  // Back to the start-up values (quit, tests): every handle null, every switch off.
  static void Reset();

 private:
  static void SetVisible(engine::Transform* target, bool visible);

  static inline engine::Handle<engine::SceneObject> playerLight_;
  static inline engine::Handle<engine::SceneObject> uiLight_;
  static inline engine::Handle<engine::Transform> blockCanvas_;
};

}  // namespace client
